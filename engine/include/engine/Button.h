// A clickable widget. Its rectangle is its own `size` when set; with a zero size it is the
// rectangle of `targetGraphic`, or of the image on its object.
#pragma once

#include <functional>
#include <vector>

#include "engine/Image.h"
#include "engine/Weak.h"
#include "engine/Widget.h"

namespace engine {

// Click handlers, called in the order they were added.
class ButtonClickedEvent {
public:
    void AddListener(std::function<void()> fn) { m_listeners.push_back(std::move(fn)); }
    void RemoveAllListeners() { m_listeners.clear(); }
    size_t listenerCount() const { return m_listeners.size(); }
    // Handlers added or removed by a handler take effect from the next click.
    void Invoke() const;

private:
    std::vector<std::function<void()>> m_listeners;
};

class Button : public Widget {
public:
    Button() { size = {}; }

    ButtonClickedEvent onClick;
    bool interactable = true;
    Weak<Image> targetGraphic;

    // Calls the click handlers if the button is interactable, enabled and its object active;
    // returns whether it did. The window's pointer and the script runner both click this way.
    bool Click();

    Rect layoutRect() const override;
    bool blocksRaycasts() const override { return true; }
};

} // namespace engine
