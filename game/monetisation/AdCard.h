// The full-screen advertisement card of the simulated ad networks: shown while an ad is on
// display, with what it is and a close button. The card only mirrors the networks' state; closing
// it closes the ad, whose callbacks then reach the ads manager on a later frame. The banner strip
// likewise shows while a loaded banner is visible, along the top edge of the screen (the banner's
// position) whatever the window's shape; a tap on it is a tap on the banner.
#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Button;
class GameObject;
class Text;
} // namespace engine

class AdCard : public engine::Component {
public:
    engine::GameObject* m_objCard = nullptr;
    engine::Text* m_txtTitle = nullptr;
    engine::Text* m_txtInfo = nullptr;
    engine::Button* m_buCloseAd = nullptr;
    engine::GameObject* m_objBanner = nullptr; // a button the size of the strip, hidden at start

    // The strip's centre in canvas units for a screen of `width` x `height` and a strip `height`
    // canvas units tall: its top edge on the screen's top edge.
    static engine::Vector2 BannerCentre(int32_t screenWidth, int32_t screenHeight, float stripHeight);

protected:
    void Start() override;
    void Update() override;

private:
    // What the card tells: whether an ad is up, its whole seconds shown, whether it paid.
    struct Shown {
        bool showing = false;
        int32_t second = -1;
        bool earned = false;
        bool operator==(const Shown&) const = default;
    };
    void Refresh(const Shown& now);
    void RefreshBanner();
    Shown m_last;
    bool m_bannerShown = false;
    int32_t m_bannerScreenW = 0, m_bannerScreenH = 0;
};
