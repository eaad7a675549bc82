#include "game/scenes/UiKit.h"

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "engine/World.h"

namespace scenes::ui {

engine::GameObject* Node(engine::GameObject* parent, const std::string& name, engine::Vector2 pos) {
    engine::GameObject* go = engine::CreateObject(name, parent);
    go->transform().localPosition({pos.x, pos.y, 0.f});
    return go;
}

engine::Canvas* MakeCanvas(engine::GameObject* go, int32_t sortingOrder) {
    auto* c = go->AddComponent<engine::Canvas>();
    c->sortingOrder = sortingOrder;
    return c;
}

engine::Image* MakeImage(engine::GameObject* parent, const std::string& name, engine::Vector2 pos,
                         engine::Vector2 size, const std::string& sprite, engine::Color color) {
    auto* img = Node(parent, name, pos)->AddComponent<engine::Image>();
    img->size = size;
    img->sprite = engine::Resources::LoadSprite(sprite);
    img->color = color;
    return img;
}

engine::Text* MakeText(engine::GameObject* parent, const std::string& name, engine::Vector2 pos,
                       engine::Vector2 size, const std::string& text, int32_t fontSize, engine::Color color) {
    auto* t = Node(parent, name, pos)->AddComponent<engine::Text>();
    t->size = size;
    t->text(text);
    t->fontSize = fontSize;
    t->color = color;
    return t;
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
    b->targetGraphic = img;
    MakeText(go, "Text", {}, size, label, fontSize);
    return b;
}

}  // namespace scenes::ui
