/*
 * Binds a label or text mesh to a key and its arguments. The free functions find or add the
 * component on the widget's object; Set stores the key and Apply writes font and text, again on
 * enabling and on each language change.
 */
#include "presentation/localized_text.h"

namespace vt {

void LocalizedText::Set(std::string key, std::vector<std::string> args) {
    // Only the first Set reads the font, before Apply can change it, and subscribes once.
    if (!listening_) {
        if (auto* label = Object().GetComponent<UILabel>()) ownFont_ = label->Font();
        if (auto* mesh = Object().GetComponent<TextMesh>()) ownFont_ = mesh->font;
        Listen(Localization::OnLanguageChanged(), &LocalizedText::OnLanguage);
        listening_ = true;
    }
    key_ = std::move(key);
    args_ = std::move(args);
    Apply();
}

void LocalizedText::Apply() {
    // No key is set before the first Set and after Clear, and OnEnable may run in either state.
    if (key_.empty()) return;
    const std::string text = Localization::Format(key_, args_);
    const std::string wanted = Localization::Font();
    const std::string& font = wanted.empty() ? ownFont_ : wanted;
    if (auto* label = Object().GetComponent<UILabel>()) {
        label->SetFont(font);
        label->SetText(text);
    }
    if (auto* mesh = Object().GetComponent<TextMesh>()) {
        mesh->font = font;
        mesh->text = text;
    }
}

namespace {
LocalizedText& On(SceneObject& o) {
    if (auto* existing = o.GetComponent<LocalizedText>()) return *existing;
    return *o.AddComponent<LocalizedText>();
}
}  // namespace

void SetLocalizedText(UILabel* label, std::string key, std::vector<std::string> args) {
    if (label) On(label->Object()).Set(std::move(key), std::move(args));
}

void SetPlainText(UILabel* label, std::string text) {
    if (label == nullptr) return;
    // Without this, the next language change would overwrite the plain text.
    if (auto* localized = label->Object().GetComponent<LocalizedText>()) localized->Clear();
    label->SetText(std::move(text));
}

void SetLocalizedText(TextMesh* mesh, std::string key, std::vector<std::string> args) {
    if (mesh) On(mesh->Object()).Set(std::move(key), std::move(args));
}

}  // namespace vt
