// The rating prompt (rate_us): a three-step dialogue that ends on the store page, the feedback
// mail or nothing. It plays no sounds.
#pragma once

#include <cstdint>

#include "engine/Component.h"

namespace engine {
class Button;
class Text;
} // namespace engine

class Sceen_RateUS : public engine::Component {
public:
    enum class TYLE : int32_t { EnjoyingThisGame = 0, WouldYouMindGivingUsSomeFeedback = 1, HowAboutARating = 2 };

    Sceen_RateUS() { m_usesUpdate = false; }

    TYLE eTyle = TYLE::EnjoyingThisGame;
    engine::Button* buYes = nullptr; // each answer's label is a text among its children
    engine::Button* buNot = nullptr;
    engine::Text* txtContent = nullptr;

    void Button_Yes();
    void Button_Not();

protected:
    void OnEnable() override;
    void Start() override;

private:
    void ShowStep(TYLE step);
};
