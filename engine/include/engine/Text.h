// A text label in a user interface (see Widget.h for its rectangle).
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "engine/Widget.h"

namespace engine {

// Where text sits in its rectangle (Text) or around its position (TextMesh).
enum class TextAnchor : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Widget {
public:
    Text() { size = {160.f, 30.f}; }

    Color color{0.2f, 0.2f, 0.2f, 1.f};
    int32_t fontSize = 14; // canvas units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool raycastTarget = false; // labels let presses through to what lies under them

    const std::string& text() const { return m_text; }
    // A string kept elsewhere is copied into this text's room, a temporary is taken over.
    void text(const std::string& value) {
        if (value == m_text) return;
        m_text = value;
        ++m_revision;
    }
    void text(std::string&& value) {
        if (value == m_text) return;
        m_text = std::move(value);
        ++m_revision;
    }
    // Changes with every change of the text, so a renderer can keep its glyphs until then.
    uint32_t revision() const { return m_revision; }

    bool blocksRaycasts() const override { return raycastTarget; }

private:
    std::string m_text;
    uint32_t m_revision = 0;
};

} // namespace engine
