// One support-item row of the gem shop's boosts panel: sells packs of one support for gems and
// greys itself while the balance cannot pay for a pack. The row's background is the image on
// its own object.
#pragma once

#include <array>
#include "engine/Component.h"
#include "game/foundation/Event.h"

namespace engine {
class Button;
class Text;
} // namespace engine
class ItemSupportData;

class TrackIAP : public engine::Component {
public:
    TrackIAP() { m_usesUpdate = false; }

    const ItemSupportData* m_ItemSupportData = nullptr; // the record the row sells
    engine::Text* m_txtGem = nullptr;                   // price in gems
    engine::Text* m_txtPrice = nullptr;                 // "<stock> + <pack size>"
    engine::Text* m_txtContent = nullptr;               // description, worded in the scene
    engine::Button* buBuy = nullptr;

    // Buys one pack, or switches the shop to its gems panel when the balance is short.
    void Buy();
    // Greys the row while the balance is below the pack's price.
    void SetColor();
    // Fills the stock and price texts.
    void SetText();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::array<Connection, 1> m_connections; // made in OnEnable, dropped in OnDisable
};
