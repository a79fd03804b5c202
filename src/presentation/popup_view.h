#pragma once
// Marks the root of a pop-up, so that tools can list the pop-ups that are open
// (an open pop-up is an active one).
#include "platform/engine.h"

namespace vt {

class PopupView : public Component {};

}  // namespace vt
