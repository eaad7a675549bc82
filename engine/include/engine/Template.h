// Templates ("prefabs"): named factories that build an object tree. Spawning a copy calls the
// factory on a fresh root; the tree's Awake/OnEnable run after the factory has returned, so the
// factory can set every field first, as content would.
#pragma once

#include <functional>
#include <string>

namespace engine {

class GameObject;

class Template {
public:
    using Factory = std::function<void(GameObject& root)>;
    Template(std::string name, Factory f) : m_name(std::move(name)), m_factory(std::move(f)) {}
    const std::string& name() const { return m_name; }
    void Build(GameObject& root) const { m_factory(root); }

private:
    std::string m_name;
    Factory m_factory;
};

class Templates {
public:
    // Registers (or replaces) a template; the returned pointer stays valid for the whole run.
    static const Template* Register(const std::string& name, Template::Factory factory);
    static const Template* Find(const std::string& name);
    static void Clear();
};

} // namespace engine
