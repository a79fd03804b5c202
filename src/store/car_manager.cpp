/*
 * Moves produce from the barn to the store in timed round trips. DeliveryLoop plans a load from
 * the truck's capacity and the barn, and SetLoad keeps it in the per-crop counters. Until
 * GiaoChoCuaHang runs midway through the trip, the load is only a plan and the barn still counts
 * it. Each round ends by starting the next.
 */
#include "store/car_manager.h"

#include "core/game_manager.h"
#include "core/user_data.h"

namespace vt {

// One mapping serves both reading and writing. A crop type without its own case would share
// MushroomCar.
int& CarManager::CarOf(FieldType crop) {
    switch (crop) {
        case FieldType::Potato: return PotatoCar;
        case FieldType::Tomato: return TomatoCar;
        case FieldType::Salad: return SaladCar;
        case FieldType::Carrot: return CarrotCar;
        case FieldType::Avocado: return AvocadoCar;
        case FieldType::PurpleOnion: return PurpleOnionCar;
        case FieldType::Burdock: return BurdockCar;
        case FieldType::LotusRoot: return LotusRootCar;
        case FieldType::Pumpkin: return PumpkinCar;
        case FieldType::Mushroom: return MushroomCar;
    }
    return MushroomCar;
}

CropAmounts CarManager::Load() const {
    CropAmounts load{};
    auto& self = const_cast<CarManager&>(*this);
    for (FieldType crop : kAllFieldTypes) load[static_cast<int>(crop)] = self.CarOf(crop);
    return load;
}

void CarManager::SetLoad(const CropAmounts& load) {
    for (FieldType crop : kAllFieldTypes) CarOf(crop) = load[static_cast<int>(crop)];
    // NeedMoving is derived from the load here, so change the load through SetLoad to keep the two
    // in step.
    NeedMoving = AnyPositive(load);
}

void CarManager::Start() {
    if (auto* gm = GameManager::InstanceIfAny()) {
        Listen(gm->OnSpeedUp, &CarManager::SpeedUp);
        // Listening covers later changes; this copy picks up a speed-up that is already on.
        isSpeedUp = gm->IsSpeedUp;
    }
    for (const auto& box : BoxList)
        if (box) box->Sample(0.0f);
    Object().SetLocalPosition(centerPos);
    StartSequence(DeliveryLoop());
}

void CarManager::Drive(const glm::vec3& to, float seconds, const EaseCurve& curve) {
    const glm::vec3 from = Object().LocalPosition();
    // A move of almost no length has no heading, so the old one stays. Yaw is measured from +z
    // towards +x: from centerPos to outPos the step is (61, 0, 0), which gives 90 degrees.
    if (glm::length(to - from) > 1e-3f) {
        const float yaw = glm::degrees(std::atan2(to.x - from.x, to.z - from.z));
        Object().SetLocalEulerAngles({0.0f, yaw, 0.0f});
    }
    Tween t = Tweens::LocalMove(Object(), to, seconds);
    if (curve) t.SetEase(curve);
}

void CarManager::GiaoChoCuaHang() {
    CropAmounts barnNow{};
    for (FieldType crop : kAllFieldTypes) barnNow[static_cast<int>(crop)] = UserData::Kho(crop);
    // The barn may have shrunk since loading (a sale to the buyer): only what
    // it still holds moves, so no produce is made up or lost.
    const CropAmounts moved = DeliveryAmounts(Load(), barnNow);
    for (FieldType crop : kStoreCropOrder) {
        const int n = moved[static_cast<int>(crop)];
        if (n <= 0) continue;
        // The same n leaves one stock and enters the other, so the total is unchanged: barn 8,
        // store 2 and n = 5 become 3 and 7.
        UserData::SetKho(crop, barnNow[static_cast<int>(crop)] - n);
        UserData::SetCuaHang(crop, UserData::CuaHang(crop) + n);
    }
    SetLoad(CropAmounts{});
}

Sequence CarManager::DeliveryLoop() {
    CropAmounts barn{};
    for (FieldType crop : kAllFieldTypes) barn[static_cast<int>(crop)] = UserData::Kho(crop);
    // isSpeedUp is read only when loading, so a change during a trip counts from the next load.
    SetLoad(TruckLoad(TruckCaps(UserData::StoreOfFarmLevel(), UserData::GameLevel(), isSpeedUp), barn));
    if (!NeedMoving) {
        // With nothing to carry, the truck waits before looking again; without this wait the
        // restart below would follow at once, over and over.
        co_await Wait(2.5f);
    } else {
        for (const auto& box : BoxList)
            if (box) box->PlayForward();
        co_await Wait(1.5f);
        Drive(outPos, 2.0f, movingOutCurve);
        // The wait outlasts the 2-second drive by half a second, so the truck stands still before
        // the boxes shrink and the stock changes hands.
        co_await Wait(2.5f);
        for (const auto& box : BoxList)
            if (box) box->PlayReverse();
        GiaoChoCuaHang();
        co_await Wait(1.0f);
        Drive(outPos2, 1.0f, movingOutCurve);
        co_await Wait(1.0f);
        // The drive to outPos2 has had its full second, so the jump to the far side happens out of
        // view. A loaded round takes 1.5 + 2.5 + 1 + 1 + 2.5 = 8.5 seconds.
        Object().SetLocalPosition(inPos);
        Drive(centerPos, 2.0f, movingInCurve);
        co_await Wait(2.5f);
    }
    StartSequence(DeliveryLoop());
}

void CarManager::Inspect(Inspector& out) const {
    out.Field("inPos", inPos);
    out.Field("centerPos", centerPos);
    out.Field("outPos", outPos);
    out.Field("outPos2", outPos2);
    out.Field("SaladCar", SaladCar);
    out.Field("TomatoCar", TomatoCar);
    out.Field("CarrotCar", CarrotCar);
    out.Field("PotatoCar", PotatoCar);
    out.Field("AvocadoCar", AvocadoCar);
    out.Field("PurpleOnionCar", PurpleOnionCar);
    out.Field("BurdockCar", BurdockCar);
    out.Field("LotusRootCar", LotusRootCar);
    out.Field("PumpkinCar", PumpkinCar);
    out.Field("MushroomCar", MushroomCar);
    out.Field("NeedMoving", NeedMoving);
    out.Field("isSpeedUp", isSpeedUp);
}

}  // namespace vt
