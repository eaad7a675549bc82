/*
 * Paints the catalogue's sprites in parallel into separate buffers, then registers them one after
 * another on the calling thread.
 */
#include "game/scenes/ArtGenerator.h"

#include "engine/Jobs.h"
#include "engine/Resources.h"
#include "game/scenes/AssetCatalogue.h"
#include "game/scenes/art/Canvas2D.h"

namespace scenes {

std::vector<uint8_t> DrawSprite(const std::string& path, int32_t width, int32_t height) {
    Canvas2D cv(width, height);
    if (const SpriteEntry* e = FindSpriteEntry(path)) e->paint(cv);
    // The buffer is a member of a local, which a plain return would copy, so it is moved out
    // explicitly.
    return std::move(cv.rgba);
}

void GenerateArt() {
    const std::vector<SpriteEntry>& entries = SpriteCatalogue();
    std::vector<std::vector<uint8_t>> pixels(entries.size());
    // The big backgrounds dominate the cost, so the work is spread over a few threads.
    engine::ParallelFor(entries.size(), engine::JobPool::Cores(8), [&](size_t i) {
        // Each job writes only its own slot of a vector sized beforehand, so no lock is needed.
        pixels[i] = DrawSprite(entries[i].path, entries[i].width, entries[i].height);
    });
    for (size_t i = 0; i < entries.size(); ++i) {
        engine::Sprite sprite;
        sprite.width = entries[i].width;
        sprite.height = entries[i].height;
        sprite.rgba = std::move(pixels[i]);
        engine::Resources::RegisterSprite(entries[i].path, std::move(sprite));
    }
}

} // namespace scenes
