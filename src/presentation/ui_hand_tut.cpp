#include "presentation/ui_hand_tut.h"

#include "core/user_data.h"

namespace vt {

void UIHandTut::Start() {
    const int step = UserData::TutorialIndex();
    if (step > FirstAtTutIndex && step > SecondAtTutIndex) {
        Object().SetActive(false);
        return;
    }
    if (handSprite) handSprite->SetEnabled(step == FirstAtTutIndex || step == SecondAtTutIndex);
}

}  // namespace vt
