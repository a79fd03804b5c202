/*
 * Shows the carried crops as a pile of fruit models and moves them row by row into the barn.
 * UpdateStack compares the rows drawn for a crop with the rows its count needs and has LoadStack
 * put the missing ones on top. For unloading, Tick sets the pace, DeStack changes the numbers,
 * DeStackAnim shows pieces flying to the crop's icon, and UpdateStackPosition closes the gaps.
 * These four do not call one another, so the caller has to combine them.
 */
#include "farm/carry_stack.h"

#include "core/game_manager.h"
#include "farm/fruit.h"
#include "platform/tween.h"

namespace vt {

void CarryStack::UpdateStack(FieldType seedType, bool needAnim) {
    if (!IsValidFieldType(seedType)) return;
    int& r = Row(seedType);
    const int needed = farm::RowsFor(Count(seedType));
    // Starts at the rows already drawn, so just the missing ones are added: 2 drawn and 5 needed
    // gives i = 2, 3, 4. A smaller count removes nothing here. Staff rows pop up one after
    // another, row i after i * delayAnim.
    for (int i = r; i < needed; ++i) {
        LoadStack(static_cast<int>(seedType), needAnim, staff_ ? delayAnim * static_cast<float>(i) : 0.0f);
        ++r;
        // Raised after LoadStack, which takes the height of the new row from it.
        ++StackTotalRow;
    }
}

void CarryStack::LoadStack(int seedIdx, bool needAnim, float delay) {
    auto* gm = GameManager::InstanceIfAny();
    if (gm == nullptr || seedIdx < 0 || static_cast<std::size_t>(seedIdx) >= gm->FruitListNoBody.size()) return;
    SceneObject* o = Instantiate(gm->FruitListNoBody[static_cast<std::size_t>(seedIdx)], stackParrent.Get());
    if (o == nullptr) return;
    o->SetActive(true);
    o->SetLocalPosition({0.0f, MaxY + StackSpace * static_cast<float>(StackTotalRow), -0.12f});
    o->SetLocalEulerAngles(glm::vec3(0.0f));
    if (needAnim) {
        o->SetLocalScale(glm::vec3(0.0f));
        Tweens::Scale(*o, glm::vec3(0.2f), 0.3f).SetDelay(delay);
    } else {
        o->SetLocalScale(glm::vec3(0.2f));
    }
    StackList.emplace_back(o->GetComponent<Fruit>());
}

void CarryStack::ResetStack() {
    MaxY = 0.05f;
    StackTotalRow = 0;
    // The carried counts stay, so the next UpdateStack of a crop draws its rows again from the
    // first.
    rows.fill(0);
    for (const auto& item : StackList)
        if (item) Destroy(&item->Object());
    StackList = {};
}

void CarryStack::UpdateStackPosition() {
    // Counts the active items, not the list places, so the pile closes up over items destroyed or
    // switched off.
    int k = 0;
    for (const auto& item : StackList) {
        if (!item || !item->Object().ActiveSelf()) continue;
        SceneObject& o = item->Object();
        if (o.Parent() != stackParrent.Get()) o.SetParent(stackParrent.Get(), false);
        o.SetLocalPosition({0.0f, MaxY + StackSpace * static_cast<float>(k), -0.12f});
        o.SetLocalScale(glm::vec3(0.2f));
        ++k;
    }
}

// Time beyond the 0.3 s is dropped: two calls with 0.2 s return false, then true, and the timer
// restarts at 0, not 0.1.
bool CarryStack::Tick(float dt) {
    destackTiming += dt;
    if (destackTiming <= 0.3f) return false;
    destackTiming = 0.0f;
    return true;
}

// The item just names the crop; its model, StackList and StackTotalRow are left to the caller.
CarryStack::DeStackResult CarryStack::DeStack(Fruit& item, int capacity) {
    const FieldType crop = item.fruitType;
    const auto moved = farm::UnloadRow(Count(crop), UserData::Kho(crop), capacity);
    // A full barn returns before anything is written. Otherwise carried count and stock come from
    // the same result and change together.
    if (!moved.moved) return DeStackResult::BarnFull;
    int& r = Row(crop);
    r = std::max(0, r - 1);
    SetCount(crop, moved.carried);
    UserData::SetKho(crop, moved.stock);
    return DeStackResult::Unloaded;
}

void CarryStack::DeStackAnim(int fruitIdx, const glm::vec3& p) {
    auto* gm = GameManager::InstanceIfAny();
    if (gm == nullptr || fruitIdx < 0) return;
    const auto idx = static_cast<std::size_t>(fruitIdx);
    if (idx >= gm->FruitListNoBody.size()) return;
    glm::vec3 icon = p;
    if (idx < gm->FruitListIcon.size() && gm->FruitListIcon[idx]) icon = gm->FruitListIcon[idx]->Position();
    SceneObject* parent = gm->FarmList.empty() ? nullptr : gm->FarmList[0].Get();
    const int pieces = staff_ ? Random::Range(1, 4) : 4;
    const glm::vec3 start = staff_ ? p : glm::vec3(p.x - 0.5f, p.y + 0.5f, p.z + 0.5f);
    // The wait covers the staggered starts, 0.1 s per piece: with four pieces the last one jumps
    // at 0.3 s, lands at 0.6 s, leaves at 1.0 s and reaches the icon at 1.3 s.
    const float wait = staff_ ? 0.1f * static_cast<float>(pieces) : 0.4f;
    // Pieces leave the pile at the size its items are drawn.
    const float scale = 0.2f * (stackParrent ? stackParrent->LossyScale().x : 1.0f);
    for (int j = 0; j < pieces; ++j) {
        SceneObject* piece = Instantiate(gm->FruitListNoBody[idx], parent);
        if (piece == nullptr) return;
        piece->SetActive(true);
        piece->SetPosition(start);
        piece->SetLocalScale(glm::vec3(scale));
        if (auto* fruit = piece->GetComponent<Fruit>()) fruit->isFlight = true;
        const int r1 = Random::Range(0, 9);
        const int r2 = Random::Range(0, 9);
        // Landing spots lie on a half-unit grid, from p.x - 4 to p.x and from p.z to p.z + 4.
        const glm::vec3 land{p.x + 0.5f * r1 - 4.0f, p.y + 0.5f, p.z + 0.5f * r2};
        Ref<SceneObject> ref(piece);
        Tweens::Jump(*piece, land, 1.0f, 1, 0.3f)
            .SetDelay(0.1f * static_cast<float>(j))
            .OnComplete([ref, icon, wait] {
                // The piece may be gone before its tween ends, so the handle is tested before each
                // use.
                if (!ref) return;
                Tweens::Move(*ref, icon, 0.3f).SetDelay(wait).OnComplete([ref] {
                    if (ref) Destroy(ref.Get());
                });
            });
    }
}

void CarryStack::Inspect(Inspector& out) const {
    out.Field("StackTotalRow", StackTotalRow);
    out.Field("destackIdx", destackIdx);
    out.Field("stackItems", static_cast<int>(StackList.size()));
    static constexpr const char* kRowNames[kFieldTypeCount] = {
        "potatoRow", "tomatoRow", "saladRow", "carrotRow", "avocadoRow",
        "purpleOnionRow", "burdockRow", "lotusRootRow", "pumpkinRow", "mushroomRow"};
    for (int i = 0; i < kFieldTypeCount; ++i) out.Field(kRowNames[i], rows[static_cast<std::size_t>(i)]);
    out.Field("maxText", maxText && maxText->ActiveSelf());
}

}  // namespace vt
