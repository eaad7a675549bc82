// Scenes by name. Loading happens at the end of the frame in which it was asked: every object
// not marked to survive scene changes is destroyed, then the new scene's builder runs.
#pragma once

#include <functional>
#include <string>

namespace engine {

class SceneManager {
public:
    using Builder = std::function<void()>;
    static void Register(const std::string& name, Builder builder);
    static bool IsRegistered(const std::string& name);
    static void LoadScene(const std::string& name);
    // Loads at once (start-up and tests, outside the frame loop).
    static void LoadSceneNow(const std::string& name);
    static const std::string& ActiveSceneName();
    static bool LoadPending();
};

} // namespace engine
