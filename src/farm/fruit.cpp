/*
 * Moves produce objects by tweens. Cooking-bar produce jumps onto the cutting board, while a
 * harvested piece hops off its plant, waits, shrinks away and goes back to its pool. ThuHoach sets
 * isFlight before it starts the sequence, and OnDisable relies on that flag to destroy a piece
 * hidden in mid-flight.
 */
#include "farm/fruit.h"

#include "core/user_data.h"
#include "farm/farm_sound.h"
#include "farm/player.h"
#include "farm/produce_pool.h"
#include "platform/settings_store.h"
#include "platform/tween.h"

namespace vt {

void Fruit::Start() {
    if (!body) body = Object().GetComponent<Rigidbody>();
    // The bar offers only crops whose first field has been bought.
    if (IsFruitOfBar && SettingsStore::Current().GetInt(UserData::FruitUnlockedKey(fruitType), 0) == 0)
        Destroy(&Object());
}

void Fruit::OnDisable() {
    if (isFlight) Destroy(&Object());
}

// Looks the body up itself, so a flight may be launched before Start has found it.
void Fruit::SetIskinamatic() {
    if (!body) body = Object().GetComponent<Rigidbody>();
    if (body) body->SetIsKinematic(true);
}

void Fruit::PickTo(const glm::vec3& to, SceneObject& board) {
    farm::PlaySE("SE_Select_Vege");
    isPickedUp_ = true;
    Object().SetTag("FruitPrepareCut");
    Tweens::Scale(Object(), glm::vec3(1.0f), 0.7f);
    Object().SetParent(&board, true);
    // LocalJump takes board space, so the world target goes through the inverse of the board's
    // matrix.
    const glm::vec3 local = glm::vec3(glm::inverse(board.LocalToWorld()) * glm::vec4(to, 1.0f));
    Tweens::LocalJump(Object(), local, 3.0f, 1, 0.8f);
}

void Fruit::ThuHoach(const glm::vec3& p, FieldType seedType, bool isStaff) {
    isFlight = true;
    SetIskinamatic();
    Object().SetPosition(p + glm::vec3(0.0f, 0.5f, 0.0f));
    const int a = Random::Range(0, 13);
    const int b = Random::Range(0, 13);
    const glm::vec3 to{p.x + 0.5f * a - 3.0f, p.y + 0.5f, p.z + 0.5f * b - 3.0f};
    Tweens::Jump(Object(), to, 2.0f, 2, 1.0f);
    if (!isStaff && Random::Range(0, 100) > 50) farm::PlaySE("buble02");
    StartSequence(SeqThuHoach(seedType, isStaff));
}

Sequence Fruit::SeqThuHoach(FieldType, bool isStaff) {
    // Outlasts the one-second jump by half a second, so the piece lies still before it leaves.
    co_await Wait(1.5f);
    if (!isStaff) {
        // The farmer's position is read once, so the piece heads for where the farmer stood at
        // that moment.
        if (Player* player = Player::InstanceIfAny())
            Tweens::Move(Object(), player->Object().Position() + glm::vec3(0.0f, 1.5f, 0.0f), 0.5f);
    }
    Tweens::Scale(Object(), glm::vec3(0.0f), 0.5f);
    co_await Wait(0.5f);
    // With no pool left to take it, the object is destroyed instead.
    if (ProducePool* from = pool.Get()) {
        from->Give(*this);
    } else {
        Destroy(&Object());
    }
}

void Fruit::Inspect(Inspector& out) const {
    out.Field("fruitType", static_cast<int>(fruitType));
    out.Field("IsFruitOfBar", IsFruitOfBar);
    out.Field("isPickedUp", isPickedUp_);
    out.Field("isFlight", isFlight);
}

}  // namespace vt
