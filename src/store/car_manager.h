#pragma once
// The delivery truck: an endless loop that loads barn stock at the farm,
// drives it to the store and hands it to store stock, leaves the view and
// comes back round. It runs whichever scene is shown.
#include <vector>

#include "platform/engine.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "store/store_rules.h"

namespace vt {

class CarManager : public Component {
public:
    EaseCurve movingOutCurve, movingInCurve;
    std::vector<Ref<TweenScale>> BoxList;
    glm::vec3 inPos{-80.0f, 0.0f, 20.5f};
    glm::vec3 centerPos{-11.0f, 0.0f, 20.5f};
    glm::vec3 outPos{50.0f, 0.0f, 20.5f};
    glm::vec3 outPos2{100.0f, 0.0f, 20.5f};
    int SaladCar = 0, TomatoCar = 0, CarrotCar = 0, PotatoCar = 0, AvocadoCar = 0, PurpleOnionCar = 0,
        BurdockCar = 0, LotusRootCar = 0, PumpkinCar = 0, MushroomCar = 0;
    bool NeedMoving = false;
    bool isSpeedUp = false;

    void Start() override;
    void SpeedUp(bool value) { isSpeedUp = value; }
    // Moves the load from barn stock to store stock.
    void GiaoChoCuaHang();
    CropAmounts Load() const;
    void Inspect(Inspector& out) const override;

private:
    Sequence DeliveryLoop();
    void SetLoad(const CropAmounts& load);
    int& CarOf(FieldType crop);
    void Drive(const glm::vec3& to, float seconds, const EaseCurve& curve);
};

}  // namespace vt
