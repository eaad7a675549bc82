// The rewarded-video gifts (popup rewarded_video): four gifts unlocked one after another, each
// paid for by one rewarded video. The ads manager grants gift n (n support items) and raises
// the process-wide step iIndex; this popup only starts the video and shows which gift is next.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "game/foundation/Event.h"

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine

class Sreen_RewarededVideo : public engine::Component {
public:
    Sreen_RewarededVideo() { m_usesUpdate = false; }

    // The number of the next gift that may be watched for: 1 at start, 5 once all four were
    // granted. Kept and raised by the ads manager (TheAdsManager::iNextVideoGift); never stored.
    static int32_t& iIndex;
    static bool isCompleted() { return iIndex > 4; }

    engine::Button* buBack = nullptr;
    engine::Button* buGetGift1 = nullptr;
    engine::Button* buGetGift2 = nullptr;
    engine::Button* buGetGift3 = nullptr;
    engine::Button* buGetGift4 = nullptr;
    // Built when the component is created, in gift order.
    std::vector<engine::Image*> LIST_BUTTON_IMAGE;
    std::vector<engine::Text*> LIST_BUTTON_TEXT;
    engine::Text* txtValue_LevelUp = nullptr;
    engine::Text* txtValue_Freeze = nullptr;
    engine::Text* txtValue_Defense = nullptr;
    engine::Text* txtValue_x5 = nullptr;

    // One handler for the five buttons, told apart by the button itself.
    void Handler(engine::Button* button);
    // Greys every gift button, then lights the current one while a rewarded video is ready.
    void SetStatus();
    // The four stocks as decimal numbers.
    void ShowStock();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int32_t GiftNumberOf(const engine::Button* button) const;
    std::array<Connection, 1> m_connections; // made in OnEnable, dropped in OnDisable
};
