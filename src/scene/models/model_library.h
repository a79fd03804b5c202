#pragma once
// Procedural models by name, the names MeshRenderer::model uses. Every model
// stands on y = 0, is centred on x = z = 0 and faces +z, in world units (a
// figure is about 1.7 tall, a land tile 1 x 1). The road is 1 x 1 and meant to
// be scaled to size; the grounds are 60 x 1 x 60 slabs with their top face
// 0.5 above the object, like a ground collider of that size; the pieces of the
// barn's stock board ("barn_board_top", "_mid", "_bottom") are centred on their
// object, because the barn stretches them about their middle.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scene/models/mesh.h"

namespace vt::models {

// The ten crops in FieldType order, as they appear in model names.
const std::vector<std::string>& CropNames();
// Every name the library knows.
std::vector<std::string> ModelNames();
// The mesh for a name, or nothing for an unknown one.
std::optional<Mesh> BuildModel(std::string_view name);
// A ground's top face: one flat colour over a square, which the renderer can
// paint by clearing the frame instead of covering the whole screen with it.
struct GroundTop {
    glm::vec4 color;  // the face's vertex colour
    float half;       // half the square's side
    float height;     // above the model's origin
};
std::optional<GroundTop> GroundTopOf(std::string_view name);
// That ground without its top face; nothing for a name that is not a ground.
std::optional<Mesh> BuildGroundWithoutTop(std::string_view name);
// A small magenta box: what an unknown name is drawn as.
Mesh MarkerMesh();
// Whether the model is a figure whose limbs the renderer animates.
bool IsFigure(std::string_view name);
// Whether the model is the guide arrow, whose chevrons the renderer paints and
// scrolls by the arrow's "_MainTex" offset and scale.
bool IsGuideArrow(std::string_view name);

}  // namespace vt::models
