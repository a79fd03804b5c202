#pragma once
// A carrier's guide arrow: its scrolling and the edge-of-screen marker that
// goes with it.
#include <string>

#include "platform/render.h"
#include "platform/ui.h"
#include "presentation/arrow_tut.h"
#include "presentation/edge_marker.h"
#include "scene/scene_context.h"

namespace vt {

// How fast the guide arrows' chevrons run towards their target: a chevron
// every two and a half units, about one and a half units a second.
inline constexpr glm::vec3 kGuideArrowFlow{0.0f, 2.5f, 0.0f};

// Under the canvas but outside every scene group: it follows its arrow, which
// hides with its own group.
inline EdgeMarker* BuildEdgeMarker(SceneContext& ctx, const std::string& scene, SceneObject* arrow) {
    SceneObject* holder = ctx.scene.CreateObject("EdgeMarker#" + scene, ctx.canvas);
    auto* edge = holder->AddComponent<EdgeMarker>();
    edge->arrow = arrow;
    UISprite* badge = ctx.ui.Sprite(holder, "EdgeMarker.marker#" + scene, "tut_edge_marker", {0, 0}, {100, 100}, 8);
    badge->Object().SetActive(false);
    edge->marker = badge;
    return edge;
}

// Makes a "guide_arrow" model the guide arrow of the named scene.
inline ArrowTUT* MakeGuideArrow(SceneContext& ctx, SceneObject* arrow, const std::string& scene) {
    auto* arrowTut = arrow->AddComponent<ArrowTUT>();
    arrowTut->arrow = arrow->GetComponent<MeshRenderer>();
    arrowTut->ForceDirection = kGuideArrowFlow;
    BuildEdgeMarker(ctx, scene, arrow);
    return arrowTut;
}

}  // namespace vt
