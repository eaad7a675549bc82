// Editor content of the reward and gem-shop popups and of the gem boards. Each popup builder
// creates its panel inactive under `parent`, named after its popup identifier ("spin",
// "daily_gift", "rewarded_video", "shop_iap", "success"), with widgets named after the fields
// they fill (buSpin, m_arrTrack_0..7, M_bButton1, buGetGift1, m_objBOOSTS, ...), and returns the
// panel's component with every field wired. The shop's support rows are "TrackIAP_<SUPPORT
// name>", one per support record of the data root, which must exist with its records.
#pragma once

#include <string>

#include "engine/Math.h"
#include "game/screens/Board.h"

namespace engine {
class GameObject;
}
class Screen_Spin;
class Screen_DailyGift;
class Sreen_RewarededVideo;
class Screen_IAP;

namespace scenes {

Screen_Spin* BuildSpinPopup(engine::GameObject* parent);
Screen_DailyGift* BuildDailyGiftPopup(engine::GameObject* parent);
Sreen_RewarededVideo* BuildRewardedVideoPopup(engine::GameObject* parent);
Screen_IAP* BuildShopIapPopup(engine::GameObject* parent);
// The success notice has no component of its own: a small board with a close button
// "buClose" and no full-screen backdrop, so the battle under it still takes touches.
engine::GameObject* BuildSuccessPopup(engine::GameObject* parent);

// A gem board at `pos` (canvas units) under `parent`: an image and a button on one object,
// with a gem icon and the number on its child "TextValue".
Board* BuildGemBoard(engine::GameObject* parent, Board::KIND_OF_BOARD kind, const std::string& name,
                     engine::Vector2 pos);

} // namespace scenes
