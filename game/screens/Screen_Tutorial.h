// The tutorial popup (tutorial): pages of pictures with a caption, paged in a loop.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"

namespace engine {
class Image;
class Text;
struct Sprite;
} // namespace engine

class Screen_Tutorial : public engine::Component {
public:
    Screen_Tutorial() { m_usesUpdate = false; }

    std::vector<const engine::Sprite*> m_arrSpriteTutorial; // the pages, in order
    engine::Image* m_imSprite = nullptr;
    int32_t m_fIndex = 0;
    engine::Text* m_txtContent = nullptr;

    void Button_Next();
    void Button_Back();
    void Button_Skip();

    // Caption of a page; null for pages that keep the caption shown before them.
    static const char* CaptionOf(int32_t index);

protected:
    void OnEnable() override;

private:
    void ShowPage();
};
