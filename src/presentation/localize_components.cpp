/*
 * Shows the Japanese or the other version of labels, text meshes and objects. Each component
 * subscribes through FollowLanguage when it wakes or starts and then runs its own Apply, which
 * every later language change runs again. Apply therefore has to give the right result from either
 * language, and what a switch back needs is remembered beforehand.
 */
#include "presentation/localize_components.h"

#include "presentation/localization.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace vt {

void FollowsLanguage::FollowLanguage() {
    if (listening_) return;
    Listen(Localization::OnLanguageChanged(), &FollowsLanguage::Changed);
    listening_ = true;
}

void LocalizeLabel::Awake() {
    FollowLanguage();
    Apply();
}

void LocalizeLabel::Apply() {
    if (!key.empty()) {
        JapanText = Localization::TextIn(Language::Japanese, key);
        EnglishText = Localization::OtherText(key);
    }
    std::string& text = Localization::IsJapanese() ? JapanText : EnglishText;
    for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
        text.replace(at, 2, "\n");
    if (auto* label = Object().GetComponent<UILabel>()) label->SetText(text);
}

void FastLocalizeLabel::Start() {
    // Read before the first Apply, which may replace it with the Japanese font.
    if (auto* label = Object().GetComponent<UILabel>()) ownFont_ = label->Font();
    started_ = true;
    FollowLanguage();
    Apply();
}

void FastLocalizeLabel::Apply() {
    // Until Start has run, the label's own font is unknown and must not be written back.
    if (!started_) return;
    if (!key.empty()) {
        Text_JP = Localization::TextIn(Language::Japanese, key);
        Text_EN = Localization::OtherText(key);
    }
    const bool japanese = Localization::IsJapanese();
    if (auto* label = Object().GetComponent<UILabel>()) {
        label->SetText(japanese ? Text_JP : Text_EN);
        label->SetFont(japanese ? Localization::Font() : ownFont_);
    }
    const float offset = japanese ? offsetY_JP : offsetY_EN;
    glm::vec3 p = Object().LocalPosition();
    // Moves by the difference only, so other movement of the object is kept: with offsets 4 and
    // -2, leaving Japanese moves it by -2 - 4 = -6.
    p.y += offset - movedBy_;
    Object().SetLocalPosition(p);
    movedBy_ = offset;
}

void FastLocalizeTextMesh::Start() {
    auto* mesh = Object().GetComponent<TextMesh>();
    // Saved before Apply can empty the mesh.
    if (mesh) ownText_ = mesh->text;
    FollowLanguage();
    Apply();
}

void FastLocalizeTextMesh::Apply() {
    auto* mesh = Object().GetComponent<TextMesh>();
    if (!key.empty()) {
        ownText_ = Localization::OtherText(key);
        if (jpText)
            if (auto* jp = jpText->GetComponent<TextMesh>()) jp->text = Localization::TextIn(Language::Japanese, key);
    }
    const bool japanese = Localization::IsJapanese();
    // At start, a game in another language leaves the scene as it is.
    if (jpText && (japanese || switched_)) jpText->SetActive(japanese);
    // A key's text has to be written even on the first pass; without a key, the mesh already shows
    // its own text then.
    if (mesh && (japanese || switched_ || !key.empty())) mesh->text = japanese ? std::string() : ownText_;
    switched_ = true;
}

void LocalizeObject::Start() {
    FollowLanguage();
    Apply();
}

void LocalizeObject::Apply() {
    const bool japanese = Localization::IsJapanese();
    if (Popup[0]) Popup[0]->SetActive(japanese);
    if (Popup[1]) Popup[1]->SetActive(!japanese);
}

}  // namespace vt
