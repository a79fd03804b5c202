// Pointer routing, hit testing and lookups over the running scene's widgets.
#include <algorithm>
#include <tuple>
#include <vector>

#include "platform/input.h"
#include "platform/ui.h"

namespace vt::engine {
namespace {

struct Entry {
    Widget* widget;
    int panelDepth;
    int depth;
    std::size_t order;
    auto Key() const { return std::tie(panelDepth, depth, order); }
};

float ObjectAlpha(const SceneObject& o) {
    float a = 1.0f;
    for (const auto& c : o.Components())
        if (const auto* w = dynamic_cast<const Widget*>(c.get()); w != nullptr && !w->IsDestroyed()) a *= w->Alpha();
    return a;
}

// Depth first over active objects in tree order, with alpha and the nearest
// panel's depth carried down, so hidden subtrees cost nothing. Only objects
// that hold a widget or have one below them are entered: the UI shares the
// scene with thousands of world objects.
template <typename Fn>
void Walk(const SceneObject& o, float alpha, int panelDepth, std::size_t& order, Fn& visit,
          const std::vector<const SceneObject*>& withWidgets) {
    if (!std::binary_search(withWidgets.begin(), withWidgets.end(), &o) || !o.ActiveSelf() || o.IsDestroyed()) return;
    alpha *= ObjectAlpha(o);
    if (!(alpha > 0.0f)) return;
    for (const auto& c : o.Components())
        if (const auto* p = dynamic_cast<const UIPanel*>(c.get()); p != nullptr && p->IsActiveAndEnabled())
            panelDepth = p->depth;
    for (const auto& c : o.Components())
        if (auto* w = dynamic_cast<Widget*>(c.get()); w != nullptr && w->IsActiveAndEnabled())
            visit(Entry{w, panelDepth, w->depth, order++});
    for (const SceneObject* child : o.Children()) Walk(*child, alpha, panelDepth, order, visit, withWidgets);
}

template <typename Fn>
void WalkScene(Fn visit) {
    if (!Application::HasCurrent()) return;
    // Sorted, so the walk looks objects up by binary search.
    std::vector<const SceneObject*> withWidgets;
    for (const Widget* w : CurrentScene().FindObjectsOfType<Widget>(true))
        for (const SceneObject* o = &w->Object(); o != nullptr; o = o->Parent()) withWidgets.push_back(o);
    if (withWidgets.empty()) return;
    std::sort(withWidgets.begin(), withWidgets.end());
    withWidgets.erase(std::unique(withWidgets.begin(), withWidgets.end()), withWidgets.end());
    std::size_t order = 0;
    for (const auto& o : CurrentScene().Objects())
        if (o->Parent() == nullptr && o->IsAlive()) Walk(*o, 1.0f, 0, order, visit, withWidgets);
}

bool Catches(const Widget& w) {
    if (const auto* b = dynamic_cast<const UIButton*>(&w)) return b->IsEnabled() && b->ColliderEnabled();
    return w.blocksTouches;
}

// The topmost widget that takes touches at the point: a hittable button or a blocker.
const Entry* TopAt(const glm::vec2& p, std::vector<Entry>& scratch) {
    scratch.clear();
    WalkScene([&](const Entry& e) {
        if (Catches(*e.widget) && e.widget->Contains(p)) scratch.push_back(e);
    });
    const auto top = std::max_element(scratch.begin(), scratch.end(),
                                      [](const Entry& a, const Entry& b) { return a.Key() < b.Key(); });
    return top != scratch.end() ? &*top : nullptr;
}

UIButton* ButtonAt(const glm::vec2& p, bool* onUI) {
    std::vector<Entry> scratch;
    const Entry* top = TopAt(p, scratch);
    if (onUI != nullptr) *onUI = top != nullptr;
    if (top == nullptr) return nullptr;
    if (auto* b = dynamic_cast<UIButton*>(top->widget)) return b;
    // A blocker that shares its object with a button stands for that button.
    auto* b = top->widget->Object().GetComponent<UIButton>();
    return b != nullptr && b->Hittable() && b->Contains(p) ? b : nullptr;
}

}  // namespace

UIButton* UISystem::HitTest(const glm::vec2& uiPoint) { return ButtonAt(uiPoint, nullptr); }

std::vector<Widget*> UISystem::DrawList() {
    std::vector<Entry> all;
    WalkScene([&](const Entry& e) { all.push_back(e); });
    std::stable_sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) { return a.Key() < b.Key(); });
    std::vector<Widget*> out;
    out.reserve(all.size());
    for (const Entry& e : all) out.push_back(e.widget);
    return out;
}

Widget* UISystem::FindWidget(std::string_view name) {
    if (!Application::HasCurrent()) return nullptr;
    for (SceneObject* o : CurrentScene().FindAll(name, true))
        if (!o->IsDestroyed())
            if (auto* w = o->GetComponent<Widget>()) return w;
    return nullptr;
}

void UISystem::OnSceneCleared() {
    pressed_ = {};
    hovered_ = {};
    onUI_ = releasing_ = false;
}

void UISystem::BeginFrame() {
    if (!Application::HasCurrent()) return;
    auto* input = Application::Current().GetSubsystem<InputSystem>();
    if (input == nullptr) return;
    input->Poll();  // this frame's pointer, even if we run before the input system
    if (releasing_) onUI_ = releasing_ = false;

    // Hover only follows a pointer that moves without a press (a mouse); a
    // resting finger leaves the buttons alone.
    if (!input->Held() && !input->Down() && !input->Up() && input->Moved()) {
        UIButton* over = ButtonAt(ScreenToUI(input->Position()), nullptr);
        if (hovered_.Get() != over) {
            if (hovered_) hovered_->SetState(UIButton::State::Normal);
            hovered_ = over;
            if (over != nullptr) over->SetState(UIButton::State::Hover);
        }
    }

    if (input->Down()) {
        if (hovered_ && hovered_.Get() != pressed_.Get()) hovered_->SetState(UIButton::State::Normal);
        hovered_ = {};
        bool onUI = false;
        UIButton* hit = ButtonAt(ScreenToUI(input->PressPosition()), &onUI);
        pressed_ = hit;
        onUI_ = onUI;
        if (hit != nullptr) hit->SetState(UIButton::State::Pressed);
    }

    if (pressed_ && input->Held() && !input->Up()) {
        // Dragged off, the button lets go of its pressed look until the finger returns.
        const bool over = ButtonAt(ScreenToUI(input->Position()), nullptr) == pressed_.Get();
        const auto want = over ? UIButton::State::Pressed : UIButton::State::Normal;
        if (pressed_->CurrentState() != want) pressed_->SetState(want);
    }

    if (input->Up()) {
        Ref<UIButton> pressed = pressed_;
        pressed_ = {};
        releasing_ = onUI_;
        if (!pressed) return;
        pressed->SetState(UIButton::State::Normal);
        if (input->Canceled()) return;
        // Looked up again: the press may have changed what lies under the finger.
        if (pressed.Get() == ButtonAt(ScreenToUI(input->ReleasePosition()), nullptr)) pressed->onClick.Invoke();
    }
}

}  // namespace vt::engine
