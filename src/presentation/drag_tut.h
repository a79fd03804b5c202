#pragma once
// The looping drag hint: a hand that moves along a path of points.
#include <vector>

#include "platform/engine.h"

namespace vt {

class DragTUT : public Component {
public:
    Ref<SceneObject> handObject;
    Ref<SceneObject> Path;
    std::vector<Ref<SceneObject>> PathList;

    void Start() override;
    void Inspect(Inspector& out) const override { out.Field("points", static_cast<int>(PathList.size())); }
};

}  // namespace vt
