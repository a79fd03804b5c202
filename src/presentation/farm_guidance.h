#pragma once
// What the farm shows for each tutorial step: which guide objects are switched
// on or off, and which target the 3D arrow points at.
namespace vt {

enum class Switch { Keep, On, Off };

struct FarmGuidance {
    int arrowTarget = -1;  // index into the farmer's targets; -1 none
    Switch arrowTut = Switch::Keep;
    Switch saladArrow = Switch::Keep;
    Switch tomatoArrow = Switch::Keep;
    Switch barnArrow = Switch::Keep;
    Switch tomatoGroup = Switch::Keep;
    Switch handAtControlButton = Switch::Keep;
    Switch handAtStore = Switch::Keep;
    Switch handAtBarnUpgrade = Switch::Keep;
};

// Within this distance the arrow shrinks to nothing instead of pointing.
inline constexpr float kArrowNearDistance = 3.0f;

constexpr FarmGuidance GuidanceForStep(int step) {
    FarmGuidance g;
    switch (step) {
        case 1:
            g.arrowTarget = 0;
            g.saladArrow = Switch::On;
            return g;
        case 2:
            g.arrowTarget = 0;
            g.handAtControlButton = Switch::On;
            g.saladArrow = Switch::On;
            return g;
        case 3:
            g.arrowTarget = 1;
            g.barnArrow = Switch::On;
            g.saladArrow = Switch::Off;
            g.handAtControlButton = Switch::Off;
            return g;
        case 4:
            g.arrowTarget = 2;
            g.barnArrow = Switch::Off;
            g.saladArrow = Switch::Off;
            g.tomatoGroup = Switch::On;
            g.handAtControlButton = Switch::Off;
            return g;
        case 5:
            g.arrowTarget = 2;
            g.tomatoGroup = Switch::On;
            g.saladArrow = Switch::Off;
            g.handAtControlButton = Switch::On;
            return g;
        case 6:
            g.arrowTarget = 1;
            g.barnArrow = Switch::On;
            g.saladArrow = Switch::Off;
            g.tomatoArrow = Switch::Off;
            g.tomatoGroup = Switch::On;
            g.handAtControlButton = Switch::Off;
            return g;
        default: break;
    }
    if (step == 12) {
        g.handAtStore = Switch::Off;
        g.arrowTarget = 3;
        g.arrowTut = Switch::On;
        g.barnArrow = Switch::On;
        g.handAtBarnUpgrade = Switch::On;
    } else if (step <= 7) {
        g.handAtStore = Switch::On;
        g.barnArrow = Switch::Off;
        g.arrowTut = Switch::Off;
        g.handAtBarnUpgrade = Switch::Off;
    } else {
        g.handAtStore = Switch::Off;
        g.barnArrow = Switch::Off;
        g.arrowTut = Switch::Off;
        g.handAtBarnUpgrade = Switch::Off;
    }
    // Shared by every step from 7 on.
    g.handAtControlButton = Switch::Off;
    g.saladArrow = Switch::Off;
    g.tomatoArrow = Switch::Off;
    g.tomatoGroup = Switch::On;
    return g;
}

}  // namespace vt
