// A clickable widget. Its rectangle is its own `size` when set; with a zero size it is the
// rectangle of `targetGraphic`, or of the image on its object.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/Image.h"
#include "engine/Weak.h"
#include "engine/Widget.h"

namespace engine {

// Click handlers, called in the order they were added.
class ButtonClickedEvent {
public:
    void AddListener(std::function<void()> fn) { Writable().push_back(std::move(fn)); }
    void RemoveAllListeners() {
        if (m_listeners) Writable().clear();
    }
    size_t listenerCount() const { return m_listeners ? m_listeners->size() : 0; }
    // Handlers added or removed by a handler take effect from the next click.
    void Invoke() const;

private:
    using List = std::vector<std::function<void()>>;
    // Copy-on-write: a click runs over the list it began with, so a change made meanwhile
    // goes to a copy, and a click copies nothing.
    List& Writable();
    std::shared_ptr<List> m_listeners;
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
