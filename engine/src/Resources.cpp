/*
 * Stores sprites and audio clips by path, in one registry for each asset type. Loading an unknown
 * path logs an error and files a placeholder under that path, so later loads of it return the
 * placeholder without logging again. Registering the real asset afterwards overwrites the
 * placeholder in place, and pointers already handed out then see the real one.
 */
#include "engine/Resources.h"

#include <map>
#include <memory>

#include "engine/Log.h"

namespace engine {

namespace {

// Boxed so that pointers handed out survive later registrations.
template <class T>
using Registry = std::map<std::string, std::unique_ptr<T>, std::less<>>;

template <class T>
Registry<T>& RegistryOf() {
    static Registry<T> r;
    return r;
}

template <class T>
const T* Register(std::string path, T value) {
    // Copied rather than moved, because the path is still needed as the key.
    value.name = path;
    value.placeholder = false;
    auto& r = RegistryOf<T>();
    auto it = r.find(path);
    if (it != r.end()) {
        *it->second = std::move(value);
        return it->second.get();
    }
    return r.emplace(std::move(path), std::make_unique<T>(std::move(value))).first->second.get();
}

template <class T>
const T* Find(std::string_view path) {
    auto& r = RegistryOf<T>();
    // The transparent std::less<> lets a string_view be looked up without building a string.
    auto it = r.find(path);
    return (it == r.end() || it->second->placeholder) ? nullptr : it->second.get();
}

template <class T>
const T* Load(std::string_view path, T placeholder, const char* kind) {
    auto& r = RegistryOf<T>();
    auto it = r.find(path);
    // Also returns a placeholder from an earlier load, which Find reports as nullptr.
    if (it != r.end()) return it->second.get();
    Log::Error(std::string("missing ") + kind + " \"" + std::string(path) + "\": using a placeholder");
    placeholder.name = std::string(path);
    placeholder.placeholder = true;
    return r.emplace(std::string(path), std::make_unique<T>(std::move(placeholder))).first->second.get();
}

} // namespace

const Sprite* Resources::RegisterSprite(std::string path, Sprite sprite) {
    return Register(std::move(path), std::move(sprite));
}

const Sprite* Resources::FindSprite(std::string_view path) { return Find<Sprite>(path); }

const Sprite* Resources::LoadSprite(std::string_view path) {
    Sprite s;
    s.width = s.height = 64;
    return Load(path, std::move(s), "sprite");
}

const AudioClip* Resources::RegisterAudioClip(std::string path, AudioClip clip) {
    return Register(std::move(path), std::move(clip));
}

const AudioClip* Resources::FindAudioClip(std::string_view path) { return Find<AudioClip>(path); }

const AudioClip* Resources::LoadAudioClip(std::string_view path) {
    AudioClip c;
    c.length = 1.f;
    return Load(path, std::move(c), "audio clip");
}

} // namespace engine
