/*
 * Passes the calls for objects, time and scene loading on to the current Runtime, and searches its
 * roots depth first by path or tag. Scene builders and templates are kept here instead, in two
 * maps keyed by name. A name has to be registered before a lookup finds it; until then the lookup
 * gives null.
 */
#include "engine/World.h"

#include <unordered_map>

#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Weak.h"

namespace engine {

bool IsAlive(ObjectId id) { return Runtime::Current().Alive(id); }

GameObject* CreateObject(std::string name, GameObject* parent) {
    return Runtime::Current().Create(std::move(name), parent);
}

GameObject* Instantiate(const Template& t, Vector3 position, Quaternion rotation, GameObject* parent) {
    // Opened before Create and closed on return, so building and placing the object fall within
    // one BeginBuild/EndBuild pair.
    BuildScope scope;
    GameObject* root = Runtime::Current().Create(t.name(), parent);
    t.Build(*root);
    // Set after Build, so the caller's placement wins over one the template gave the root.
    root->transform().position(position);
    root->transform().rotation(rotation);
    return root;
}

void Destroy(GameObject* obj) { Runtime::Current().Destroy(obj); }

void DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    while (obj->parent()) obj = obj->parent();
    // The mark goes on the topmost ancestor, whichever object of the tree was passed.
    Runtime::Current().MarkSurvivor(*obj);
}

// Ancestors above the first segment are not checked. For "Panel/Button" the first turn compares
// "Button", cuts the path to "Panel" and climbs; the second finds no slash and returns true. A
// leading slash leaves an empty segment to match, so "/Panel" fails on a root.
bool PathMatches(const GameObject& go, std::string_view path) {
    // Compare segment by segment from the end, so "Panel/Button" matches ".../Panel/Button".
    const GameObject* cur = &go;
    while (true) {
        size_t slash = path.rfind('/');
        std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (!cur || cur->name() != last) return false;
        if (slash == std::string_view::npos) return true;
        path = path.substr(0, slash);
        cur = cur->parent();
    }
}

namespace {
GameObject* FindIn(GameObject& go, std::string_view path, bool includeInactive) {
    // An inactive object ends the search of its whole subtree.
    if (!includeInactive && !go.activeInHierarchy()) return nullptr;
    // An object waiting to be destroyed is not returned itself, but its children are still
    // searched.
    if (!go.pendingDestroy() && PathMatches(go, path)) return &go;
    for (GameObject* ch : go.children())
        if (GameObject* r = FindIn(*ch, path, includeInactive)) return r;
    return nullptr;
}

// Same walk as FindIn, parent before children, but inactive objects are always left out.
GameObject* FindTag(GameObject& go, std::string_view tag) {
    if (!go.activeInHierarchy()) return nullptr;
    if (!go.pendingDestroy() && go.CompareTag(tag)) return &go;
    for (GameObject* ch : go.children())
        if (GameObject* r = FindTag(*ch, tag)) return r;
    return nullptr;
}
} // namespace

GameObject* FindObject(std::string_view path, bool includeInactive) {
    // An empty path would otherwise match an object whose name is empty.
    if (path.empty()) return nullptr;
    for (GameObject* root : Runtime::Current().roots())
        if (GameObject* r = FindIn(*root, path, includeInactive)) return r;
    return nullptr;
}

GameObject* FindWithTag(std::string_view tag) {
    for (GameObject* root : Runtime::Current().roots())
        if (GameObject* r = FindTag(*root, tag)) return r;
    return nullptr;
}

BuildScope::BuildScope() { Runtime::Current().BeginBuild(); }
// Runs on every way out of the scope, an exception included, so begin and end stay paired.
BuildScope::~BuildScope() { Runtime::Current().EndBuild(); }

// ---- time -------------------------------------------------------------------------------

float Time::deltaTime() { return Runtime::Current().deltaTime; }
float Time::unscaledDeltaTime() { return Runtime::Current().unscaledDeltaTime; }
// Float steps grow with the clock: at 131072 seconds neighbouring values are 1/64 s apart, about a
// frame at 60 fps. Long-running sums are better taken from timeAsDouble.
float Time::time() { return static_cast<float>(Runtime::Current().time); }
float Time::unscaledTime() { return static_cast<float>(Runtime::Current().unscaledTime); }
double Time::timeAsDouble() { return Runtime::Current().time; }
double Time::unscaledTimeAsDouble() { return Runtime::Current().unscaledTime; }
float Time::timeScale() { return Runtime::Current().timeScale; }
// A negative scale becomes 0, so scaled time can stop but not be set to run backwards; there is no
// upper limit.
void Time::timeScale(float scale) { Runtime::Current().timeScale = scale < 0.f ? 0.f : scale; }
int32_t Time::frameCount() { return Runtime::Current().frameCount; }
int32_t Time::targetFrameRate() { return Runtime::Current().targetFrameRate; }
void Time::targetFrameRate(int32_t fps) { Runtime::Current().targetFrameRate = fps; }

// ---- scenes -----------------------------------------------------------------------------

namespace {
// Built on the first call, so registering from another file's static initializer works in any
// order.
std::unordered_map<std::string, SceneManager::Builder>& Scenes() {
    static std::unordered_map<std::string, SceneManager::Builder> scenes;
    return scenes;
}
} // namespace

namespace detail {
// The pointer leads into the map and stays valid while other scenes are added; registering the
// same name again replaces the builder it points to.
SceneManager::Builder* FindSceneBuilder(const std::string& name) {
    auto it = Scenes().find(name);
    return it == Scenes().end() ? nullptr : &it->second;
}
} // namespace detail

void SceneManager::Register(const std::string& name, Builder builder) { Scenes()[name] = std::move(builder); }
bool SceneManager::IsRegistered(const std::string& name) { return Scenes().count(name) != 0; }
void SceneManager::LoadScene(const std::string& name) { Runtime::Current().RequestScene(name); }
void SceneManager::LoadSceneNow(const std::string& name) { Runtime::Current().LoadSceneNow(name); }
const std::string& SceneManager::ActiveSceneName() { return Runtime::Current().activeScene(); }
bool SceneManager::LoadPending() { return Runtime::Current().scenePending(); }

// ---- templates --------------------------------------------------------------------------

namespace {
std::unordered_map<std::string, std::unique_ptr<Template>>& TemplateMap() {
    static std::unordered_map<std::string, std::unique_ptr<Template>> map;
    return map;
}
} // namespace

const Template* Templates::Register(const std::string& name, Template::Factory factory) {
    auto& slot = TemplateMap()[name];
    if (slot)
        *slot = Template(name, std::move(factory)); // keep the address callers hold
    else
        slot = std::make_unique<Template>(name, std::move(factory));
    return slot.get();
}

const Template* Templates::Find(const std::string& name) {
    auto it = TemplateMap().find(name);
    return it == TemplateMap().end() ? nullptr : it->second.get();
}

// Frees the templates, so pointers got from Register or Find must not be used afterwards.
void Templates::Clear() { TemplateMap().clear(); }

} // namespace engine
