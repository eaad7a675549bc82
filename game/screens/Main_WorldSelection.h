// The world-selection scene's controller: difficulty, daily gift, links, spin wheel and
// settings; the world buttons themselves are TheWorldSelec.
#pragma once

#include <array>
#include <cstdint>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {
class Button;
class Text;
struct Sprite;
} // namespace engine

class Main_WorldSelection : public engine::Component {
public:
    Main_WorldSelection() { m_usesUpdate = false; }

    static Main_WorldSelection* Instance;

    const engine::Sprite* m_sTick = nullptr;
    const engine::Sprite* m_sNoTick = nullptr;
    std::array<engine::Button*, 3> m_arrButtonDiffcult{}; // index = DIFFICUFT value
    engine::Text* txtVersion = nullptr;
    engine::Button* buFacebook = nullptr;
    engine::Button* buLike = nullptr;
    engine::Button* buMoregame = nullptr;
    engine::Button* buSpin = nullptr;
    engine::Button* buSetting = nullptr;
    engine::Button* buEncyclopedia = nullptr;

    // Difficulty button: 0 Easy, 1 Normal, 2 Hard.
    void WorldSelection(int32_t pDIFFICULT);
    // Marks the stored difficulty's button; any other stored value leaves the buttons alone.
    void RefreshDifficulty();
    void Handler(engine::Button* button);

    // The gift is due unless every part of today's date is at or below the stored one.
    static bool DailyGiftDue(int32_t year, int32_t month, int32_t day, int32_t storedYear, int32_t storedMonth,
                             int32_t storedDay);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void CheckDailyGift();
    engine::Routine IePlayMusic();
};
