/*
 * Drives UI widgets in a whole Application with simulated pointer input and fixed frames, then
 * checks coordinates, hit testing, clicks, button faces, layout and animation. Tests build widgets
 * through the fixture's helpers, feed positions in UI units that are converted to pixels, run
 * frames so the subsystems react, and read the widgets back. Some effects are expected at once,
 * such as a changed sprite on disabling a button, while others, such as anchoring and clicks, are
 * checked after a frame. The screen size and time scale are set through static calls, so a test
 * that changes them affects state outside its own app.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/device.h"
#include "platform/input.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace vt {
namespace {

// Used to turn durations into frame counts: a 0.3 s fade is 18 frames.
constexpr float kFrame = 1.0f / 60.0f;

// Holds a new app for each test, plus helpers that create widgets and act as a finger on the
// screen.
class UiModelTest : public ::testing::Test {
protected:
    UiModelTest() {
        app.AddSubsystem<InputSystem>();
        app.AddSubsystem<UISystem>();
        app.AddSubsystem<TweenSystem>();
        Screen::SetSize(1080, 1920);
    }
    // Screen size is set statically rather than on the app, so a test that tries other shapes must
    // not leave its last one behind.
    ~UiModelTest() override { Screen::SetSize(1080, 1920); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) app.Frame(kFrame);
    }
    InputSystem& In() { return *app.GetSubsystem<InputSystem>(); }
    UISystem& Ui() { return *app.GetSubsystem<UISystem>(); }

    // The position is local to the parent. A widget at (40, 20) under a group scaled by 0.5
    // therefore lands (20, 10) from the group's centre.
    template <typename W>
    W* Widget(const std::string& name, glm::vec2 at, glm::vec2 size, SceneObject* parent = nullptr) {
        auto* o = app.GetScene().CreateObject(name, parent);
        o->SetLocalPosition({at.x, at.y, 0});
        auto* w = o->AddComponent<W>();
        w->SetSize(size);
        return w;
    }
    UIButton* Button(const std::string& name, glm::vec2 at, int* clicks, SceneObject* parent = nullptr) {
        auto* b = Widget<UIButton>(name, at, {200, 200}, parent);
        // The listener keeps the pointer, so the counter must outlive the last click on the
        // button. Passing null gives a button that counts nothing.
        if (clicks) b->onClick.AddFunction([clicks] { ++*clicks; });
        return b;
    }
    // Tests think in UI units with the origin at the screen centre, while the input system takes
    // pixels. The conversion uses the current screen size, so that must be set before a touch is
    // made.
    glm::vec2 Pixel(glm::vec2 ui) { return UISystem::UIToScreen(ui); }
    // These three report the pointer; tests run a frame afterwards before they look at the result.
    void Down(glm::vec2 ui) { In().PointerDown(Pixel(ui).x, Pixel(ui).y); }
    void Move(glm::vec2 ui) { In().PointerMove(Pixel(ui).x, Pixel(ui).y); }
    void Up(glm::vec2 ui) { In().PointerUp(Pixel(ui).x, Pixel(ui).y); }

    Application app;
};

void ExpectVec2(glm::vec2 got, glm::vec2 want, float tol = 1e-2f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
}

TEST_F(UiModelTest, ScreenAndUiCoordinatesAgreeForEveryShape) {
    const glm::ivec2 sizes[] = {{1080, 1920}, {1080, 2340}, {640, 960}, {1536, 2048}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s.x) + "x" + std::to_string(s.y));
        Screen::SetSize(s.x, s.y);
        // The height is fixed at 1136 units and the width follows the aspect ratio: 1080x1920
        // gives 639 units, 1536x2048 gives 852.
        const float w = 1136.0f * s.x / s.y, h = 1136.0f;
        EXPECT_NEAR(Canvas::UnitsWide(), w, 1e-3f);
        ExpectVec2(UISystem::ScreenToUI({s.x / 2.0f, s.y / 2.0f}), {0, 0});
        ExpectVec2(UISystem::ScreenToUI({0, 0}), {-w / 2, -h / 2});
        ExpectVec2(UISystem::ScreenToUI({float(s.x), float(s.y)}), {w / 2, h / 2});
        ExpectVec2(UISystem::ScreenToUI({0, float(s.y)}), {-w / 2, h / 2});  // top left: origin is bottom left
        ExpectVec2(UISystem::UIToScreen({0, h / 2}), {s.x / 2.0f, float(s.y)});
        // Converting to UI units and back must return the same pixel, also for points off the axes
        // and close to an edge.
        for (glm::vec2 p : {glm::vec2(13, 17), glm::vec2(s.x - 1.0f, 3), glm::vec2(s.x * 0.3f, s.y * 0.9f)})
            ExpectVec2(UISystem::UIToScreen(UISystem::ScreenToUI(p)), p);
    }
}

TEST_F(UiModelTest, HitTestPicksTheTopmostHittableButton) {
    auto* panel = Widget<UIPanel>("Test.panel", {0, 0}, {1000, 1000});
    auto* under = Button("Test.OnUnder", {0, 0}, nullptr);
    // Being a child of the panel, this button must also vanish when the panel is hidden or faded.
    // The one below is no child of it and stays hittable.
    auto* top = Button("Test.OnTop", {0, 0}, nullptr, &panel->Object());
    top->SetSize({100, 100});
    top->depth = 5;
    EXPECT_EQ(Ui().HitTest({0, 0}), top);
    EXPECT_EQ(Ui().HitTest({80, 80}), under);  // outside the small one
    // This point is inside the panel, which reaches 500 units each way, but outside both buttons:
    // a plain panel does not count as a hit.
    EXPECT_EQ(Ui().HitTest({300, 0}), nullptr);

    // Depth decides, not creation order.
    under->depth = 9;
    EXPECT_EQ(Ui().HitTest({0, 0}), under);
    under->depth = 0;

    // One way to take the top button out of play, paired with its undo. The undo matters because
    // the cases run in turn on the same two buttons.
    struct Case {
        const char* name;
        std::function<void()> hide, restore;
    };
    const Case cases[] = {
        {"inactive", [&] { top->Object().SetActive(false); }, [&] { top->Object().SetActive(true); }},
        {"component disabled", [&] { top->SetEnabled(false); }, [&] { top->SetEnabled(true); }},
        {"alpha 0", [&] { top->SetAlpha(0); }, [&] { top->SetAlpha(1); }},
        {"parent alpha 0", [&] { panel->SetAlpha(0); }, [&] { panel->SetAlpha(1); }},
        {"collider off", [&] { top->SetColliderEnabled(false); }, [&] { top->SetColliderEnabled(true); }},
        {"disabled", [&] { top->SetIsEnabled(false); }, [&] { top->SetIsEnabled(true); }},
        {"parent inactive", [&] { panel->Object().SetActive(false); }, [&] { panel->Object().SetActive(true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.hide();
        // A button that cannot be hit must let the touch through to the one below, not swallow it.
        EXPECT_EQ(Ui().HitTest({0, 0}), under);
        c.restore();
        EXPECT_EQ(Ui().HitTest({0, 0}), top);
    }
    // Scale counts: the small button grown to cover (80, 80).
    top->Object().SetLocalScale({2, 2, 1});
    EXPECT_EQ(Ui().HitTest({80, 80}), top);
}

TEST_F(UiModelTest, ClickNeedsPressAndReleaseOnTheSameButton) {
    // The buttons are 200 wide, so A covers x from -300 to -100 and B from 100 to 300. The third
    // point lies above both.
    const glm::vec2 a{-200, 0}, b{200, 0}, nowhere{0, 400};
    struct Case {
        const char* name;
        glm::vec2 press, release;
        // Press and release arrive with no frame between them, so the click has to be worked out
        // from both events within one frame.
        bool sameFrame;
        int wantA, wantB;
    };
    const Case cases[] = {
        {"tap A", a, a, false, 1, 0},
        {"tap B", b, b, false, 0, 1},
        {"A then B", a, b, false, 0, 0},
        {"B then A", b, a, false, 0, 0},
        {"A then off", a, nowhere, false, 0, 0},
        {"off then A", nowhere, a, false, 0, 0},
        {"quick tap A", a, a, true, 1, 0},
        {"quick A then B", a, b, true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int clicksA = 0, clicksB = 0;
        auto* ba = Button("Test.OnA", a, &clicksA);
        auto* bb = Button("Test.OnB", b, &clicksB);
        Frames(1);
        Down(c.press);
        if (!c.sameFrame) {
            Frames(1);
            // The middle of the drag is passed on the way. From A to B that is (0, 0), which lies
            // on neither button.
            Move((c.press + c.release) * 0.5f);
            Frames(1);
            Move(c.release);
            Frames(1);
        }
        Up(c.release);
        Frames(1);
        EXPECT_EQ(clicksA, c.wantA);
        EXPECT_EQ(clicksB, c.wantB);
        Frames(30);  // nothing more comes of it
        EXPECT_EQ(clicksA, c.wantA);
        EXPECT_EQ(clicksB, c.wantB);
        EXPECT_FALSE(Ui().PointerOnUI());
        // The next pass puts new buttons in the same places, so the old ones have to go first.
        // They also hold pointers to counters that end with this pass. The frame after the
        // requests lets the destruction take place.
        app.GetScene().Destroy(&ba->Object());
        app.GetScene().Destroy(&bb->Object());
        Frames(1);
    }
}

TEST_F(UiModelTest, ClickIsLostWhenTheButtonStopsTakingTouchesMidPress) {
    int clicks = 0;
    auto* b = Button("Test.OnB", {0, 0}, &clicks);
    Frames(1);
    Down({0, 0});
    Frames(1);
    // The press has been taken by the button, so the pointer counts as being on the UI while it is
    // held.
    EXPECT_TRUE(Ui().PointerOnUI());
    // Disabled between press and release: the release still happens over the button but must not
    // click.
    b->SetIsEnabled(false);
    Frames(1);
    Up({0, 0});
    Frames(1);
    EXPECT_EQ(clicks, 0);

    // Dragging off and back before letting go still clicks.
    b->SetIsEnabled(true);
    Down({0, 0});
    Frames(1);
    // 500 units up is well outside the button, which reaches 100. What matters is where the finger
    // lets go, not where it went in between.
    Move({0, 500});
    Frames(1);
    Move({10, 10});
    Frames(1);
    Up({10, 10});
    Frames(1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiModelTest, ButtonStateSpritesGoToTheSpriteOnTheSameObject) {
    auto* sprite = Widget<UISprite>("Test.OnPlay", {0, 0}, {200, 200});
    // The button sits on the sprite's own object, and from there it changes the sprite's name and
    // colour as its state changes.
    auto* button = sprite->Object().AddComponent<UIButton>();
    button->SetSize({200, 200});
    button->pressedSprite = "btn_play_down";
    button->disabledSprite = "btn_play_off";
    // The normal face reaches the sprite at once, before a frame has run.
    button->SetNormalSprite("btn_play");
    EXPECT_EQ(sprite->SpriteName(), "btn_play");
    EXPECT_EQ(sprite->GetColor(), button->defaultColor);

    Frames(1);
    Down({0, 0});
    Frames(1);
    EXPECT_EQ(button->CurrentState(), UIButton::State::Pressed);
    EXPECT_EQ(sprite->SpriteName(), "btn_play_down");
    EXPECT_EQ(sprite->GetColor(), button->pressedColor);
    Up({0, 0});
    Frames(1);
    EXPECT_EQ(sprite->SpriteName(), "btn_play");

    // Unlike the press above, this is checked with no frame in between, so the state change must
    // be applied inside the call.
    button->SetIsEnabled(false);
    EXPECT_EQ(sprite->SpriteName(), "btn_play_off");
    EXPECT_EQ(sprite->GetColor(), button->disabledColor);
    button->SetNormalSprite("btn_play2");  // a new face does not wake it up
    EXPECT_EQ(sprite->SpriteName(), "btn_play_off");
    button->SetIsEnabled(true);
    // The face set while the button was disabled has been remembered and appears now.
    EXPECT_EQ(sprite->SpriteName(), "btn_play2");
    EXPECT_EQ(sprite->GetColor(), button->defaultColor);

    // Without a disabled sprite a disabled button keeps its normal face.
    button->disabledSprite.clear();
    button->SetIsEnabled(false);
    EXPECT_EQ(sprite->SpriteName(), "btn_play2");
}

TEST_F(UiModelTest, AnchorFollowsTheScreen) {
    struct Case {
        UIAnchor::Side side;
        glm::vec2 unit;  // which edge, in half-screens
    };
    const Case cases[] = {
        {UIAnchor::Side::Center, {0, 0}},     {UIAnchor::Side::Top, {0, 1}},
        {UIAnchor::Side::Bottom, {0, -1}},    {UIAnchor::Side::Left, {-1, 0}},
        {UIAnchor::Side::Right, {1, 0}},      {UIAnchor::Side::TopLeft, {-1, 1}},
        {UIAnchor::Side::TopRight, {1, 1}},   {UIAnchor::Side::BottomLeft, {-1, -1}},
        {UIAnchor::Side::BottomRight, {1, -1}},
    };
    std::vector<UIAnchor*> anchors;
    for (const auto& c : cases) {
        auto* o = app.GetScene().CreateObject("anchored");
        // The depth of 7 must survive anchoring, which may move x and y but not z.
        o->SetLocalPosition({0, 0, 7});
        auto* a = o->AddComponent<UIAnchor>();
        a->side = c.side;
        a->offset = {-30, 20};
        anchors.push_back(a);
    }
    for (const glm::ivec2 s : {glm::ivec2(1080, 1920), glm::ivec2(1536, 2048), glm::ivec2(1080, 2340)}) {
        SCOPED_TRACE(std::to_string(s.x) + "x" + std::to_string(s.y));
        Screen::SetSize(s.x, s.y);
        Frames(1);
        // Half of the fixed 1136 units high, and half of a width that varies with the screen.
        const glm::vec2 half{Canvas::UnitsWide() / 2, 568.0f};
        // Anchors were added in the order of the cases, so the same index fits both lists.
        for (std::size_t i = 0; i < anchors.size(); ++i) {
            const glm::vec3 p = anchors[i]->Object().Position();
            // For TopRight on 1080x1920 the corner is (319.5, 568), and with the offset the object
            // sits at (289.5, 588).
            ExpectVec2({p.x, p.y}, cases[i].unit * half + glm::vec2(-30, 20));
            EXPECT_FLOAT_EQ(p.z, 7.0f);
        }
    }
}

TEST_F(UiModelTest, BoundsFollowScaleRotationAndDrawnText) {
    auto* group = app.GetScene().CreateObject("group");
    group->SetLocalPosition({100, -50, 0});
    group->SetLocalScale({0.5f, 0.5f, 1});
    auto* sprite = Widget<UISprite>("sprite", {40, 20}, {200, 100}, group);
    const UiRect s = sprite->UiBounds();
    // The group's scale halves both offset and size, so the centre is (120, -40) and the sprite
    // covers 100 by 50: from (70, -65) to (170, -15).
    ExpectVec2(s.min, {100 + 20 - 50, -50 + 10 - 25});
    ExpectVec2(s.max, {100 + 20 + 50, -50 + 10 + 25});
    sprite->Object().SetLocalEulerAngles({0, 0, 90});
    ExpectVec2(sprite->UiBounds().Size(), {50, 100});  // turned a quarter

    // A label covers its text, not the box it was given: Latin letters run
    // 0.6 em, CJK ones a full em, each line 1.2 em.
    struct Case {
        const char* text;
        UILabel::Alignment alignment;
        float left, width, height;  // at font size 50, in a 300-wide box
    };
    const Case cases[] = {
        {"OK", UILabel::Alignment::Center, -30, 60, 60},
        {"设置", UILabel::Alignment::Center, -50, 100, 60},
        {"等级.1", UILabel::Alignment::Left, -150, 160, 60},
        {"MAX", UILabel::Alignment::Right, 150 - 90, 90, 60},
        {"两行\nAB", UILabel::Alignment::Center, -50, 100, 120},
        {"", UILabel::Alignment::Center, 0, 0, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto* label = Widget<UILabel>("label", {0, 0}, {300, 40});
        label->fontSize = 50;
        label->alignment = c.alignment;
        label->SetText(c.text);
        const UiRect r = label->UiBounds();
        EXPECT_NEAR(r.min.x, c.left, 1e-3f);
        ExpectVec2(r.Size(), {c.width, c.height});
        EXPECT_NEAR(r.Center().y, 0.0f, 1e-3f);
    }
}

TEST_F(UiModelTest, LabelWithAMaximumWidthShrinksLongTextsOnly) {
    auto* label = Widget<UILabel>("headline", {0, 0}, {500, 60});
    label->fontSize = 50;
    label->SetMaxWidth(300);
    label->SetText("LEVEL UP!");  // 9 x 0.6 x 50 = 270: fits
    EXPECT_FLOAT_EQ(label->fontSize, 50.0f);
    label->SetText("YOU HAVE UNLOCKED MAX LEVEL");
    // 27 characters at 30 units would be 810 wide, so the font has to drop to about 18.5 to fit
    // 300. The label's own width of 500 plays no part.
    EXPECT_NEAR(label->TextExtent().x, 300.0f, 1e-2f);
    EXPECT_LT(label->fontSize, 50.0f);
    label->SetText("GET");  // back to its full size
    EXPECT_FLOAT_EQ(label->fontSize, 50.0f);
}

TEST_F(UiModelTest, GridLaysOutVisibleChildren) {
    auto* grid = Widget<UIGrid>("Test.grid", {0, 0}, {400, 400});
    grid->cellWidth = 100;
    grid->cellHeight = 50;
    grid->maxPerLine = 2;
    std::vector<SceneObject*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(app.GetScene().CreateObject("cell" + std::to_string(i), &grid->Object()));
    // A hidden child takes no slot and keeps its position, so the odd coordinates must come
    // through the layout untouched.
    cells[1]->SetActive(false);
    cells[1]->SetLocalPosition({999, 999, 0});
    Frames(1);  // lays out on start
    auto at = [&](int i) { return glm::vec2(cells[i]->LocalPosition().x, cells[i]->LocalPosition().y); };
    // Four shown in two rows of two, centred on the grid.
    ExpectVec2(at(0), {-50, 25});
    ExpectVec2(at(2), {50, 25});
    ExpectVec2(at(3), {-50, -25});
    ExpectVec2(at(4), {50, -25});
    ExpectVec2(at(1), {999, 999});

    // One more hidden: the last row holds one cell, centred on its own.
    cells[4]->SetActive(false);
    // The start-up layout has already run, so the change is applied by an explicit call.
    grid->Reposition();
    ExpectVec2(at(0), {-50, 25});
    ExpectVec2(at(2), {50, 25});
    ExpectVec2(at(3), {0, -25});

    // A single row from the left.
    grid->maxPerLine = 0;
    grid->centered = false;
    grid->Reposition();
    ExpectVec2(at(0), {0, 0});
    ExpectVec2(at(2), {100, 0});
    ExpectVec2(at(3), {200, 0});
}

TEST_F(UiModelTest, TweenerPlaysForwardReverseAndResets) {
    auto* sprite = Widget<UISprite>("Test.bar", {0, 0}, {100, 20});
    auto& o = sprite->Object();
    auto* pos = o.AddComponent<TweenPosition>();
    pos->from = {0, 0, 0};
    pos->to = {100, 50, 0};
    auto* scale = o.AddComponent<TweenScale>();
    scale->from = glm::vec3(1);
    scale->to = glm::vec3(2);
    auto* alpha = o.AddComponent<TweenAlpha>();
    alpha->from = 0.2f;
    alpha->to = 0.8f;
    auto* fill = o.AddComponent<TweenFill>();
    fill->from = 0;
    fill->to = 0.5f;
    // Four tweeners share one object but drive different properties, so they can run together and
    // be checked as a set.
    std::vector<UITweener*> all{pos, scale, alpha, fill};
    int finished = 0;
    for (auto* t : all) {
        t->duration = 0.3f;
        t->onFinished.AddFunction([&finished] { ++finished; });
    }
    // Checks all four properties at fraction f of the way. At f = 1 the position is (100, 50), the
    // scale 2, the alpha 0.8 and the fill 0.5.
    auto expectAt = [&](float f) {
        const glm::vec3 p = o.LocalPosition();
        EXPECT_NEAR(p.x, 100 * f, 1e-3f);
        EXPECT_NEAR(p.y, 50 * f, 1e-3f);
        EXPECT_NEAR(o.LocalScale().x, 1 + f, 1e-3f);
        EXPECT_NEAR(sprite->Alpha(), 0.2f + 0.6f * f, 1e-3f);
        EXPECT_NEAR(sprite->FillAmount(), 0.5f * f, 1e-3f);
    };

    for (auto* t : all) t->PlayForward();
    Frames(60);
    expectAt(1);
    EXPECT_EQ(finished, 4);
    for (auto* t : all) EXPECT_FALSE(t->Playing());

    for (auto* t : all) t->PlayReverse();
    Frames(5);
    // Five of 18 frames back, the count must still be the four from the forward run.
    EXPECT_EQ(finished, 4);
    Frames(60);
    expectAt(0);
    EXPECT_EQ(finished, 8);

    // Reset goes to the start of the way it last played.
    for (auto* t : all) t->ResetToBeginning();
    // The last run was in reverse, so its beginning is the far end, the "to" values.
    expectAt(1);
    for (auto* t : all) t->PlayForward();
    // Play comes first and sets the direction, so this reset goes to the "from" side. It must not
    // stop the run either: the frames below carry it to the end.
    for (auto* t : all) t->ResetToBeginning();
    expectAt(0);
    Frames(60);
    expectAt(1);
    // Three full runs of four tweeners; the resets add nothing.
    EXPECT_EQ(finished, 12);
}

TEST_F(UiModelTest, TweenerStylesAndDelay) {
    auto* o = app.GetScene().CreateObject("o");
    auto* loop = o->AddComponent<TweenPosition>();
    loop->to = {10, 0, 0};
    loop->style = UITweener::Style::PingPong;
    loop->duration = 0.1f;
    int finished = 0;
    loop->onFinished.AddFunction([&] { ++finished; });
    loop->PlayForward();
    // 5 s make about 50 legs of 0.1 s.
    Frames(300);
    EXPECT_EQ(finished, 0);  // ping-pong never ends
    EXPECT_TRUE(loop->Playing());

    auto* late = app.GetScene().CreateObject("p")->AddComponent<TweenPosition>();
    late->to = {10, 0, 0};
    late->delay = 0.5f;
    late->duration = 0.2f;
    // With the time scale at zero below, this tweener can only advance on unscaled time, and its
    // delay has to do so as well.
    late->ignoreTimeScale = true;
    late->onFinished.AddFunction([&] { ++finished; });
    Time::SetTimeScale(0.0f);
    late->PlayForward();
    // 0.4 s, still inside the 0.5 s delay. The 30 frames that follow reach 0.9 s, beyond the 0.7 s
    // that delay and movement take together.
    Frames(24);
    EXPECT_FLOAT_EQ(late->Object().LocalPosition().x, 0.0f);
    Frames(30);
    // The counter is shared with the ping-pong tweener, so exactly one also shows that the other
    // has still not finished.
    EXPECT_EQ(finished, 1);
    EXPECT_FLOAT_EQ(late->Object().LocalPosition().x, 10.0f);
    Time::SetTimeScale(1.0f);
}

TEST_F(UiModelTest, FadeToHidesAndShows) {
    int clicks = 0;
    auto* b = Button("Test.OnFade", {0, 0}, &clicks);
    int done = 0;
    b->FadeTo(0.0f, 0.3f).OnComplete([&] { ++done; });
    Frames(5);
    EXPECT_GT(b->Alpha(), 0.0f);
    EXPECT_LT(b->Alpha(), 1.0f);
    Frames(30);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(b->Alpha(), 0.0f);
    EXPECT_FALSE(b->Visible());
    // Fully faded, the button no longer takes touches although it is still active in the scene.
    EXPECT_EQ(Ui().HitTest({0, 0}), nullptr);
    b->FadeTo(1.0f, 0.3f);
    Frames(30);
    EXPECT_FLOAT_EQ(b->Alpha(), 1.0f);
    EXPECT_TRUE(b->Visible());
    // Fading a widget that is destroyed on the way is harmless.
    b->FadeTo(0.0f, 0.3f).OnComplete([&] { ++done; });
    Frames(3);
    app.GetScene().Destroy(&b->Object());
    Frames(30);
    EXPECT_EQ(done, 1);
}

// Needs no app, so it is a plain test without the fixture. Counting bytes would give other
// results: in UTF-8 the tomato takes four bytes and each kana three, yet each counts as one.
TEST(UiModelText, CharacterCountCountsCodePoints) {
    const std::pair<std::string, std::size_t> cases[] = {
        {"", 0},
        {"+100k", 5},
        {"游戏等级.最大", 7},
        {"Lv.12", 5},
        {"¥980", 4},
        {"🍅x2", 3},
        {"トマト", 3},
    };
    for (const auto& [text, count] : cases) EXPECT_EQ(CharacterCount(text), count) << text;
}

}  // namespace
}  // namespace vt
