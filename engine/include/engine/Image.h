// A picture in a user interface (see Widget.h for its rectangle).
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/Resources.h"
#include "engine/Widget.h"

namespace engine {

class Image : public Widget {
public:
    enum class Type : uint8_t { Simple, Filled };
    // Filled images show `fillAmount` of the picture: cut horizontally from the left,
    // vertically from the bottom, or as a clockwise sweep from the top.
    enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };

    const Sprite* sprite = nullptr;
    Color color;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    bool raycastTarget = true;

    float fillAmount() const { return m_fillAmount; }
    void fillAmount(float value) { m_fillAmount = std::clamp(value, 0.f, 1.f); }

    bool blocksRaycasts() const override { return raycastTarget; }

private:
    float m_fillAmount = 1.f;
};

} // namespace engine
