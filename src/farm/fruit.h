#pragma once
// A produce object: carry-stack items, harvest flights and the cooking bar's
// produce.
#include <functional>

#include "core/field_type.h"
#include "platform/engine.h"
#include "platform/physics.h"

namespace vt {

class ProducePool;

class Fruit : public Component {
public:
    bool IsFruitOfBar = false;
    FieldType fruitType = FieldType::Potato;
    std::function<float(float)> scaleCurve;
    Ref<Rigidbody> body;
    // A harvest flight or an unload piece: the object lives only for its
    // flight, whose last steps stop when the farm is hidden, so hiding it ends
    // the flight for good rather than leaving the produce where it was.
    bool isFlight = false;
    // The pool a harvest flight's object came from, which takes it back when
    // the flight ends.
    Ref<ProducePool> pool;

    bool isPickedUp() const { return isPickedUp_; }
    void SetIsPickedUp(bool v) { isPickedUp_ = v; }

    void Start() override;
    void OnDisable() override;
    // Harvest flight from the plant at `playerPos`.
    void ThuHoach(const glm::vec3& playerPos, FieldType seedType, bool isStaff);
    Sequence SeqThuHoach(FieldType seedType, bool isStaff);
    void SetIskinamatic();
    // Bar produce picked out of the case: flies onto the board at `to` and
    // becomes a piece to cut.
    void PickTo(const glm::vec3& to, SceneObject& board);
    void Inspect(Inspector& out) const override;

private:
    bool isPickedUp_ = false;
};

}  // namespace vt
