/*
 * Builds widgets under one canvas, feeds the pointer to the input subsystem in pixels, runs whole
 * application frames, and reads back click counts, sprite names, positions and tween values. Each
 * press or release is followed by at least one frame, where the tests expect the reaction. Hit
 * tests and coordinate conversions are static calls that the tests make without running a frame
 * first. Screen size and time scale are also set through static calls, so the fixture restores the
 * one and the tween test resets the other.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/device.h"
#include "platform/input.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace vt {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Screen size is device state shared by every test: put it back afterwards.
class ScreenGuard {
public:
    // The size is read on construction, so the guard has to exist before anything calls SetSize;
    // one made later would restore the test's size instead.
    ScreenGuard() : w_(Screen::Width()), h_(Screen::Height()) {}
    ~ScreenGuard() { Screen::SetSize(w_, h_); }

private:
    int w_, h_;
};

// gtest builds a new fixture for each test, so the scene, subsystems and canvas do not carry over
// from one test to the next.
class UITest : public ::testing::Test {
protected:
    UITest() {
        // The UI is 1136 units high, so this screen shows 1136 * 720 / 1280 = 639 units across: x
        // runs from -319.5 to 319.5, y from -568 to 568.
        Screen::SetSize(720, 1280);
        app.AddSubsystem<InputSystem>();
        app.AddSubsystem<UISystem>();
        app.AddSubsystem<TweenSystem>();
        canvas = app.GetScene().CreateObject("UI Root");
        canvas->AddComponent<Canvas>();
    }
    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) app.Frame(dt);
    }
    // Puts each widget on an object of its own. The position is local to the parent, and a null
    // parent means the canvas, so only then is `at` a UI position.
    template <typename W>
    W* Add(const std::string& name, glm::vec2 at, glm::vec2 size, SceneObject* parent = nullptr) {
        auto* o = app.GetScene().CreateObject(name, parent ? parent : canvas);
        o->SetLocalPosition({at.x, at.y, 0});
        auto* w = o->AddComponent<W>();
        w->SetSize(size);
        return w;
    }
    // The handler keeps the pointer, not the count: the int must outlive every frame that can
    // still deliver a click.
    UIButton* Button(const std::string& name, glm::vec2 at, int* clicks, SceneObject* parent = nullptr) {
        auto* b = Add<UIButton>(name, at, {100, 100}, parent);
        b->onClick.AddFunction([clicks] { ++*clicks; });
        return b;
    }
    InputSystem& In() { return *app.GetSubsystem<InputSystem>(); }
    // Takes UI units, not pixels. Press and release get a frame each, so the button passes through
    // its pressed state; on return the release frame has already run.
    void Tap(glm::vec2 ui) {
        const glm::vec2 px = UISystem::UIToScreen(ui);
        In().PointerDown(px.x, px.y);
        Frames(1);
        In().PointerUp(px.x, px.y);
        Frames(1);
    }

    // Declared before `app`, so it saves the size before the constructor body changes it, and
    // restores it only after the application is destroyed.
    ScreenGuard screen;
    Application app;
    SceneObject* canvas = nullptr;
};

TEST_F(UITest, HitOrderIsPanelDepthThenWidgetDepthThenTreeOrder) {
    int clicks = 0;
    // The panels have no size of their own, yet their buttons can be hit: here a panel only
    // supplies the depth that is compared first.
    auto* hud = Add<UIPanel>("HUD", {0, 0}, {0, 0});
    auto* popup = Add<UIPanel>("Popup", {0, 0}, {0, 0});
    auto* hudButton = Button("HUD.OnDeep", {0, 0}, &clicks, &hud->Object());
    auto* popupButton = Button("Popup.OnShallow", {0, 0}, &clicks, &popup->Object());
    auto* later = Button("Popup.OnLater", {0, 0}, &clicks, &popup->Object());
    struct Case {
        int hudPanel, popupPanel, hudDepth, popupDepth, laterDepth;
        UIButton* want;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, later},         // all equal: the last in tree order
        {0, 0, 9, 0, 0, hudButton},     // same panel depth: widget depth decides
        {0, 1, 9, 0, 0, later},         // a higher panel beats any widget depth below it
        {0, 1, 9, 5, 0, popupButton},   // inside the panel, depth again
        {2, 1, 0, 5, 5, hudButton},
    };
    // Every row sets all five depths, since the widgets are reused and a value left out would
    // carry over from the row before.
    for (const Case& c : cases) {
        hud->depth = c.hudPanel;
        popup->depth = c.popupPanel;
        hudButton->depth = c.hudDepth;
        popupButton->depth = c.popupDepth;
        later->depth = c.laterDepth;
        EXPECT_EQ(UISystem::HitTest({0, 0}), c.want) << c.hudPanel << c.popupPanel << c.hudDepth << c.popupDepth;
        // The draw list agrees: the hit button is drawn last among the three.
        const auto drawn = UISystem::DrawList();
        // The draw list may hold other widgets too, so the cast keeps only buttons, and the one
        // left after the loop is the last drawn.
        Widget* lastButton = nullptr;
        for (Widget* w : drawn)
            if (dynamic_cast<UIButton*>(w) != nullptr) lastButton = w;
        EXPECT_EQ(lastButton, c.want);
    }
}

TEST_F(UITest, ABlockerSwallowsTouchesAndKeepsThemOnTheUI) {
    int clicks = 0;
    Button("Game.OnButton", {0, 0}, &clicks);
    // Larger than the 639 x 1136 units on show, so it covers the whole screen, and at depth 10 it
    // lies above the button.
    auto* backdrop = Add<UISprite>("Popup.backdrop", {0, 0}, {2000, 2000});
    backdrop->depth = 10;
    backdrop->blocksTouches = true;
    auto* ui = app.GetSubsystem<UISystem>();

    const glm::vec2 px = UISystem::UIToScreen({0, 0});
    In().PointerDown(px.x, px.y);
    Frames(1);
    EXPECT_TRUE(ui->PointerOnUI());
    In().PointerUp(px.x, px.y);
    Frames(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(ui->PointerOnUI());  // still so in the release frame, for whoever reads the release
    Frames(1);
    EXPECT_FALSE(ui->PointerOnUI());

    // An inactive blocker no longer takes touches, so the same spot now reaches the button
    // beneath.
    backdrop->Object().SetActive(false);
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);

    // A press on empty screen is not on the UI.
    In().PointerDown(px.x + 300, px.y);
    Frames(1);
    // 300 pixels are 300 * 1136 / 1280 = 266 units, well past the button's right edge at 50, and
    // the backdrop is inactive.
    EXPECT_FALSE(ui->PointerOnUI());
}

TEST_F(UITest, PositionsAreRelativeToTheCanvas) {
    // The canvas sits somewhere in the world, scaled; the UI does not care.
    canvas->SetPosition({500, -40, 7});
    canvas->SetLocalScale({0.01f, 0.01f, 0.01f});
    int clicks = 0;
    auto* group = app.GetScene().CreateObject("group", canvas);
    group->SetLocalPosition({100, 200, 0});
    group->SetLocalScale({2, 2, 1});
    // The group's scale applies to offset and size alike: 100 + 2 * 50 = 200 across, and 2 * 100 =
    // 200 wide. The canvas's own 0.01 must not enter into either.
    auto* b = Button("Group.OnClick", {50, 0}, &clicks, group);  // UI centre (200, 200), 200 wide
    const glm::vec2 centre = Canvas::UiPosition(b->Object());
    EXPECT_NEAR(centre.x, 200.0f, 1e-2f);
    EXPECT_NEAR(centre.y, 200.0f, 1e-2f);
    EXPECT_NEAR(b->UiSize().x, 200.0f, 1e-2f);
    // The right edge is at 200 + 200 / 2 = 300, so these two points lie five units on either side
    // of it.
    EXPECT_TRUE(b->Contains({295, 200}));
    EXPECT_FALSE(b->Contains({305, 200}));

    const glm::vec2 px = UISystem::WidgetScreenCenter(b->Object());
    In().PointerDown(px.x, px.y);
    Frames(1);
    In().PointerUp(px.x, px.y);
    Frames(1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UITest, RotatedWidgetsHitOnTheirOwnShape) {
    int clicks = 0;
    auto* b = Button("Bar.OnClick", {0, 0}, &clicks);
    b->SetSize({400, 40});
    // Unrotated, the bar reaches 200 units sideways and 20 up or down. A quarter turn swaps the
    // two, so (150, 0) falls outside and (0, 150) inside.
    EXPECT_TRUE(b->Contains({150, 0}));
    b->Object().SetLocalEulerAngles({0, 0, 90});
    EXPECT_FALSE(b->Contains({150, 0}));
    EXPECT_TRUE(b->Contains({0, 150}));
    b->Object().SetLocalScale({0, 0, 1});  // a collapsed widget takes nothing
    EXPECT_FALSE(b->Contains({0, 0}));
}

TEST_F(UITest, ScreenAndUIConvertForEveryScreen) {
    struct Case {
        int w, h;
        glm::vec2 pixel, ui;
    };
    // Height is fixed at 1136 units and width follows the aspect ratio: 1080 x 2340 gives 1136 *
    // 1080 / 2340 = 524.3 units, half of which is 262.15. Pixel y and UI y grow the same way, so
    // pixel row 0 is -568.
    const Case cases[] = {
        {720, 1280, {360, 640}, {0, 0}},
        {720, 1280, {0, 0}, {-319.5f, -568}},
        {720, 1280, {720, 1280}, {319.5f, 568}},
        {1080, 2340, {1080, 2340}, {262.15f, 568}},
        {1536, 2048, {0, 2048}, {-426, 568}},
        {1136, 1136, {568, 0}, {0, -568}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Screen::SetSize(c.w, c.h);
        const glm::vec2 ui = UISystem::ScreenToUI(c.pixel);
        EXPECT_NEAR(ui.x, c.ui.x, 0.01f);
        EXPECT_NEAR(ui.y, c.ui.y, 0.01f);
        const glm::vec2 back = UISystem::UIToScreen(ui);
        EXPECT_NEAR(back.x, c.pixel.x, 0.01f);
        EXPECT_NEAR(back.y, c.pixel.y, 0.01f);
        EXPECT_NEAR(Canvas::UnitsWide(), 1136.0f * c.w / c.h, 0.01f);
    }
    Screen::SetSize(0, 0);  // clamped by the device, and never a division by zero here
    // isfinite rejects NaN as well as infinity, so both 0 / 0 and 1136 / 0 would be caught.
    EXPECT_TRUE(std::isfinite(UISystem::ScreenToUI({10, 10}).x));
    EXPECT_TRUE(std::isfinite(Canvas::UnitsWide()));
}

TEST_F(UITest, UISystemAddedBeforeInputStillSeesThisFramesPointer) {
    Application other;  // the order reversed
    other.AddSubsystem<UISystem>();
    auto& input = other.AddSubsystem<InputSystem>();
    auto* root = other.GetScene().CreateObject("root");
    root->AddComponent<Canvas>();
    auto* o = other.GetScene().CreateObject("OnClick", root);
    auto* b = o->AddComponent<UIButton>();
    int clicks = 0;
    b->onClick.AddFunction([&] { ++clicks; });
    const glm::vec2 px = UISystem::UIToScreen({0, 0});
    input.PointerDown(px.x, px.y);
    other.Frame(kFrame);
    // Checked after a single frame: a UI that read the pointer one frame late would not show the
    // press yet.
    EXPECT_EQ(b->CurrentState(), UIButton::State::Pressed);
    input.PointerUp(px.x, px.y);
    other.Frame(kFrame);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UITest, ButtonLooksFollowHoverPressAndDragOff) {
    int clicks = 0;
    // Sprite and button share one object, which Add cannot do as it creates an object per widget.
    // The button changes the look of the sprite beside it.
    auto* o = app.GetScene().CreateObject("Shop.OnBuy", canvas);
    auto* sprite = o->AddComponent<UISprite>();
    sprite->SetColor({0.2f, 0.4f, 0.6f, 1});
    sprite->SetSize({100, 100});
    auto* b = o->AddComponent<UIButton>();
    b->SetSize({100, 100});
    b->normalSprite = "btn";
    b->hoverSprite = "btn_hover";
    b->pressedSprite = "btn_down";
    b->onClick.AddFunction([&] { ++clicks; });
    auto px = [](glm::vec2 ui) { return UISystem::UIToScreen(ui); };

    // A mouse moving over it hovers; a resting finger does not.
    In().PointerMove(px({0, 0}).x, px({0, 0}).y);
    Frames(1);
    EXPECT_EQ(sprite->SpriteName(), "btn_hover");
    In().PointerMove(px({300, 0}).x, px({300, 0}).y);
    Frames(1);
    EXPECT_EQ(sprite->SpriteName(), "btn");
    EXPECT_EQ(sprite->GetColor(), (Color{0.2f, 0.4f, 0.6f, 1}));  // the normal colour is the sprite's own

    In().PointerDown(px({0, 0}).x, px({0, 0}).y);
    Frames(1);
    EXPECT_EQ(sprite->SpriteName(), "btn_down");
    // Dragging off while held shows the normal look but does not end the press: coming back shows
    // the pressed look again, and releasing inside still clicks.
    In().PointerMove(px({300, 0}).x, px({300, 0}).y);
    Frames(1);
    EXPECT_EQ(sprite->SpriteName(), "btn");
    In().PointerMove(px({10, 0}).x, px({10, 0}).y);
    Frames(1);
    EXPECT_EQ(sprite->SpriteName(), "btn_down");
    In().PointerUp(px({10, 0}).x, px({10, 0}).y);
    Frames(1);
    EXPECT_EQ(clicks, 1);
    // A handler's own sprite change sticks while the finger rests there.
    b->onClick.AddFunction([&] { sprite->SetSpriteName("popup_off"); });
    Tap({0, 0});
    // The extra frames would expose a button that reapplied its own sprite every frame instead of
    // only when its state changes.
    Frames(5);
    EXPECT_EQ(sprite->SpriteName(), "popup_off");
}

TEST_F(UITest, CanceledTouchNeverClicks) {
    int clicks = 0;
    Button("Game.OnButton", {0, 0}, &clicks);
    const glm::vec2 px = UISystem::UIToScreen({0, 0});
    In().PointerDown(px.x, px.y);
    Frames(1);
    In().PointerCancel();
    Frames(1);
    EXPECT_EQ(clicks, 0);
    // A full tap afterwards shows that the cancel left no half-finished press behind that would
    // block the next click.
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UITest, FindWidgetByName) {
    auto* label = Add<UILabel>("CoinManager.CoinText", {0, 0}, {100, 40});
    label->Object().SetActive(false);
    app.GetScene().CreateObject("CoinManager.plain", canvas);
    EXPECT_EQ(UISystem::FindWidget("CoinManager.CoinText"), label);  // hidden ones too
    EXPECT_EQ(UISystem::FindWidget<UILabel>("CoinManager.CoinText"), label);
    // A typed lookup returns null when the name exists but the widget is of another type, so
    // callers must check the result.
    EXPECT_EQ(UISystem::FindWidget<UISprite>("CoinManager.CoinText"), nullptr);
    // The object exists but carries no widget, which counts as not found.
    EXPECT_EQ(UISystem::FindWidget("CoinManager.plain"), nullptr);
    EXPECT_EQ(UISystem::FindWidget("No.SuchWidget"), nullptr);
    EXPECT_EQ(UISystem::FindWidget(""), nullptr);
}

TEST_F(UITest, AnchorsKeepToTheirEdgeAndLeaveTweensAlone) {
    auto* o = app.GetScene().CreateObject("HUD.Top", canvas);
    auto* a = o->AddComponent<UIAnchor>();
    a->side = UIAnchor::Side::TopRight;
    a->offset = {-20, -30};
    Frames(1);
    // Half the width is 1136 * 720 / 1280 / 2 = 319.5, so the object sits at 319.5 - 20 = 299.5.
    // The offset is added as it stands, hence negative values to move inwards from the top right.
    EXPECT_NEAR(o->LocalPosition().x, 1136.0f * 720 / 1280 / 2 - 20, 0.01f);
    EXPECT_NEAR(o->LocalPosition().y, 568.0f - 30, 0.01f);
    // Moved by something else, it stays moved until the screen changes.
    o->SetLocalPosition({0, 0, 0});
    Frames(1);
    EXPECT_EQ(o->LocalPosition().x, 0.0f);
    Screen::SetSize(1280, 1280);
    Frames(1);
    EXPECT_NEAR(o->LocalPosition().x, 568.0f - 20, 0.01f);
}

TEST_F(UITest, TweenerRunsOnGameTimeUnlessToldOtherwise) {
    auto* o = app.GetScene().CreateObject("panel", canvas);
    auto* scaled = o->AddComponent<TweenScale>();
    scaled->from = glm::vec3(0);
    scaled->to = glm::vec3(1);
    scaled->duration = 0.5f;
    auto* p = app.GetScene().CreateObject("fill", canvas);
    auto* sprite = p->AddComponent<UISprite>();
    auto* fill = p->AddComponent<TweenFill>();
    fill->from = 1.0f;
    fill->to = 0.0f;
    fill->duration = 0.5f;
    fill->ignoreTimeScale = true;
    int finished = 0;
    fill->onFinished.AddFunction([&] { ++finished; });
    // Stops game time: the scale tween must stay at its start value, while the fill tween, which
    // ignores the time scale, runs to its end.
    Time::SetTimeScale(0.0f);
    scaled->ResetToBeginning();
    scaled->PlayForward();
    fill->ResetToBeginning();
    fill->PlayForward();
    // 31 frames last 0.517 s, one more than the 0.5 s needs, so rounding in the summed steps
    // cannot leave a tween just short of its end.
    Frames(31);
    EXPECT_EQ(o->LocalScale().x, 0.0f);
    EXPECT_EQ(sprite->FillAmount(), 0.0f);
    EXPECT_EQ(finished, 1);
    // Also leaves the scale at 1 for later tests. The checks above are EXPECTs, which carry on
    // after a failure, so this line is still reached.
    Time::SetTimeScale(1.0f);
    Frames(31);
    EXPECT_EQ(o->LocalScale().x, 1.0f);
    EXPECT_EQ(finished, 1);
}

TEST_F(UITest, PingPongBouncesAndLoopWraps) {
    auto* o = app.GetScene().CreateObject("o", canvas);
    auto* ping = o->AddComponent<TweenPosition>();
    ping->from = {0, 0, 0};
    ping->to = {100, 0, 0};
    // Shorter than the 0.3 s frames below, so the time left over at a turn must carry into the
    // next leg: 0.05 s of 0.25 s is a fifth of the way back, 100 - 20 = 80.
    ping->duration = 0.25f;
    ping->style = UITweener::Style::PingPong;
    auto* q = app.GetScene().CreateObject("q", canvas);
    auto* loop = q->AddComponent<TweenRotation>();
    loop->to = {0, 0, 360};
    loop->duration = 1.0f;
    loop->style = UITweener::Style::Loop;
    ping->PlayForward();
    loop->PlayForward();
    // 0.3 s: bounced at 0.25 s, back to 80; the loop a third of a turn round.
    Frames(1, 0.3f);
    EXPECT_NEAR(o->LocalPosition().x, 80.0f, 0.01f);
    EXPECT_FALSE(ping->Forward());
    Frames(1, 0.3f);  // 0.6 s: back past 0 at 0.5 s and up again to 40
    EXPECT_NEAR(o->LocalPosition().x, 40.0f, 0.01f);
    EXPECT_TRUE(ping->Forward());
    Frames(2, 0.3f);  // 1.2 s: the loop wrapped to 0.2 of a turn
    EXPECT_NEAR(loop->Factor(), 0.2f, 1e-3f);
    EXPECT_TRUE(ping->Playing());
    EXPECT_TRUE(loop->Playing());
}

TEST_F(UITest, BadValuesStayInRange) {
    // NaN fails every ordered comparison, so a clamp written with < and > alone lets it through.
    // It is also unequal to itself, so EXPECT_EQ fails if one leaks out.
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    auto* sprite = Add<UISprite>("s", {0, 0}, {nan, -5});
    EXPECT_EQ(sprite->Size(), glm::vec2(0, 0));
    sprite->SetFillAmount(2.0f);
    EXPECT_EQ(sprite->FillAmount(), 1.0f);
    sprite->SetFillAmount(nan);
    // The fill was already 1 from the clamp above, so this shows that NaN does not get in, not
    // which value replaces it.
    EXPECT_EQ(sprite->FillAmount(), 1.0f);
    sprite->SetAlpha(nan);
    EXPECT_EQ(sprite->Alpha(), 1.0f);
    auto* t = sprite->Object().AddComponent<TweenAlpha>();
    t->duration = nan;
    t->delay = nan;
    t->PlayForward();
    Frames(2);
    EXPECT_EQ(sprite->Alpha(), 1.0f);
    // Called directly, without a frame: a NaN factor must still give a definite alpha, here 0, and
    // not keep the 1 from before.
    t->Sample(nan);
    EXPECT_EQ(sprite->Alpha(), 0.0f);
}

}  // namespace
}  // namespace vt
