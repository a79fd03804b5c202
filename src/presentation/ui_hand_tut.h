#pragma once
// A pointing hand shown at two tutorial steps and removed once both are past.
#include "platform/engine.h"
#include "platform/ui.h"

namespace vt {

class UIHandTut : public Component {
public:
    Ref<UISprite> handSprite;
    int FirstAtTutIndex = 0;
    int SecondAtTutIndex = 0;

    void Start() override;
    void Inspect(Inspector& out) const override {
        out.Field("FirstAtTutIndex", FirstAtTutIndex);
        out.Field("SecondAtTutIndex", SecondAtTutIndex);
    }
};

}  // namespace vt
