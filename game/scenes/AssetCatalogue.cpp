/*
 * Joins the family tables into one list for sprites and one for clips, each with an index by path.
 * Both are built on first use and not changed afterwards, so the entry pointers handed out stay
 * valid. Registration announces sizes and lengths only; generation later registers the same paths
 * with content.
 */
#include "game/scenes/AssetCatalogue.h"

#include <unordered_map>

#include "engine/Audio.h"
#include "engine/Resources.h"
#include "game/scenes/ArtGenerator.h"
#include "game/scenes/AssetFamilies.h"
#include "game/scenes/SoundGenerator.h"

namespace scenes {
namespace {

template <class Entry>
struct Catalogue {
    std::vector<Entry> entries;
    // Points into `entries`, so the list must not grow once this is filled, and a copied Catalogue
    // would still point into the original's list.
    std::unordered_map<std::string, const Entry*> byPath;

    explicit Catalogue(std::initializer_list<std::vector<Entry> (*)()> families) {
        for (auto family : families)
            for (Entry& e : family()) entries.push_back(std::move(e));
        byPath.reserve(entries.size());
        // Indexed only after all families are in, since push_back may move the entries. When a
        // path occurs twice, emplace keeps the first entry.
        for (const Entry& e : entries) byPath.emplace(e.path, &e);
    }
    const Entry* Find(const std::string& path) const {
        const auto it = byPath.find(path);
        return it == byPath.end() ? nullptr : it->second;
    }
};

const Catalogue<SpriteEntry>& Sprites() {
    static const Catalogue<SpriteEntry> c{LandSprites,  EnemySprites, DefenderSprites, EffectSprites,
                                          LevelSprites, UiSprites,    TutorialSprites, FrontEndSprites};
    return c;
}

const Catalogue<ClipEntry>& Clips() {
    static const Catalogue<ClipEntry> c{EffectClips, MusicClips};
    return c;
}

} // namespace

const std::vector<SpriteEntry>& SpriteCatalogue() { return Sprites().entries; }
const std::vector<ClipEntry>& ClipCatalogue() { return Clips().entries; }
const SpriteEntry* FindSpriteEntry(const std::string& path) { return Sprites().Find(path); }
const ClipEntry* FindClipEntry(const std::string& path) { return Clips().Find(path); }

void RegisterAssetCatalogue() {
    for (const auto& e : SpriteCatalogue()) {
        // Skipping known paths makes a second call harmless: a sprite that already has its pixels
        // is not replaced by an empty one.
        if (engine::Resources::FindSprite(e.path)) continue;
        engine::Sprite sprite;
        sprite.name = e.path;
        sprite.width = e.width;
        sprite.height = e.height;
        engine::Resources::RegisterSprite(e.path, std::move(sprite));
    }
    for (const auto& e : ClipCatalogue()) {
        if (engine::Resources::FindAudioClip(e.path)) continue;
        engine::AudioClip clip;
        clip.name = e.path;
        clip.length = e.length;
        engine::Resources::RegisterAudioClip(e.path, std::move(clip));
    }
}

void GenerateAssets() {
    GenerateArt();
    GenerateSounds();
}

} // namespace scenes
