// The asset catalogue is the families' tables joined: two rows naming one path would leave one
// painter or synth unused and the size of the picture to whichever came first.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/scenes/AssetCatalogue.h"

namespace {

TEST(AssetCatalogue, EveryPathOnceWithItsPainterOrSynth) {
    std::set<std::string> seen;
    for (const scenes::SpriteEntry& e : scenes::SpriteCatalogue()) {
        EXPECT_TRUE(seen.insert(e.path).second) << e.path << " is in the catalogue twice";
        EXPECT_NE(e.paint, nullptr) << e.path;
        EXPECT_GT(e.width, 0) << e.path;
        EXPECT_GT(e.height, 0) << e.path;
        EXPECT_EQ(scenes::FindSpriteEntry(e.path), &e) << e.path;
    }
    for (const scenes::ClipEntry& e : scenes::ClipCatalogue()) {
        EXPECT_TRUE(seen.insert(e.path).second) << e.path << " is in the catalogue twice";
        EXPECT_NE(e.synth, nullptr) << e.path;
        EXPECT_GT(e.length, 0.f) << e.path;
        EXPECT_GT(e.peak, 0.f) << e.path;
        EXPECT_EQ(scenes::FindClipEntry(e.path), &e) << e.path;
    }
    EXPECT_EQ(scenes::FindSpriteEntry("Nowhere/Thing"), nullptr);
    EXPECT_EQ(scenes::FindClipEntry("Sounds/Nowhere"), nullptr);
}

} // namespace
