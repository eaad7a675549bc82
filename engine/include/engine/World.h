// Making, finding and destroying scene objects.
#pragma once

#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Template.h"

namespace engine {

// A new empty object (active). Outside a template or scene build its components wake at once.
GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
// Spawns a copy of a template at a world position and rotation; Awake and OnEnable of the copy
// have run when this returns.
GameObject* Instantiate(const Template& t, Vector3 position = {}, Quaternion rotation = {},
                        GameObject* parent = nullptr);
// Destruction is deferred to the end of the frame.
void Destroy(GameObject* obj);
void DontDestroyOnLoad(GameObject* obj);
// First active object whose path ends with `path` ("Canvas/Panel/Button" or just "Button").
GameObject* FindObject(std::string_view path, bool includeInactive = false);
// True when `path` names the object by its name or by the last parts of its path: "Panel/Button"
// matches ".../Panel/Button".
bool PathMatches(const GameObject& go, std::string_view path);
GameObject* FindWithTag(std::string_view tag);

// While a scope is open, objects are built without running their lifecycle; closing the
// outermost scope wakes every tree built in it, in creation order.
class BuildScope {
public:
    BuildScope();
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

} // namespace engine
