// Text drawn in the world at its object's position, rotation and scale.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Text.h"

namespace engine {

class TextMesh : public Component {
public:
    TextMesh() { m_usesUpdate = false; }

    Color color;
    float characterSize = 1.f; // world units per line of text at scale 1 and fontSize 0
    int32_t fontSize = 0;      // 0: the font's own size
    TextAnchor anchor = TextAnchor::MiddleCenter;
    int32_t sortingOrder = 0;

    const std::string& text() const { return m_text; }
    void text(std::string value) {
        if (value == m_text) return;
        m_text = std::move(value);
        ++m_revision;
    }
    // Changes with every change of the text (see Text::revision).
    uint32_t revision() const { return m_revision; }

private:
    std::string m_text;
    uint32_t m_revision = 0;
};

} // namespace engine
