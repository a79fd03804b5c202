#pragma once
// Keeps the label or text mesh on its object in the current language: it holds
// the text's key and arguments, and writes the text again whenever the
// player picks another language.
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "presentation/localization.h"

namespace vt {

// A text of the language tables: its key and the values of its placeholders.
struct TextKey {
    std::string key;
    std::vector<std::string> args = {};
};

class LocalizedText : public Component {
public:
    void Set(std::string key, std::vector<std::string> args = {});
    // Leaves the object's text alone from now on (it shows a number, say).
    void Clear() { key_.clear(); }
    const std::string& Key() const { return key_; }
    void OnEnable() override { Apply(); }
    void Inspect(Inspector& out) const override { out.Field("key", key_); }

private:
    void Apply();
    void OnLanguage(Language) { Apply(); }
    std::string key_;
    std::vector<std::string> args_;
    std::string ownFont_;  // the font the object had before any language asked for one
    bool listening_ = false;
};

// Sets the object's text by key, now and after every change of language.
// Null-safe, so callers keep their optional references.
void SetLocalizedText(UILabel* label, std::string key, std::vector<std::string> args = {});
void SetLocalizedText(TextMesh* mesh, std::string key, std::vector<std::string> args = {});
// A text outside the tables (a price, a count): set as it is and kept so.
void SetPlainText(UILabel* label, std::string text);
template <typename T>
void SetLocalizedText(const Ref<T>& ref, std::string key, std::vector<std::string> args = {}) {
    SetLocalizedText(ref.Get(), std::move(key), std::move(args));
}

}  // namespace vt
