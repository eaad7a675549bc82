// A gem board: a button that shows the gem balance and opens the gem shop, or (free-gem board)
// shows what one rewarded video pays and starts that video. The button is on the board's own
// object; its child "TextValue" carries the number.
#pragma once

#include <array>
#include <cstdint>

#include "engine/Component.h"
#include "game/foundation/Event.h"

namespace engine {
class Button;
class Text;
} // namespace engine

class Board : public engine::Component {
public:
    enum class KIND_OF_BOARD : int32_t { gem = 0, button_free_gem = 1 };

    Board() { m_usesUpdate = false; }

    KIND_OF_BOARD eKindOfBoard = KIND_OF_BOARD::gem;
    engine::Button* buThisButton = nullptr; // found when the component is created
    engine::Text* txtValue = nullptr;       // likewise

    // Redraws the number.
    void UpdateBoard();
    // The click: opens the gem shop, or asks for the free-gem video.
    void OnClickBoard();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::array<Connection, 1> m_connections; // made in OnEnable, dropped in OnDisable
};
