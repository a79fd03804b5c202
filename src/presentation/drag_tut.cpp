/*
 * Reads the local positions of the set points once and loops the hand through them, two seconds a
 * round.
 */
#include "presentation/drag_tut.h"

#include "platform/tween.h"

namespace vt {

void DragTUT::Start() {
    if (!handObject) return;
    std::vector<glm::vec3> points;
    points.reserve(PathList.size());
    for (const auto& p : PathList)
        if (p) points.push_back(p->LocalPosition());
    // Without points there is no path, so the hand stays put.
    if (points.empty()) return;
    Tweens::LocalPath(*handObject, std::move(points), 2.0f, PathType::CatmullRom)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Restart);
}

}  // namespace vt
