/*
 * Creates the basic widgets from which the scenes' interfaces are put together. Node makes a
 * named, positioned object; the image and text helpers add one component to it and set its fields,
 * and the board and button helpers combine those into larger widgets. The component is returned so
 * that the caller can adjust or wire it further.
 */
#include "game/scenes/UiKit.h"

#include <algorithm>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Resources.h"
#include "game/ui/UiScale.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "game/scenes/art/FrontEnd.h"

namespace scenes::ui {

engine::GameObject* Node(engine::GameObject* parent, const std::string& name, engine::Vector2 pos) {
    engine::GameObject* go = engine::CreateObject(name, parent);
    go->transform().localPosition({pos.x, pos.y, 0.f});
    return go;
}

engine::Canvas* MakeCanvas(engine::GameObject* go, int32_t sortingOrder) {
    auto* c = go->AddComponent<engine::Canvas>();
    c->sortingOrder = sortingOrder;
    // Canvases made here get the scaler too, so they follow the interface size setting without the
    // scene doing anything.
    go->AddComponent<UiScaler>();
    return c;
}

engine::Image* MakeImage(engine::GameObject* parent, const std::string& name, engine::Vector2 pos, engine::Vector2 size,
                         const std::string& sprite, engine::Color color) {
    auto* img = Node(parent, name, pos)->AddComponent<engine::Image>();
    img->size = size;
    img->sprite = engine::Resources::LoadSprite(sprite);
    img->color = color;
    return img;
}

engine::Text* MakeText(engine::GameObject* parent, const std::string& name, engine::Vector2 pos, engine::Vector2 size,
                       const std::string& text, int32_t fontSize, engine::Color color) {
    auto* t = Node(parent, name, pos)->AddComponent<engine::Text>();
    t->size = size;
    t->text(text);
    t->fontSize = fontSize;
    t->color = color;
    return t;
}

engine::Image* MakeBoard(engine::GameObject* parent, const std::string& name, engine::Vector2 pos,
                         engine::Vector2 size) {
    const float piece = kBoardPiece;
    // With a piece of 20, a 200 by 100 board has an inner area of 160 by 60 and ex = 90, ey = 40,
    // so a corner spans 80 to 100 and ends on the board's edge. A size under two pieces clamps the
    // inner area to 0, and the board comes out two pieces wide.
    const float iw = std::max(size.x - 2.f * piece, 0.f), ih = std::max(size.y - 2.f * piece, 0.f);
    const float ex = (iw + piece) * 0.5f, ey = (ih + piece) * 0.5f;
    // The fill and the edges reach a unit under their neighbours, so no seam shows between them.
    engine::Image* fill = MakeImage(parent, name, pos, {iw + 2.f, ih + 2.f}, "UI/BoardFill");
    engine::GameObject* board = &fill->gameObject();
    struct Piece {
        const char* where;
        engine::Vector2 at, size;
    };
    // The corners come after the edges because the edges run a unit beneath them; keep that order.
    const Piece pieces[] = {
        {"T", {0.f, ey}, {iw + 2.f, piece}}, {"B", {0.f, -ey}, {iw + 2.f, piece}}, {"L", {-ex, 0.f}, {piece, ih + 2.f}},
        {"R", {ex, 0.f}, {piece, ih + 2.f}}, {"TL", {-ex, ey}, {piece, piece}},    {"TR", {ex, ey}, {piece, piece}},
        {"BL", {-ex, -ey}, {piece, piece}},  {"BR", {ex, -ey}, {piece, piece}},
    };
    for (const Piece& p : pieces) {
        const std::string where = p.where;
        MakeImage(board, "Frame_" + where, p.at, p.size, "UI/Board_" + where);
    }
    return fill;
}

engine::Button* MakeButton(engine::GameObject* parent, const std::string& name, engine::Vector2 pos,
                           engine::Vector2 size, const std::string& sprite, const std::string& label,
                           int32_t fontSize) {
    engine::GameObject* go = Node(parent, name, pos);
    auto* img = go->AddComponent<engine::Image>();
    img->size = size;
    img->sprite = engine::Resources::LoadSprite(sprite);
    auto* b = go->AddComponent<engine::Button>();
    b->size = size;
    // Image and button share one object and one size, so the touch area matches the picture.
    b->targetGraphic = img;
    // The "Text" child is made even for an empty label, so a caller can find it and fill it later.
    MakeText(go, "Text", {}, size, label, fontSize);
    return b;
}

} // namespace scenes::ui
