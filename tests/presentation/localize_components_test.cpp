// The Japanese-or-other components: their choice at start, by the system
// language or the player's pick, their texts from the tables, and a second
// choice when the player switches.
#include <gtest/gtest.h>

#include "headless/headless_driver.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "presentation/localize_components.h"
#include "param_name.h"

namespace vt {
namespace {

// Runs the language components in a headless game started once for each system language, then
// switches language while it runs. The parameter goes into the game options before the driver is
// built, so the language is settled by the time a test adds its components. Each test checks the
// first choice, calls Localization::Choose and checks again without running a frame, so the
// components have to react within that call. Chinese and English both count as the other side,
// except where a text comes from the tables.
class LocalizeComponents : public ::testing::TestWithParam<const char*> {
protected:
    GameOptions Options() const {
        GameOptions o;
        o.language = GetParam();
        return o;
    }
    // GetParam returns a char pointer, so the std::string makes this compare the text and not the
    // addresses.
    bool Japanese() const { return std::string(GetParam()) == "ja"; }
    SceneObject* Object(const char* name) { return CurrentScene().CreateObject(name); }
    void Frame() { driver.Game().Frame(1.0f / 60.0f); }
    headless::HeadlessDriver driver{Options()};
};

TEST_P(LocalizeComponents, LabelsTakeTheirLanguagesTextWithLineBreaks) {
    SceneObject* o = Object("LocalizeLabel");
    auto* label = o->AddComponent<UILabel>();
    auto* l = o->AddComponent<LocalizeLabel>();
    // The doubled backslash puts a literal backslash and n in the field, which Awake has to turn
    // into a real line break.
    l->JapanText = "一行目\\n二行目";
    l->EnglishText = "one\\ntwo";
    l->Awake();
    EXPECT_EQ(label->Text(), Japanese() ? "一行目\n二行目" : "one\ntwo");
    EXPECT_EQ(Japanese() ? l->JapanText : l->EnglishText, label->Text());  // stored back

    SceneObject* fast = Object("FastLocalizeLabel");
    fast->SetLocalPosition({0, 10, 0});
    auto* fastLabel = fast->AddComponent<UILabel>();
    auto* f = fast->AddComponent<FastLocalizeLabel>();
    f->key = "settings.title";
    f->offsetY_JP = 4;
    f->offsetY_EN = -2;
    Frame();
    // A table text has its own Chinese version, while the two-field label above shows its English
    // text for Chinese too.
    const std::string other = std::string(GetParam()) == "en" ? "Settings" : "设置";
    EXPECT_EQ(fastLabel->Text(), Japanese() ? "設定" : other);
    EXPECT_EQ(fastLabel->Font(), Japanese() ? "NotoSansCJK-JP" : "");
    // The offset is added to the object's own y of 10: 10 + 4 = 14 for Japanese, 10 - 2 = 8
    // otherwise.
    EXPECT_FLOAT_EQ(fast->LocalPosition().y, Japanese() ? 14 : 8);

    // The player picks the other side: text, font and offset follow, once.
    Localization::Choose(Japanese() ? Language::English : Language::Japanese);
    EXPECT_EQ(fastLabel->Text(), Japanese() ? "Settings" : "設定");
    EXPECT_EQ(fastLabel->Font(), Japanese() ? "" : "NotoSansCJK-JP");
    // The new offset replaces the old one. Adding it on top would give 12 in either direction (14
    // - 2 or 8 + 4).
    EXPECT_FLOAT_EQ(fast->LocalPosition().y, Japanese() ? 8 : 14);
    EXPECT_EQ(label->Text(), Japanese() ? "one\ntwo" : "一行目\n二行目");
}

TEST_P(LocalizeComponents, ObjectsShowTheirLanguagesVersion) {
    SceneObject* holder = Object("LocalizeObject");
    SceneObject* jp = Object("jp");
    SceneObject* other = Object("other");
    // The first entry is shown for Japanese, the second for any other language.
    holder->AddComponent<LocalizeObject>()->Popup = {jp, other};

    SceneObject* sign = Object("FastLocalizeTextMesh");
    auto* mesh = sign->AddComponent<TextMesh>();
    mesh->text = "MAX";
    SceneObject* jpSign = Object("jpText");
    jpSign->AddComponent<TextMesh>()->text = "満杯";
    jpSign->SetActive(false);
    sign->AddComponent<FastLocalizeTextMesh>()->jpText = jpSign;
    Frame();
    EXPECT_EQ(jp->ActiveSelf(), Japanese());
    EXPECT_EQ(other->ActiveSelf(), !Japanese());
    EXPECT_EQ(jpSign->ActiveSelf(), Japanese());
    // The sign's own text is emptied while the Japanese object stands in for it, so "MAX" has to
    // be remembered for the switch back below.
    EXPECT_EQ(mesh->text, Japanese() ? "" : "MAX");

    Localization::Choose(Japanese() ? Language::Chinese : Language::Japanese);
    EXPECT_EQ(jp->ActiveSelf(), !Japanese());
    EXPECT_EQ(other->ActiveSelf(), Japanese());
    EXPECT_EQ(jpSign->ActiveSelf(), !Japanese());
    EXPECT_EQ(mesh->text, Japanese() ? "MAX" : "");
}

INSTANTIATE_TEST_SUITE_P(SystemLanguages, LocalizeComponents, ::testing::Values("ja", "zh", "en"),
                         testing::PrintedParamName());

}  // namespace
}  // namespace vt
