// Lets a notice go by itself: it stays fully shown for `fHold` seconds of real time, fades out
// over `fFade` seconds, then its popup is hidden through the popup manager. Real time, because
// a popup under the notice stops the game's clock.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "game/ui/TheUIManager.h"

namespace engine {
class Image;
class Text;
} // namespace engine

class NoticeFade : public engine::Component {
public:
    TheUIManager::SCREEN ePopup = TheUIManager::SCREEN::success;
    float fHold = 1.1f;
    float fFade = 0.4f;

    // Opacity at `elapsed` seconds after the notice appeared: 1, then down to 0.
    static float Opacity(float elapsed, float hold, float fade);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void Apply(float opacity);

    struct Piece {
        engine::Image* image = nullptr;
        engine::Text* text = nullptr;
        float alpha = 1.f; // as built
    };
    std::vector<Piece> m_pieces;
    float m_fElapsed = 0.f;
};
