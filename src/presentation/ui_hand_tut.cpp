/*
 * Chooses at start whether the hand is off for good, shown or hidden, from the step the callback
 * reports.
 */
#include "presentation/ui_hand_tut.h"


namespace vt {

void UIHandTut::Start() {
    const int step = CurrentTutorialIndex ? CurrentTutorialIndex() : 0;
    if (step > FirstAtTutIndex && step > SecondAtTutIndex) {
        Object().SetActive(false);
        return;
    }
    if (handSprite) handSprite->SetEnabled(step == FirstAtTutIndex || step == SecondAtTutIndex);
}

}  // namespace vt
