#pragma once
// A pointing hand shown at two tutorial steps and removed once both are past.
#include <functional>

#include "platform/engine.h"
#include "platform/ui.h"

namespace vt {

class UIHandTut : public Component {
public:
    Ref<UISprite> handSprite;
    int FirstAtTutIndex = 0;
    int SecondAtTutIndex = 0;
    // The tutorial step the player is at, wired by whoever builds the hint to
    // the saved step, so that the hint does not read the save itself.
    std::function<int()> CurrentTutorialIndex;

    void Start() override;
    void Inspect(Inspector& out) const override {
        out.Field("FirstAtTutIndex", FirstAtTutIndex);
        out.Field("SecondAtTutIndex", SecondAtTutIndex);
    }
};

}  // namespace vt
