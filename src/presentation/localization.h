#pragma once
// One language at a time: every text the player sees is looked up by key in
// the table of the current language (assets/lang/*.json). The player's choice
// in the settings is saved and wins over the system language.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/event.h"

namespace vt {

enum class Language { Japanese, Chinese, English };

std::string_view LanguageCode(Language language);
std::optional<Language> ParseLanguageCode(std::string_view code);

// What is wrong with the tables: a key one language lacks or has alone, a text
// whose placeholders differ from the Chinese one's, a table that does not load.
std::vector<std::string> CheckLanguageTables();

// The {0}, {1}, ... placeholders of a text, in order of appearance.
std::vector<std::string> Placeholders(std::string_view text);

class Localization {
public:
    // The saved choice ("KEY_LANGUAGE"), else the system language.
    static void UseSavedOrSystem();
    // The player's choice: saved at once and applied to every text on screen.
    static void Choose(Language language);
    static Language Current();
    static bool IsJapanese() { return Current() == Language::Japanese; }
    // The text of the key in the current language; a key the language lacks
    // falls back to the Chinese text, then to the key itself (and is logged).
    static std::string Text(std::string_view key);
    // The text of the key in the given language, with the same fallbacks.
    static std::string TextIn(Language language, std::string_view key);
    // The text for a "not Japanese" choice: the current language's, or the
    // Chinese one while Japanese is shown.
    static std::string OtherText(std::string_view key);
    // Text with {0}, {1}, ... filled in.
    static std::string Format(std::string_view key, const std::vector<std::string>& args);
    // The font the current language needs on labels; empty keeps the label's own.
    static std::string Font();
    // The Japanese font, as the game's scene data names it.
    static void SetJapaneseFont(std::string font);
    // Raised after the language changes, so labels rewrite themselves.
    static Event<Language>& OnLanguageChanged();

private:
    static void Use(std::optional<Language> chosen);
};

}  // namespace vt
