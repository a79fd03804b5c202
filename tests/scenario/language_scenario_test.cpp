// One language at a time: the tables agree with each other, and a player in
// each language walks the title, the settings, the farm and a level-up
// without meeting a text of another language or a text that runs out of its
// box. The settings' language row switches every text at once, and the
// choice outlives a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "farm_scenario.h"
#include "headless/headless_driver.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "presentation/localization.h"
#include "presentation/screen_fit.h"
#include "platform/assets.h"

namespace vt {
namespace {
using nlohmann::json;
using Player = testing::FarmPlayer;

TEST(LanguageTables, AreCompleteAndShareTheirPlaceholders) {
    for (const std::string& problem : CheckLanguageTables()) ADD_FAILURE() << problem;
    EXPECT_EQ(Placeholders("游戏等级.{0}"), (std::vector<std::string>{"{0}"}));
    EXPECT_EQ(Placeholders("{1} of {0}"), (std::vector<std::string>{"{1}", "{0}"}));
    EXPECT_TRUE(Placeholders("LEVEL UP!").empty());
}

char32_t Next(const std::string& s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t c = n == 1 ? b : b & (0x7F >> n);
    for (int k = 1; k < n && i + k < s.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += n;
    return c;
}
bool IsKana(char32_t c) { return c >= 0x3040 && c <= 0x30FF; }
bool IsHan(char32_t c) { return c >= 0x4E00 && c <= 0x9FFF; }
bool IsLatin(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The characters and Latin words each language's table uses.
struct Script {
    std::set<char32_t> characters;
    std::set<std::string> words;
};

void Collect(const std::string& text, Script& into) {
    std::string word;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = Next(text, i);
        if (IsLatin(c)) {
            word += static_cast<char>(c);
            continue;
        }
        if (!word.empty()) into.words.insert(std::exchange(word, {}));
        if (IsKana(c) || IsHan(c)) into.characters.insert(c);
    }
    if (!word.empty()) into.words.insert(word);
}

const std::map<Language, Script>& Scripts() {
    static const std::map<Language, Script> scripts = [] {
        std::map<Language, Script> out;
        for (Language l : {Language::Japanese, Language::Chinese, Language::English}) {
            const json table = json::parse(FindAsset("lang/" + std::string(LanguageCode(l)) + ".json").value_or("{}"));
            for (const auto& [key, value] : table.items()) Collect(value.get<std::string>(), out[l]);
        }
        return out;
    }();
    return scripts;
}

// A text shows another language when it holds kana in Chinese, a character
// of another table that its own table never uses, any kana or Chinese
// character the English table lacks (it has only the language names), or a
// Latin word (two letters or more; "51k" is a coin count) that its own table
// lacks in Japanese or Chinese.
bool ForeignTo(Language language, const std::string& text) {
    Script seen;
    Collect(text, seen);
    const Script& own = Scripts().at(language);
    for (char32_t c : seen.characters) {
        if (language == Language::Chinese && IsKana(c)) return true;
        if (own.characters.count(c)) continue;
        if (language == Language::English) return true;
        for (const auto& [other, script] : Scripts())
            if (other != language && script.characters.count(c)) return true;
    }
    if (language == Language::English) return false;
    for (const std::string& w : seen.words)
        if (w.size() >= 2 && !own.words.count(w)) return true;
    return false;
}

TEST(LanguageDetection, TellsTheTablesApart) {
    EXPECT_TRUE(ForeignTo(Language::Chinese, "LEVEL UP!"));
    EXPECT_TRUE(ForeignTo(Language::Chinese, "スタート"));
    EXPECT_TRUE(ForeignTo(Language::Japanese, "游戏等级.1"));
    EXPECT_TRUE(ForeignTo(Language::English, "等级.3"));
    EXPECT_FALSE(ForeignTo(Language::Chinese, "51.2k"));
    EXPECT_FALSE(ForeignTo(Language::Japanese, "BGM"));
    EXPECT_FALSE(ForeignTo(Language::English, "Lv.3"));
}

struct Case {
    const char* lang;
    Language language;
    int width, height;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.lang << " " << c.width << "x" << c.height; }

// Every text on screen, the world's signs included, in the language; every
// visible label inside the sprite it sits on, or the safe area when it sits
// on none.
void ExpectOneLanguageThatFits(Language language, const std::string& where) {
    const UiRect safe = SafeAreaRect();
    for (Widget* w : UISystem::DrawList()) {
        auto* label = dynamic_cast<UILabel*>(w);
        if (label == nullptr || label->Text().empty()) continue;
        const std::string name = label->Object().Name();
        EXPECT_FALSE(ForeignTo(language, label->Text())) << where << ": " << name << " shows \"" << label->Text() << "\"";
        const UiRect drawn = label->UiBounds();
        const SceneObject* parent = label->Object().Parent();
        const UISprite* box = parent ? parent->GetComponent<UISprite>() : nullptr;
        const UiRect room = box ? box->UiBounds() : safe;
        const float slack = 0.5f;
        EXPECT_TRUE(drawn.min.x >= room.min.x - slack && drawn.max.x <= room.max.x + slack)
            << where << ": " << name << " \"" << label->Text() << "\" is " << drawn.Size().x << " wide in "
            << (box ? parent->Name() : std::string("the safe area")) << " [" << room.min.x << ", " << room.max.x << "]";
    }
    for (TextMesh* mesh : CurrentScene().FindObjectsOfType<TextMesh>()) {
        if (mesh->text.empty()) continue;
        EXPECT_FALSE(ForeignTo(language, mesh->text)) << where << ": " << mesh->Object().Name() << " shows \"" << mesh->text << "\"";
    }
}

class LanguageScenario : public ::testing::TestWithParam<Case> {};

// From an empty save: the title, the settings panel, Play, the farm's head-up
// display, then the store's first stall bought the player's way, which
// raises the game level and opens the level-up pop-up.
TEST_P(LanguageScenario, TitleSettingsFarmAndLevelUpSpeakOneLanguage) {
    const Case c = GetParam();
    GameOptions options;
    options.language = c.lang;
    options.screenWidth = c.width;
    options.screenHeight = c.height;
    headless::HeadlessDriver driver(options);
    Player p(driver);
    p.Step(30);
    ExpectOneLanguageThatFits(c.language, "title");

    ASSERT_TRUE(p.Click("TitleButtonSetting.OnClick"));
    ASSERT_TRUE(p.StepUntil([&] { return p.PopupOpen("TitleManager.settingPanel"); }, 150));
    p.Step(30);
    ExpectOneLanguageThatFits(c.language, "settings");
    ASSERT_TRUE(p.Click("TitleButtonSetting.OnClick#close"));
    p.Step(30);

    p.PressPlay();
    p.Step(30);
    ExpectOneLanguageThatFits(c.language, "farm");

    for (auto [key, value] : {std::pair{"KEY_TutorialIndex", 7}, std::pair{"KEY_SaladKho", 60},
                              std::pair{"KEY_TomatoKho", 60}, std::pair{"KEY_COIN_AMOUNT", 2000}})
        p.Ask({{"op", "store_set"}, {"key", key}, {"int", value}});
    p.Ask({{"op", "reload"}});
    p.PressPlay();
    ASSERT_TRUE(p.ClickThroughAd("GameManager.OnButtonStoreClick"));
    p.Step(10);
    ASSERT_EQ(p.State()["scene"], "Store");
    p.WalkInStoreTo(-62.0, -68.3, 0.4);
    ASSERT_TRUE(p.StepUntil([&] { return p.PopupOpen("LevelUpManager"); }, 300));
    ASSERT_TRUE(p.StepUntil([&] { return p.Ui("LevelUpManager.OnButtonCloseClicked")["visible"] == true; }, 200));
    ExpectOneLanguageThatFits(c.language, "level-up");
}

const Case kCases[] = {
    {"ja", Language::Japanese, 540, 960}, {"zh", Language::Chinese, 540, 960}, {"en", Language::English, 540, 960},
    {"ja", Language::Japanese, 1080, 2340}, {"zh", Language::Chinese, 1080, 2340}, {"en", Language::English, 1080, 2340},
};

INSTANTIATE_TEST_SUITE_P(Languages, LanguageScenario, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.lang) + "_" + std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

std::string LabelText(Player& p, const std::string& name) { return p.Ui(name)["text"].get<std::string>(); }

// A Chinese system, English picked in the settings: every text changes at
// once, the farm's signs too; after quitting, the game comes back in English
// although the system still says Chinese.
TEST(LanguageSwitch, AppliesAtOnceAndOutlivesARestart) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vt-language-" + std::to_string(std::random_device{}()));
    std::filesystem::remove_all(dir);
    GameOptions options;
    options.language = "zh";
    options.dataDir = dir.string();
    {
        headless::HeadlessDriver driver(options);
        Player p(driver);
        p.PressPlay();
        EXPECT_EQ(LabelText(p, "GameManager.gameLevelText"), "游戏等级.1");
        ASSERT_TRUE(p.Click("GameManager.SettingButton"));
        ASSERT_TRUE(p.StepUntil([&] { return p.PopupOpen("TitleManager.settingPanel"); }, 150));
        p.Step(30);
        EXPECT_EQ(p.Ui("TitleButtonLanguage.zh")["sprite"], "btn_get");
        ASSERT_TRUE(p.Click("TitleButtonLanguage.en"));
        EXPECT_EQ(LabelText(p, "TitleManager.settingTitle"), "Settings");
        EXPECT_EQ(LabelText(p, "GameManager.gameLevelText"), "Game Lv.1");
        EXPECT_EQ(p.Ui("TitleButtonLanguage.en")["sprite"], "btn_get");
        EXPECT_EQ(p.Ui("TitleButtonLanguage.zh")["sprite"], "btn_upgrade");
        p.Step(1);
        ExpectOneLanguageThatFits(Language::English, "settings after the switch");
        ASSERT_TRUE(p.Click("TitleButtonSetting.OnClick#close"));
        p.Step(30);
        ExpectOneLanguageThatFits(Language::English, "farm after the switch");
        ASSERT_TRUE(p.Ask({{"op", "app"}, {"event", "quit"}})["ok"].get<bool>());
    }
    {
        headless::HeadlessDriver driver(options);
        Player p(driver);
        p.Step(30);
        EXPECT_EQ(LabelText(p, "TitleButtonPlay.OnClick.caption"), "PLAY");
        ExpectOneLanguageThatFits(Language::English, "title after a restart");
        // And back: Japanese, with the Japanese font.
        ASSERT_TRUE(p.Click("TitleButtonSetting.OnClick"));
        ASSERT_TRUE(p.StepUntil([&] { return p.PopupOpen("TitleManager.settingPanel"); }, 150));
        p.Step(30);
        ASSERT_TRUE(p.Click("TitleButtonLanguage.ja"));
        EXPECT_EQ(LabelText(p, "TitleManager.settingTitle"), "設定");
        auto* title = CurrentScene().Find("TitleManager.settingTitle", true)->GetComponent<UILabel>();
        EXPECT_EQ(title->Font(), "NotoSansCJK-JP");
        ASSERT_TRUE(p.Click("TitleButtonLanguage.zh"));
        EXPECT_EQ(LabelText(p, "TitleManager.settingTitle"), "设置");
        EXPECT_EQ(title->Font(), "");
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vt
