// The enemies as the battle builds them read at their size on the field: a foot soldier's figure
// is at least as tall as its health bar is wide, whichever way it walks.
#include <algorithm>
#include <string>

#include "engine/SpriteAnimation.h"
#include "engine/SpriteRenderer.h"
#include "engine/Template.h"
#include "game/battle/TheEnemy.h"
#include "game/scenes/ArtGenerator.h"
#include "game/scenes/Templates.h"
#include "tests/battle/test_battle_scene_fixture.h"

namespace battle_scene_test {
namespace {

using TheEnumManager::ENEMY_ID;

// The narrower side of a picture's opaque part, as a share of the picture.
float NarrowSide(const engine::Sprite& sprite) {
    const int32_t w = sprite.width, h = sprite.height;
    const std::vector<uint8_t> px = scenes::DrawSprite(sprite.name, w, h);
    int32_t x0 = w, x1 = -1, y0 = h, y1 = -1;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            if (px[(static_cast<size_t>(y) * w + x) * 4 + 3] > 127) {
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 < 0) return 0.f;
    return std::min(static_cast<float>(x1 - x0 + 1) / static_cast<float>(w),
                    static_cast<float>(y1 - y0 + 1) / static_cast<float>(h));
}

TEST_F(BattleSceneTest, AFootSoldierIsAtLeastAsTallAsItsHealthBarIsWide) {
    EnterBattle(1, 1);
    engine::GameObject* soldier =
        engine::Instantiate(*engine::Templates::Find(scenes::EnemyTemplateName(ENEMY_ID::Soldier)));
    auto* enemy = soldier->GetComponent<TheEnemy>();
    auto* body = enemy->m_tranRender->gameObject().GetComponent<engine::SpriteRenderer>();
    const float barWidth = soldier->FindChild("BarBack")->GetComponent<engine::SpriteRenderer>()->size.x;
    ASSERT_GT(barWidth, 0.f);
    std::vector<const engine::Sprite*> frames{body->sprite};
    if (auto* walk = enemy->m_tranRender->gameObject().GetComponent<engine::SpriteAnimation>())
        frames.insert(frames.end(), walk->frames.begin(), walk->frames.end());
    for (const engine::Sprite* frame : frames) {
        ASSERT_NE(frame, nullptr);
        EXPECT_GE(NarrowSide(*frame) * body->size.y, barWidth) << frame->name << " is smaller than its bar";
    }
}

} // namespace
} // namespace battle_scene_test
