// What the battle bar tells before the player spends: prices above the coins turn red on the
// build buttons and the upgrade button, and show their kShortMarkName child (a struck coin) so
// that they read as short by shape too; resting the pointer on a buy button (a mouse hover, a
// finger held on it) shows the kind's name and role and a range circle of that kind at the
// selected spot; resting it on a support button shows the support's name and effect, and on the
// properties panel's sell and upgrade buttons what they do. Each tip names the button's key and
// the keys that move the selection.
//
// Presentation only: it reads the coins, the panels and the pointer and changes no rule. A tap
// still buys or fires; lifting the finger off the button first cancels the tap, as anywhere.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Math.h"
#include "game/foundation/TheEnumManager.h"

namespace engine {
class Button;
class GameObject;
class SpriteRenderer;
class Text;
} // namespace engine
class DefenderData;
class TheSkillManager;
class TrackOfBuildingPlayer;
class TrackOfProperties;

class BattleHints : public engine::Component {
public:
    static constexpr engine::Color kAffordable{1.f, 1.f, 1.f, 1.f};
    static constexpr engine::Color kUnaffordable{1.f, 0.42f, 0.36f, 1.f};
    // The pointer rests this long (real seconds) on a button before its tip shows.
    static constexpr float kRestSeconds = 0.25f;
    static constexpr const char* kShortMarkName = "imaShort";
    // The tip's plate: wide enough for the longest role line on one line.
    static constexpr engine::Vector2 kTipSize{780.f, 140.f};

    TrackOfBuildingPlayer* build = nullptr;
    TrackOfProperties* properties = nullptr;
    TheSkillManager* supports = nullptr;
    engine::GameObject* objTip = nullptr; // the tip's plate, placed by the button it explains
    engine::Text* txtTipName = nullptr;
    engine::Text* txtTipRole = nullptr;
    engine::Text* txtTipKeys = nullptr;            // the keys that move the selection
    engine::GameObject* objRangePreview = nullptr; // a range circle of diameter 2 at scale 1
    // Editor content: a word for what sets a kind apart, indexed by DEFENDER value ("" for
    // none), and each support's name and effect, indexed by SUPPORT value ("%d" stands for its seconds).
    std::array<std::string, 6> ROLE_OF_KIND;
    std::array<std::string, 4> NAME_OF_SUPPORT;
    std::array<std::string, 4> EFFECT_OF_SUPPORT;
    std::string strSellRole, strUpgradeRole; // what the properties panel's two buttons do
    // Editor content: each targeting mode's name and what it shoots, by TARGETING value.
    std::array<std::string, 4> NAME_OF_TARGETING;
    std::array<std::string, 4> ROLE_OF_TARGETING;
    std::string strMoveKeys; // how the keys move the selection

    // "Splash, medium range, ground only": the kind's word, then its range and its targets.
    static std::string RoleText(const std::string& trait, TheEnumManager::RANGE range,
                                TheEnumManager::DEFENDER_CAN_KILL canKill);
    static engine::Color PriceColour(int32_t coins, int32_t price);
    // "ROCKET  [6]": a tip's title with the key that presses its button.
    static std::string WithKey(std::string title, engine::KeyCode key);
    // The button under the pointer now, if it takes a press.
    static engine::Button* PointedButton();

protected:
    void Start() override;
    void Update() override;

private:
    // A price text and its short mark, found once per shape of the tree.
    struct Tinted {
        bool found = false;
        engine::Button* button = nullptr; // whose price it is, for a build button
        engine::Text* text = nullptr;
        engine::GameObject* mark = nullptr;
    };
    static Tinted Find(engine::Button* button, engine::Text* text);
    void TintPrices(int32_t coins);
    // Fills and places the tip for the button; false when it has none.
    bool ShowTipFor(engine::Button* button);
    void HideTip();

    engine::Button* m_restOn = nullptr;
    engine::Button* m_tipFor = nullptr; // the button the tip now explains
    float m_fRest = 0.f;
    bool m_bClicked = false;          // the rested button was pressed: no tip until the pointer leaves it
    std::vector<Tinted> m_buildTints; // by build entry
    Tinted m_upgradeTint;
    uint64_t m_tintsTree = ~0ull; // the runtime's treeVersion they were found for
};
