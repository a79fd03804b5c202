#pragma once
// Small helpers that build named widgets, so scene code reads as a layout.
#include <algorithm>
#include <cstddef>
#include <string>

#include "platform/ui.h"
#include "presentation/localized_text.h"
#include "presentation/popup_view.h"
#include "presentation/screen_fit.h"

namespace vt {

class UiBuilder {
public:
    explicit UiBuilder(Scene& scene) : scene_(scene) {}

    SceneObject* Canvas(SceneObject* parent, const std::string& name) {
        SceneObject* o = scene_.CreateObject(name, parent);
        o->AddComponent<engine::Canvas>();
        return o;
    }
    SceneObject* Anchor(SceneObject* parent, const std::string& name, UIAnchor::Side side, glm::vec2 offset) {
        SceneObject* o = scene_.CreateObject(name, parent);
        auto* a = o->AddComponent<UIAnchor>();
        a->side = side;
        a->offset = offset;
        a->Apply();
        return o;
    }
    // The pop-up's content, everything but its full-screen backdrop: the part
    // that shrinks and moves to stay inside the safe area.
    SceneObject* PopupBody(SceneObject* popup) {
        SceneObject* body = Place(popup, popup->Name() + ".body", {0, 0});
        body->AddComponent<SafeAreaFit>();
        return body;
    }
    // An empty object: a pivot that groups, moves or scales its children.
    SceneObject* Node(SceneObject* parent, const std::string& name, glm::vec2 at) { return Place(parent, name, at); }
    SceneObject* Panel(SceneObject* parent, const std::string& name, glm::vec2 at, glm::vec2 size, int depth = 0) {
        SceneObject* o = Place(parent, name, at);
        auto* p = o->AddComponent<UIPanel>();
        p->SetSize(size);
        p->depth = depth;
        return o;
    }
    UISprite* Sprite(SceneObject* parent, const std::string& name, const std::string& sprite, glm::vec2 at,
                     glm::vec2 size, int depth = 0) {
        SceneObject* o = Place(parent, name, at);
        auto* s = o->AddComponent<UISprite>();
        s->SetSpriteName(sprite);
        s->SetSize(size);
        s->depth = depth;
        return s;
    }
    UILabel* Label(SceneObject* parent, const std::string& name, const std::string& text, glm::vec2 at,
                   float fontSize, int depth = 1) {
        SceneObject* o = Place(parent, name, at);
        auto* l = o->AddComponent<UILabel>();
        l->SetText(text);
        l->fontSize = fontSize;
        l->SetSize({fontSize * std::max<std::size_t>(1, CharacterCount(text)) * 0.6f, fontSize * 1.2f});
        l->depth = depth;
        return l;
    }
    // A pop-up's full-screen shade, which keeps touches off what is behind it.
    UISprite* Backdrop(SceneObject* popup, int depth) {
        UISprite* backdrop = Sprite(popup, popup->Name() + ".backdrop", "popup_shade", {0, 0}, {2000, 3000}, depth);
        backdrop->blocksTouches = true;
        backdrop->SetColor({0, 0, 0, 0.5f});
        return backdrop;
    }
    // A pop-up's root (shown and hidden, listed as a pop-up) with a backdrop
    // that keeps touches off what is behind, and its body with a frame, where
    // the content goes. Built hidden.
    SceneObject* PopupWithBody(SceneObject* parent, const std::string& name, glm::vec2 size, int depth,
                               SceneObject*& body) {
        SceneObject* popup = Panel(parent, name, {0, 0}, size, depth);
        popup->AddComponent<PopupView>();
        Backdrop(popup, 0);
        body = PopupBody(popup);
        Sprite(body, name + ".frame", "popup_frame", {0, 0}, size, 1);
        popup->SetActive(false);
        return popup;
    }
    // A button: the sprite and the button on one object, an optional caption below it.
    SceneObject* Button(SceneObject* parent, const std::string& name, const std::string& sprite,
                        const std::string& caption, glm::vec2 at, glm::vec2 size, int depth = 2) {
        UISprite* s = Sprite(parent, name, sprite, at, size, depth);
        auto* b = s->Object().AddComponent<UIButton>();
        b->SetSize(size);
        b->depth = depth;
        b->SetAllSprites(sprite);
        // A quarter of the button's height, but never too small to read on a
        // low button, as long as the caption still fits across (a Latin
        // letter is about 0.6 em).
        const float across = size.x * 0.85f / (0.6f * static_cast<float>(std::max<std::size_t>(1, CharacterCount(caption))));
        const float fontSize = std::max(size.y * 0.25f, std::min(28.0f, across));
        if (!caption.empty()) Label(&s->Object(), name + ".caption", caption, {0, 0}, fontSize, depth + 1);
        return &s->Object();
    }
    // The same, with a text from the language tables that follows the player's
    // language; it shrinks rather than run out of its box in a longer language.
    UILabel* Label(SceneObject* parent, const std::string& name, const TextKey& text, glm::vec2 at, float fontSize,
                   int depth = 1, float maxWidth = 0.0f) {
        UILabel* l = Label(parent, name, Localization::Format(text.key, text.args), at, fontSize, depth);
        if (maxWidth > 0.0f) l->SetMaxWidth(maxWidth);
        SetLocalizedText(l, text.key, text.args);
        return l;
    }
    SceneObject* Button(SceneObject* parent, const std::string& name, const std::string& sprite,
                        const TextKey& caption, glm::vec2 at, glm::vec2 size, int depth = 2) {
        SceneObject* b = Button(parent, name, sprite, Localization::Format(caption.key, caption.args), at, size, depth);
        if (SceneObject* c = b->FindDescendant(name + ".caption")) {
            auto* label = c->GetComponent<UILabel>();
            label->SetMaxWidth(size.x * 0.85f);
            SetLocalizedText(label, caption.key, caption.args);
        }
        return b;
    }

private:
    SceneObject* Place(SceneObject* parent, const std::string& name, glm::vec2 at) {
        SceneObject* o = scene_.CreateObject(name, parent);
        o->SetLocalPosition({at.x, at.y, 0.0f});
        return o;
    }
    Scene& scene_;
};

}  // namespace vt
