#pragma once
// The edge-of-screen marker that goes with a carrier's guide arrow.
#include <string>

#include "platform/ui.h"
#include "presentation/edge_marker.h"
#include "scene/scene_context.h"

namespace vt {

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

}  // namespace vt
