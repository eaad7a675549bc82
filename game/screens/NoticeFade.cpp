/*
 * Fades a set of images and texts together by scaling each one's alpha. Awake collects the pieces
 * with their starting alpha, OnEnable restarts the clock, and Update turns elapsed time into one
 * shared factor. Apply multiplies that factor in, so a piece built half transparent keeps its
 * proportion to the rest.
 */
#include "game/screens/NoticeFade.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/Time.h"

float NoticeFade::Opacity(float elapsed, float hold, float fade) {
    if (elapsed <= hold) return 1.f;
    // A zero fade would divide by zero below; instead the notice vanishes as soon as the hold
    // ends.
    if (fade <= 0.f) return 0.f;
    return std::clamp(1.f - (elapsed - hold) / fade, 0.f, 1.f);
}

void NoticeFade::Awake() {
    std::vector<engine::Image*> images;
    std::vector<engine::Text*> texts;
    gameObject().GetComponentsInChildren(images, true);
    gameObject().GetComponentsInChildren(texts, true);
    for (engine::Image* image : images) m_pieces.push_back({image, nullptr, image->color.a});
    for (engine::Text* text : texts) m_pieces.push_back({nullptr, text, text->color.a});
}

void NoticeFade::OnEnable() {
    m_fElapsed = 0.f;
    Apply(1.f);
}

void NoticeFade::Update() {
    m_fElapsed += engine::Time::unscaledDeltaTime();
    const float opacity = Opacity(m_fElapsed, fHold, fFade);
    Apply(opacity);
    if (opacity <= 0.f) HidePopup(ePopup);
}

void NoticeFade::Apply(float opacity) {
    for (const Piece& p : m_pieces) {
        if (p.image) p.image->color.a = p.alpha * opacity;
        if (p.text) p.text->color.a = p.alpha * opacity;
    }
}
