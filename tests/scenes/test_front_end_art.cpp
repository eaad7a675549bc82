// The menus' own pictures: worlds told apart at a glance, a locked world clearly shut, and
// popup boards whose pieces meet without a seam.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/scenes/ArtGenerator.h"
#include "game/scenes/AssetCatalogue.h"
#include "game/scenes/AssetFamilies.h"

namespace {

struct Picture {
    int32_t w = 0, h = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* At(int32_t x, int32_t y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
};

Picture Draw(const std::string& path) {
    if (const scenes::SpriteEntry* e = scenes::FindSpriteEntry(path))
        return {e->width, e->height, scenes::DrawSprite(path, e->width, e->height)};
    ADD_FAILURE() << path << " is not in the catalogue";
    return {};
}

float Luma(const uint8_t* p) { return (0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2]) / 255.f; }

TEST(FrontEndArt, TheFourWorldTilesDifferFromOneAnother) {
    std::vector<Picture> tiles;
    for (int i = 1; i <= 4; ++i) tiles.push_back(Draw("UI/World_" + std::to_string(i)));
    for (size_t a = 0; a < tiles.size(); ++a)
        for (size_t b = a + 1; b < tiles.size(); ++b) {
            double diff = 0.0;
            for (size_t i = 0; i < tiles[a].rgba.size(); ++i) diff += std::abs(tiles[a].rgba[i] - tiles[b].rgba[i]);
            EXPECT_GT(diff / static_cast<double>(tiles[a].rgba.size()), 20.0) << "worlds " << a + 1 << " and " << b + 1;
        }
}

// Laid over a tile, the shade greys the picture and the padlock stands out in the middle.
TEST(FrontEndArt, ALockedWorldIsDimmedAroundABrightPadlock) {
    const Picture tile = Draw("UI/World_1"), shade = Draw("UI/WorldLocked");
    ASSERT_EQ(tile.rgba.size(), shade.rgba.size());
    double before = 0.0, after = 0.0;
    int samples = 0;
    for (int32_t y = 100; y < 330; y += 7)
        for (int32_t x = 20; x < 90; x += 7) { // beside the padlock
            const uint8_t* t = tile.At(x, y);
            const uint8_t* s = shade.At(x, y);
            const float a = s[3] / 255.f;
            before += Luma(t);
            after += Luma(t) * (1.f - a) + Luma(s) * a;
            ++samples;
        }
    ASSERT_GT(samples, 0);
    EXPECT_LT(after, before * 0.6) << "the locked world is not dimmed";
    const uint8_t* lock = shade.At(tile.w / 2 - 30, 240); // the padlock's body
    EXPECT_EQ(lock[3], 255);
    EXPECT_GT(Luma(lock), 0.6f) << "the padlock is not bright";
}

// The corner's inner column and row run on as the edges, and the edges end in the fill.
TEST(FrontEndArt, BoardPiecesMeetWithoutASeam) {
    const Picture tl = Draw("UI/Board_TL"), top = Draw("UI/Board_T"), left = Draw("UI/Board_L");
    const Picture br = Draw("UI/Board_BR"), bottom = Draw("UI/Board_B"), right = Draw("UI/Board_R");
    const Picture fill = Draw("UI/BoardFill");
    auto same = [](const uint8_t* a, const uint8_t* b) {
        for (int k = 0; k < 4; ++k)
            if (std::abs(a[k] - b[k]) > 3) return false;
        return true;
    };
    for (int32_t i = 0; i < tl.h; ++i) {
        EXPECT_TRUE(same(tl.At(tl.w - 1, i), top.At(0, i))) << "top-left corner and top edge, row " << i;
        EXPECT_TRUE(same(tl.At(i, tl.h - 1), left.At(i, 0))) << "top-left corner and left edge, column " << i;
        EXPECT_TRUE(same(br.At(0, i), bottom.At(0, i))) << "bottom-right corner and bottom edge, row " << i;
        EXPECT_TRUE(same(br.At(i, 0), right.At(i, 0))) << "bottom-right corner and right edge, column " << i;
    }
    EXPECT_TRUE(same(top.At(0, top.h - 1), fill.At(0, 0))) << "the top edge does not end in the fill";
    EXPECT_TRUE(same(right.At(0, 0), fill.At(0, 0))) << "the right edge does not start from the fill";
    EXPECT_FALSE(same(right.At(right.w - 1, 0), fill.At(0, 0))) << "the right edge has no rim";
    EXPECT_EQ(tl.At(0, 0)[3], 0) << "the corner is not rounded";
}

} // namespace

// The tutorial's lessons are made of the battle's own pictures; a renamed one would leave a hole.
TEST(FrontEndArt, TheTutorialPagesDrawOnlyPicturesTheCatalogueHas) {
    for (const std::string& path : scenes::TutorialStampsMissing()) ADD_FAILURE() << path << " is not in the catalogue";
}
