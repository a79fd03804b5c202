/*
 * Turns text keys into strings of the current language and announces when that language changes.
 * The JSON tables are read on first use and kept, while the chosen language, the change event and
 * the Japanese font share one state object. Both the saved choice and a new one pass through Use,
 * which compares the language in effect before and after and raises the event only if it differs.
 * Text, OtherText and Format all end in TextIn, where the fallbacks live.
 */
#include "presentation/localization.h"

#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/device.h"
#include "platform/log.h"
#include "platform/settings_store.h"
#include "platform/assets.h"

namespace vt {
namespace {

constexpr const char* kLanguageKey = "KEY_LANGUAGE";
constexpr Language kLanguages[] = {Language::Japanese, Language::Chinese, Language::English};

using Table = std::map<std::string, std::string, std::less<>>;

struct LoadedTable {
    Table texts;
    std::string error;  // empty when the table loaded
};

LoadedTable LoadTable(Language language) {
    const std::string path = "lang/" + std::string(LanguageCode(language)) + ".json";
    LoadedTable out;
    const auto text = FindAsset(path);
    if (!text) {
        out.error = path + " is missing";
        return out;
    }
    // With exceptions turned off, malformed JSON gives a discarded value; that is no object
    // either, so the check below reports both cases.
    const nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object()) {
        out.error = path + " is not a JSON object";
        return out;
    }
    for (const auto& [key, value] : j.items()) {
        // An entry that is not a string is left out and the rest still loads. The error holds one
        // message, so the last such entry is the one reported.
        if (value.is_string())
            out.texts.emplace(key, value.get<std::string>());
        else
            out.error = path + ": \"" + key + "\" is not a text";
    }
    return out;
}

// The three tables, loaded once; they are compiled in and never change.
const LoadedTable& TableOf(Language language) {
    // The order must match the Language enum, whose value is the index: Japanese 0, Chinese 1,
    // English 2. The static loads all three on the first call.
    static const LoadedTable tables[] = {LoadTable(Language::Japanese), LoadTable(Language::Chinese),
                                         LoadTable(Language::English)};
    return tables[static_cast<int>(language)];
}

Language FromSystem() {
    switch (Device::Language()) {
        case SystemLanguage::Japanese: return Language::Japanese;
        case SystemLanguage::ChineseSimplified: return Language::Chinese;
        case SystemLanguage::English: return Language::English;
    }
    // Any other system language gets Chinese.
    return Language::Chinese;
}

struct State {
    std::optional<Language> chosen;  // the player's choice; none follows the system
    Event<Language> changed;
    std::string japaneseFont = "NotoSansCJK-JP";
};

State& LangState() {
    static State state;
    return state;
}

}  // namespace

std::string_view LanguageCode(Language language) {
    switch (language) {
        case Language::Japanese: return "ja";
        case Language::Chinese: return "zh";
        case Language::English: return "en";
    }
    return "zh";
}

std::optional<Language> ParseLanguageCode(std::string_view code) {
    for (Language l : kLanguages)
        if (LanguageCode(l) == code) return l;
    return std::nullopt;
}

std::vector<std::string> Placeholders(std::string_view text) {
    std::vector<std::string> out;
    // The search resumes one past each opening brace, and what stands between the braces is not
    // checked: "{0} of {1}" gives "{0}" and "{1}". An opening brace that is never closed ends the
    // scan.
    for (std::size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
        const std::size_t close = text.find('}', open);
        if (close == std::string_view::npos) break;
        out.emplace_back(text.substr(open, close - open + 1));
    }
    return out;
}

std::vector<std::string> CheckLanguageTables() {
    std::vector<std::string> problems;
    // The union of all tables' keys, so a key that only one language has is reported as missing
    // from the others.
    std::set<std::string> keys;
    for (Language l : kLanguages) {
        const LoadedTable& t = TableOf(l);
        if (!t.error.empty()) problems.push_back(t.error);
        for (const auto& [key, text] : t.texts) keys.insert(key);
    }
    const Table& chinese = TableOf(Language::Chinese).texts;
    for (const std::string& key : keys) {
        // A key without a Chinese text has nothing to compare placeholders with; it is reported as
        // missing from Chinese instead. Where both exist, the lists must match in order too.
        const auto reference = chinese.find(key);
        for (Language l : kLanguages) {
            const Table& t = TableOf(l).texts;
            const auto it = t.find(key);
            const std::string where = std::string(LanguageCode(l)) + " \"" + key + "\"";
            if (it == t.end()) {
                problems.push_back(where + " is missing");
            } else if (it->second.empty()) {
                problems.push_back(where + " is empty");
            } else if (reference != chinese.end() && Placeholders(it->second) != Placeholders(reference->second)) {
                problems.push_back(where + " has other placeholders than the Chinese text");
            }
        }
    }
    return problems;
}

void Localization::UseSavedOrSystem() {
    const std::string saved = SettingsStore::Current().GetString(kLanguageKey);
    // A saved code that matches no language gives no choice, so the system language applies.
    Use(ParseLanguageCode(saved));
}

void Localization::Choose(Language language) {
    SettingsStore::Current().SetString(kLanguageKey, std::string(LanguageCode(language)));
    Use(language);
}

void Localization::Use(std::optional<Language> chosen) {
    // Compares the language in effect, not the stored choice: picking Japanese on a Japanese
    // system stores the choice but raises nothing.
    const Language was = Current();
    LangState().chosen = chosen;
    if (Current() != was) LangState().changed.Invoke(Current());
}

Language Localization::Current() { return LangState().chosen.value_or(FromSystem()); }

std::string Localization::Text(std::string_view key) { return TextIn(Current(), key); }

std::string Localization::OtherText(std::string_view key) {
    return TextIn(Current() == Language::Japanese ? Language::Chinese : Current(), key);
}

std::string Localization::TextIn(Language language, std::string_view key) {
    const Table& table = TableOf(language).texts;
    if (const auto it = table.find(key); it != table.end()) return it->second;
    Log::Warn("no " + std::string(LanguageCode(language)) + " text for \"" + std::string(key) + "\"");
    const Table& chinese = TableOf(Language::Chinese).texts;
    if (const auto it = chinese.find(key); it != chinese.end()) return it->second;
    return std::string(key);
}

std::string Localization::Format(std::string_view key, const std::vector<std::string>& args) {
    std::string text = Text(key);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        // Continues after the inserted argument, so an argument that contains its own mark is not
        // expanded again, which would never end. A mark without an argument stays in the text.
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + args[i].size()))
            text.replace(at, mark.size(), args[i]);
    }
    return text;
}

std::string Localization::Font() {
    if (Current() != Language::Japanese) return {};
    return LangState().japaneseFont;
}

void Localization::SetJapaneseFont(std::string font) { LangState().japaneseFont = std::move(font); }

Event<Language>& Localization::OnLanguageChanged() { return LangState().changed; }

}  // namespace vt
