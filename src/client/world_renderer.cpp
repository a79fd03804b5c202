/*
 * Draws a scene's meshes, their blob shadows and its particles as instanced draws, and renders the
 * glowing objects for the glow's pre-pass. Collect turns the scene into instance lists grouped by
 * mesh and by cut-away use, and keeps the camera's values; Render and DrawGlowPrePass work from
 * what it kept, so Collect has to run first. Named models are uploaded on first use and then
 * reused, while a runtime mesh's upload goes once its owner is gone. The programs are variants of
 * one shader source, and a missing special variant falls back to the plain one.
 */
#include "client/world_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "client/figure_motion.h"
#include "client/glow_pre_pass.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/render.h"
#include "scene/models/model_library.h"

namespace vt::client {
namespace {

// Figures get the limb motions; every other mesh skips that code, which the
// software rasteriser would otherwise run for every vertex.
constexpr const char* kFigureDefine = "#define FIGURE 1\n";
// The guide arrow paints its own scrolling chevrons; no other mesh pays for them.
constexpr const char* kGuideDefine = "#define GUIDE 1\n";
// The glow's pre-pass draws the glowing objects flat in their glow colour.
constexpr const char* kGlowDefine = "#define GLOW 1\n";
// One source serves the world and glow variants, and the defines put in front of it pick the code.
// For a figure, iAnim.x is the motion number, iAnim.y its phase in radians, and aPart the limb: 1
// and 2 are arms, 3 and 4 legs, and part 0 gets no limb turn. A limb turns about its pivot by
// moving the pivot to the origin, rotating and moving back. In motions 2 and 3 an arm swings
// against the leg of its side: in motion 3 at phase pi/2, part 3 turns by 0.95 and part 1 by
// -0.855.
constexpr const char* kWorldVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aPart;
layout(location = 4) in mat4 iModel;
layout(location = 8) in vec4 iTint;
layout(location = 9) in vec4 iAnim;
layout(location = 10) in vec4 iMaterial;
layout(location = 11) in vec4 iGlow;
uniform mat4 uViewProj;
uniform vec3 uLight;
uniform float uTime;
out vec4 vColor;
out vec3 vLocal;
out vec4 vMaterial;
#ifdef GUIDE
out vec2 vScroll;
#endif

mat3 rotX(float a) { float c = cos(a), s = sin(a); return mat3(1.0, 0.0, 0.0, 0.0, c, s, 0.0, -s, c); }
mat3 rotY(float a) { float c = cos(a), s = sin(a); return mat3(c, 0.0, -s, 0.0, 1.0, 0.0, s, 0.0, c); }
mat3 rotZ(float a) { float c = cos(a), s = sin(a); return mat3(c, s, 0.0, -s, c, 0.0, 0.0, 0.0, 1.0); }

void main() {
    vec3 p = aPos;
    vec3 n = aNormal;
#ifdef FIGURE
    int motion = int(iAnim.x + 0.5);
    int part = int(aPart + 0.5);
    float ph = iAnim.y;
    if (motion > 0 && part > 0) {
        mat3 R = mat3(1.0);
        float side = (part == 1 || part == 3) ? 1.0 : -1.0;
        bool arm = part == 1 || part == 2;
        bool leg = part == 3 || part == 4;
        vec3 pivot = arm ? vec3(sign(aPos.x) * 0.34, 1.3, 0.0) : leg ? vec3(aPos.x, 0.75, 0.0) : vec3(0.0, 1.35, 0.0);
        float s = sin(ph);
        if (motion == 2 || motion == 3) {
            float amp = motion == 3 ? 0.95 : 0.6;
            if (leg) R = rotX(s * amp * side);
            if (arm) R = rotX(-s * amp * side * 0.9);
        } else if (motion == 1 || motion == 9) {
            if (part == 5) R = rotY(motion == 9 ? sin(ph * 0.4) * 0.5 : 0.0);
            if (motion == 9 && part == 4) R = rotX(-0.3 * max(0.0, sin(ph * 1.5)));
        } else if (motion == 4) {
            if (part == 2) R = rotX(-0.5 - 0.8 * max(0.0, sin(ph * 1.4)));
            if (part == 1) R = rotX(-0.9);
            if (part == 5) R = rotX(0.25);
        } else if (motion == 5) {
            if (arm) R = rotX(-1.25 + sin(ph * 2.0) * 0.15);
            if (part == 5) R = rotX(0.2);
        } else if (motion == 6) {
            if (part == 2) R = rotZ(0.25) * rotX(-0.3 - 1.2 * abs(sin(ph * 2.2)));
            if (part == 1) R = rotX(-0.4);
        } else if (motion == 7) {
            if (part == 2) R = rotX(-2.3 + 0.35 * sin(ph * 3.0));
            if (part == 5) R = rotX(0.12 * sin(ph * 3.0));
        } else if (motion == 8) {
            if (part == 2) R = rotZ(2.6 + 0.4 * sin(ph * 3.0));
            if (part == 5) R = rotZ(0.1 * sin(ph * 1.5));
        }
        p = pivot + R * (p - pivot);
        n = R * n;
    }
    if (motion == 2 || motion == 3) p.y += abs(cos(ph)) * (motion == 3 ? 0.08 : 0.04);
    if (motion == 1 || motion == 9) p.y += (sin(ph * 0.5) * 0.5 + 0.5) * 0.015 * step(0.5, aPos.y);
#endif
    vLocal = p;
    // Faces are flat, so lighting per vertex equals lighting per pixel, and
    // leaves the software rasteriser only a colour to write.
    vec3 N = normalize(mat3(iModel) * n);
    float d = max(dot(N, uLight), 0.0);
    float hemi = 0.5 + 0.5 * N.y;
    vec3 ambient = mix(GROUND_AMBIENT, SKY_AMBIENT, hemi);
    vec4 base = aColor * iTint;
    vec3 c = base.rgb * (ambient + d * SUN);
    vColor = vec4(c, base.a);
#ifdef GLOW
    // The glow's pre-pass: the object flat in its current glow colour.
    vColor = vec4(iGlow.rgb, 1.0);
#endif
    vMaterial = iMaterial;
#ifdef GUIDE
    vScroll = iAnim.xy;
#endif
    gl_Position = uViewProj * iModel * vec4(p, 1.0);
}
)";

// The cut-away materials ("_Arc2", "_Cutoff") need discard, which costs the
// software rasteriser its early depth test; only their draws use that variant.
constexpr const char* kWorldFsHead = "#version 300 es\n";
// Goes between the head and the body, because GLSL ES wants the #version line before anything
// else.
constexpr const char* kCutAwayDefine = "#define CUT_AWAY 1\n";
// The first cut-away test drops pixels by their angle around the local y axis, counted as a
// fraction of a turn from +z towards +x. With vMaterial.x at 0.25, a point on +x has 0.25 and
// stays, and one on -x has -0.25, wrapped to 0.75, and goes. The second drops what lies left of a
// fraction of the width, where vMaterial.z is the left edge and vMaterial.w the width. The limits
// 0.999 and 0.001 match the ones Collect uses to choose this variant.
constexpr const char* kWorldFs = R"(
precision mediump float;
in vec4 vColor;
in vec3 vLocal;
in vec4 vMaterial;
#ifdef GUIDE
in vec2 vScroll;
#endif
out vec4 fragColor;
void main() {
#ifdef GUIDE
    // Along the arrow v runs from 0 at the carrier to 1 at the target; the
    // texture scale repeats the chevrons so they keep their spacing however
    // far the arrow reaches, and the falling offset moves them on towards the
    // target. Unlit, so the arrow stays bright whatever the sun does.
    float v = -vLocal.z / 5.0;
    float u = v * vScroll.y + abs(vLocal.x) * 1.0 + vScroll.x;
    float band = step(fract(u), 0.42);
    vec3 c = mix(vec3(1.0, 0.6, 0.0), vec3(1.0, 1.0, 0.92), band);
    c = mix(c, vec3(0.8, 0.3, 0.0), step(0.37, abs(vLocal.x)));
    fragColor = vec4(c, 1.0);
    return;
#endif
#ifdef CUT_AWAY
    if (vMaterial.x < 0.999) {
        float a = atan(vLocal.x, vLocal.z) / 6.2831853;
        if (a < 0.0) a += 1.0;
        if (a > vMaterial.x) discard;
    }
    if (vMaterial.y > 0.001 && vMaterial.w > 0.0 && (vLocal.x - vMaterial.z) / vMaterial.w < vMaterial.y) discard;
#endif
    fragColor = vColor;
}
)";

// The quad's corners lie at 0.5 on x and z, so vUv runs from -1 to 1 and a length of 1 just
// touches the quad's edges.
constexpr const char* kShadowVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 4) in mat4 iModel;
uniform mat4 uViewProj;
out vec2 vUv;
void main() {
    vUv = aPos.xz * 2.0;
    gl_Position = uViewProj * iModel * vec4(aPos, 1.0);
}
)";

// Alpha is 0.3 out to a quarter of the radius and falls smoothly to 0 at length 1, so the quad's
// corners, at about 1.41, stay invisible and the shadow looks round.
constexpr const char* kShadowFs = R"(#version 300 es
precision mediump float;
in vec2 vUv;
out vec4 fragColor;
void main() {
    float r = length(vUv);
    float a = (1.0 - smoothstep(0.25, 1.0, r)) * 0.3;
    fragColor = vec4(0.08, 0.14, 0.06, a);
}
)";

// The light, shared by the shader and by LitFromAbove below.
const glm::vec3 kSkyAmbient(0.54f, 0.57f, 0.62f), kGroundAmbient(0.36f, 0.34f, 0.33f), kSun(0.56f, 0.53f, 0.47f);
// Points from the ground towards the sun, as the shader's dot with the normal expects. Its y is
// about 0.85, so faces that look up get most of the sun.
glm::vec3 SunDirection() { return glm::normalize(glm::vec3(-0.35f, 0.85f, -0.4f)); }

// Writes the numbers with six decimals, so 0.54 becomes 0.540000. The newline at the end is
// needed, since the next define or the shader body follows directly.
std::string Vec3Define(const char* name, const glm::vec3& v) {
    return std::string("#define ") + name + " vec3(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " +
           std::to_string(v.z) + ")\n";
}
std::string LightDefines() {
    return Vec3Define("SKY_AMBIENT", kSkyAmbient) + Vec3Define("GROUND_AMBIENT", kGroundAmbient) + Vec3Define("SUN", kSun);
}

// How much brighter than lit the particles are drawn.
constexpr float kParticleBrightness = 1.25f;

// What shows where no ground is under the view.
const glm::vec3 kNoGround(0.55f, 0.80f, 0.45f);

// What the world shader makes of a colour on a face that points straight up.
glm::vec3 LitFromAbove(const glm::vec3& base) { return base * (kSkyAmbient + std::max(SunDirection().y, 0.0f) * kSun); }

glm::vec4 ToVec(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// The floor on w avoids a division by zero and keeps a point behind the eye from being mirrored
// through the centre; such a point lands far outside the view instead.
glm::vec2 NdcCentre(const glm::vec4& clip) { return glm::vec2(clip) / std::max(clip.w, 1e-6f); }

// Whether the camera's line of sight through the middle of the view meets
// this ground's top.
bool UnderViewCentre(const models::GroundTop& top, const glm::mat4& model, const glm::vec3& eye, const glm::vec3& look) {
    // A level or rising view meets no ground ahead, and dividing by a look.y near zero below would
    // give a useless distance.
    if (look.y > -1e-3f) return false;
    // Only the middle of the top is transformed, so the top is taken as level in the world; a
    // ground turned about y fits this, a tilted one does not.
    const float topY = (model * glm::vec4(0, top.height, 0, 1)).y;
    // Follows the line of sight down to the top's height: from an eye at y 10 with look.y -0.5 and
    // the top at 0, the point lies 20 along look.
    const glm::vec3 centre = eye + look * ((topY - eye.y) / look.y);
    // Back in the model's own space the ground's turn and scale drop out, and the test is a plain
    // square of half-width top.half.
    const glm::vec4 local = glm::inverse(model) * glm::vec4(centre, 1.0f);
    return std::abs(local.x) <= top.half && std::abs(local.z) <= top.half;
}

// Starts at the parent, so the object's own renderer does not count. Collect uses it to give a
// shadow to the topmost renderer of a hierarchy, so that the parts below do not darken the same
// spot again.
bool HasRendererAbove(const SceneObject& o) {
    for (const SceneObject* p = o.Parent(); p != nullptr; p = p->Parent())
        if (p->GetComponent<MeshRenderer>() != nullptr) return true;
    return false;
}

// Picks a colour by the words in the effect's name. The match is case-sensitive and the first hit
// wins, so a name with both "coin" and "spray" turns gold, not blue. The number i varies the shade
// and must not be negative, since it also indexes the confetti table.
glm::vec4 ParticleColor(const std::string& effect, int i) {
    auto has = [&](const char* s) { return effect.find(s) != std::string::npos; };
    if (has("coin") || has("gold") || has("money") || has("gem")) return i % 3 ? glm::vec4(1.0f, 0.84f, 0.2f, 1) : glm::vec4(1, 1, 0.7f, 1);
    if (has("water") || has("spray") || has("rain")) return i % 2 ? glm::vec4(0.45f, 0.75f, 1.0f, 0.9f) : glm::vec4(0.8f, 0.93f, 1, 0.9f);
    if (has("harvest") || has("leaf") || has("grow") || has("seed")) return i % 2 ? glm::vec4(0.5f, 0.85f, 0.3f, 1) : glm::vec4(1.0f, 0.9f, 0.35f, 1);
    if (has("smoke") || has("dust")) return {0.92f, 0.9f, 0.86f, 0.8f};
    if (has("heart") || has("love")) return {1.0f, 0.45f, 0.65f, 1};
    static const glm::vec4 confetti[5] = {{1, 0.35f, 0.35f, 1}, {1, 0.8f, 0.2f, 1}, {0.3f, 0.8f, 0.4f, 1}, {0.3f, 0.6f, 1, 1}, {0.8f, 0.4f, 1, 1}};
    return confetti[i % 5];
}

// Tells the effects that keep emitting while they play from those that give a single burst for
// each rise in their play count.
bool Continuous(const std::string& effect) {
    for (const char* s : {"spray", "water", "smoke", "loop", "rain"})
        if (effect.find(s) != std::string::npos) return true;
    return false;
}

}  // namespace

// Needs a current GL context. Without the plain world program nothing else is built, because
// ProgramFor falls back to it; the other variants may fail on their own, which is logged, and
// drawing goes on without them.
WorldRenderer::WorldRenderer() {
    std::string error;
    const std::string vs = std::string(kWorldFsHead) + LightDefines() + kWorldVs;
    const std::string figureVs = std::string(kWorldFsHead) + LightDefines() + kFigureDefine + kWorldVs;
    program_ = BuildProgram(vs.c_str(), (std::string(kWorldFsHead) + kWorldFs).c_str(), error);
    if (!program_) {
        Log::Error("world shader: " + error);
        return;
    }
    cutAwayProgram_ = BuildProgram(vs.c_str(), (std::string(kWorldFsHead) + kCutAwayDefine + kWorldFs).c_str(), error);
    if (!cutAwayProgram_) Log::Error("cut-away shader: " + error);
    figureProgram_ = BuildProgram(figureVs.c_str(), (std::string(kWorldFsHead) + kWorldFs).c_str(), error);
    if (!figureProgram_) Log::Error("figure shader: " + error);
    // The guide define has to go into both shaders: the vertex shader writes vScroll and the
    // fragment shader reads it, and the two must agree for the program to link.
    const std::string guideVs = std::string(kWorldFsHead) + LightDefines() + kGuideDefine + kWorldVs;
    guideProgram_ = BuildProgram(guideVs.c_str(), (std::string(kWorldFsHead) + kGuideDefine + kWorldFs).c_str(), error);
    if (!guideProgram_) Log::Error("guide arrow shader: " + error);
    shadowProgram_ = BuildProgram(kShadowVs, kShadowFs, error);
    if (!shadowProgram_) Log::Error("shadow shader: " + error);

    if (shadowProgram_) uShadowViewProj_ = glGetUniformLocation(shadowProgram_.Id(), "uViewProj");

    // The quad spans one unit on x and z, which kShadowVs relies on for its vUv and Collect for
    // scaling a shadow to twice its radius.
    models::MeshBuilder quad;
    quad.Quad({-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f});
    shadowQuad_ = Upload(quad.Take());
    models::MeshBuilder cube;
    cube.Box({0, 0, 0}, glm::vec3(1.0f));
    particleCube_ = Upload(cube.Take());
}

WorldRenderer::~WorldRenderer() = default;

// Does nothing once the glow program exists, so it can be called again. The result depends on that
// program alone, because GlowProgramFor falls back to it when the cut-away or figure variant is
// missing. The fragment shaders need no glow define, as the flat colour reaches them through
// vColor.
bool WorldRenderer::BuildGlowPrograms() {
    if (glowProgram_ || !Ready()) return static_cast<bool>(glowProgram_);
    std::string error;
    const std::string glowVs = std::string(kWorldFsHead) + LightDefines() + kGlowDefine + kWorldVs;
    const std::string glowFigureVs = std::string(kWorldFsHead) + LightDefines() + kGlowDefine + kFigureDefine + kWorldVs;
    glowProgram_ = BuildProgram(glowVs.c_str(), (std::string(kWorldFsHead) + kWorldFs).c_str(), error);
    if (!glowProgram_) {
        Log::Error("glow shader: " + error);
        return false;
    }
    glowCutAwayProgram_ = BuildProgram(glowVs.c_str(), (std::string(kWorldFsHead) + kCutAwayDefine + kWorldFs).c_str(), error);
    if (!glowCutAwayProgram_) Log::Error("glow cut-away shader: " + error);
    glowFigureProgram_ = BuildProgram(glowFigureVs.c_str(), (std::string(kWorldFsHead) + kWorldFs).c_str(), error);
    if (!glowFigureProgram_) Log::Error("glow figure shader: " + error);
    return true;
}

// Builds one vertex array that holds both the mesh's own attributes and the per-instance ones. The
// instance buffer gets no storage here; DrawGroup fills it before each draw. The attribute numbers
// must match the layout locations in kWorldVs, and the shadow shader shares 0 and 4.
WorldRenderer::GpuMesh WorldRenderer::Upload(const models::Mesh& mesh) {
    GpuMesh g;
    g.vao = MakeVertexArray();
    g.vertices = MakeBuffer();
    g.indices = MakeBuffer();
    g.instances = MakeBuffer();
    glBindVertexArray(g.vao.Id());
    glBindBuffer(GL_ARRAY_BUFFER, g.vertices.Id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(models::Vertex)), mesh.vertices.data(),
                 GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(models::Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(models::Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(models::Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(models::Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(models::Vertex, part)));
    // The element buffer binding is stored in the vertex array, so it has to be made while that
    // array is bound; DrawGroup then needs to bind only the array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices.Id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    // An attribute pointer remembers the array buffer bound at the time of the call, so the
    // instance buffer must be bound before the pointers below are set.
    glBindBuffer(GL_ARRAY_BUFFER, g.instances.Id());
    const auto istride = static_cast<GLsizei>(sizeof(Instance));
    // A mat4 attribute takes four locations, here 4 to 7, with one column in each: column 2 starts
    // 32 bytes into the matrix. A divisor of 1 moves on once per instance instead of once per
    // vertex.
    for (int col = 0; col < 4; ++col) {
        glEnableVertexAttribArray(4 + col);
        glVertexAttribPointer(4 + col, 4, GL_FLOAT, GL_FALSE, istride,
                              reinterpret_cast<void*>(offsetof(Instance, model) + sizeof(glm::vec4) * col));
        glVertexAttribDivisor(4 + col, 1);
    }
    // The order here is the order of the locations: tint at 8, anim at 9, material at 10 and glow
    // at 11.
    const std::size_t offsets[4] = {offsetof(Instance, tint), offsetof(Instance, anim), offsetof(Instance, material),
                                    offsetof(Instance, glow)};
    for (int k = 0; k < 4; ++k) {
        glEnableVertexAttribArray(8 + k);
        glVertexAttribPointer(8 + k, 4, GL_FLOAT, GL_FALSE, istride, reinterpret_cast<void*>(offsets[k]));
        glVertexAttribDivisor(8 + k, 1);
    }
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(mesh.indices.size());
    // An empty mesh has no bounds to measure and keeps the default sizes; its index count of 0
    // makes DrawGroup skip it.
    if (!mesh.vertices.empty()) {
        const glm::vec3 lo = mesh.Min(), hi = mesh.Max();
        // A little over half the wider horizontal side, so a shadow of this radius reaches
        // slightly past the model: a base of 2 by 3 gives 1.65. Collect divides by the same 0.55
        // to get the side back, so the two must change together.
        g.footprint = std::max(hi.x - lo.x, hi.z - lo.z) * 0.55f;
        g.flat = hi.y - lo.y < 0.2f;
        // Measured from the model's origin rather than its middle, so a sphere of this radius
        // around the object's position holds all of the mesh however it is turned. Bounds from
        // (-1, 0, -1) to (1, 2, 1) give about 2.45.
        g.radius = glm::length(glm::max(glm::abs(lo), glm::abs(hi)));
    }
    return g;
}

// Returns the upload for a model name, making it on first use. An unknown name is stored too, with
// the marker mesh, so it is not built and reported again each frame. The groups keep pointers to
// these entries as keys from one frame to the next.
WorldRenderer::GpuMesh& WorldRenderer::MeshFor(const std::string& model) {
    if (auto it = meshes_.find(model); it != meshes_.end()) return it->second;
    auto mesh = models::BuildModel(model);
    if (!mesh) {
        if (reportedUnknown_.insert(model).second) Log::Warn("no model named \"" + model + "\"; drawing a marker");
        mesh = models::MarkerMesh();
    }
    GpuMesh& g = meshes_.emplace(model, Upload(*mesh)).first->second;
    g.figure = models::IsFigure(model);
    g.guide = models::IsGuideArrow(model);
    // groundTop is set only when the mesh without the top exists as well, so Collect can use
    // withoutTop whenever it finds groundTop.
    if (auto top = models::GroundTopOf(model)) {
        if (auto rest = models::BuildGroundWithoutTop(model)) {
            g.groundTop = top;
            g.withoutTop = std::make_unique<GpuMesh>(Upload(*rest));
        }
    }
    return g;
}

// The entry is found by the mesh's address, which a new mesh may get after an old one is gone;
// comparing the weak owner tells the two apart and uploads again. The data is copied once per mesh
// object, so a change made in place to one already uploaded does not show.
WorldRenderer::GpuMesh& WorldRenderer::MeshFor(const std::shared_ptr<const RuntimeMesh>& mesh) {
    Uploaded& entry = runtimeMeshes_[mesh.get()];
    if (!entry.gpu || entry.owner.lock() != mesh) {
        models::Mesh data;  // a damaged mesh uploads as nothing rather than reading out of range
        if (!mesh->Valid()) {
            if (reportedUnknown_.insert("runtime mesh").second) Log::Warn("a runtime mesh with bad indices is not drawn");
            // The empty upload is kept under this owner like a good one, so the check runs once
            // and not on each frame.
            entry.owner = mesh;
            entry.gpu = std::make_unique<GpuMesh>(Upload(data));
            return *entry.gpu;
        }
        data.vertices.reserve(mesh->VertexCount());
        // Runtime meshes have no limbs, so their vertices all get part 0.
        for (std::size_t i = 0; i < mesh->VertexCount(); ++i) {
            const Color& c = mesh->colors[i];
            data.vertices.push_back({mesh->positions[i], mesh->normals[i], glm::vec4(c.r, c.g, c.b, c.a), 0.0f});
        }
        data.indices = mesh->triangles;
        entry.owner = mesh;
        entry.gpu = std::make_unique<GpuMesh>(Upload(data));
    }
    return *entry.gpu;
}

// An entry goes once nobody but this map remembers its mesh. Its address can still be a key in the
// groups, so a group with an empty list must be skipped before its mesh pointer is followed.
void WorldRenderer::FreeReleasedMeshes() {
    std::erase_if(runtimeMeshes_, [](const auto& kv) { return kv.second.owner.expired(); });
}

// Draws one mesh once per instance with whatever program and state the caller has set. The list is
// uploaded into the mesh's own instance buffer, so the same mesh can be drawn again with another
// list later in the frame, as the glow's pre-pass does.
void WorldRenderer::DrawGroup(GpuMesh& mesh, const std::vector<Instance>& list) {
    if (list.empty() || mesh.indexCount == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, mesh.instances.Id());
    // Fresh storage each frame: updating the buffer the last frame still reads
    // would make the driver wait for it.
    const auto bytes = static_cast<GLsizeiptr>(list.size() * sizeof(Instance));
    glBufferData(GL_ARRAY_BUFFER, bytes, list.data(), GL_STREAM_DRAW);
    glBindVertexArray(mesh.vao.Id());
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(list.size()));
    glBindVertexArray(0);
    ++drawCalls_;
    instances_ += static_cast<int>(list.size());
    const long triangles = static_cast<long>(mesh.indexCount / 3) * static_cast<long>(list.size());
    triangles_ += triangles;
    // A software rasteriser starts on a frame only when it is flushed; flushing
    // every couple of thousand triangles lets its threads rasterise what is
    // ready while this thread goes on with the vertices of the rest.
    unflushedTriangles_ += triangles;
    if (unflushedTriangles_ >= kFlushTriangles) {
        glFlush();
        unflushedTriangles_ = 0;
    }
}

// Emits new particles for the scene's effects, then moves and ages all of them. New ones are moved
// in the same call.
void WorldRenderer::UpdateParticles(Scene& scene, float dt) {
    std::map<const ParticleEffect*, int> seen;
    // A running number stands in for randomness: it varies direction, speed, colour, life and size
    // from one particle to the next.
    int salt = static_cast<int>(particles_.size());
    for (ParticleEffect* e : scene.FindObjectsOfType<ParticleEffect>()) {
        const auto before = seenPlays_.find(e);
        const int plays = e->Plays();
        // A rise in the play count since the last call starts a burst, and a jump from 2 to 4
        // still gives one burst. An effect not seen before bursts only if it was played and is
        // still playing, so one that ended earlier stays quiet.
        const bool burst = before == seenPlays_.end() ? plays > 0 && e->IsPlaying() : plays > before->second;
        seen[e] = plays;
        // A burst is 18 particles. A continuous effect adds one per call whatever dt is, so its
        // density follows the frame rate.
        const int count = burst ? 18 : (e->IsPlaying() && Continuous(e->effect) ? 1 : 0);
        const glm::vec3 at = e->Object().Position() + glm::vec3(0, 0.4f, 0);
        // The cap of 2000 counts particles of all effects together; when it is reached, the rest
        // of a burst is dropped.
        for (int i = 0; i < count && particles_.size() < 2000; ++i, ++salt) {
            // Each step turns by about 137.5 degrees, so neighbouring particles fly off in
            // well-spread directions. The upward speed runs from 2.0 to 4.1 and the life from 0.7
            // to 1.02 seconds.
            const float a = static_cast<float>(salt) * 2.39996f;
            const float up = 2.0f + static_cast<float>(salt % 7) * 0.35f;
            particles_.push_back({at, {std::cos(a) * 1.6f, up, std::sin(a) * 1.6f}, ParticleColor(e->effect, salt),
                                  0.7f + static_cast<float>(salt % 5) * 0.08f, 0.09f + static_cast<float>(salt % 3) * 0.03f});
        }
    }
    // Replacing the whole map forgets effects that are no longer in the scene, so old pointers do
    // not pile up in it.
    seenPlays_ = std::move(seen);
    for (auto& p : particles_) {
        p.velocity.y -= 6.0f * dt;
        p.position += p.velocity * dt;
        p.life -= dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.life <= 0.0f; });
}

// Sets the depth, culling and blend function shared by the world and glow passes. It does not
// switch blending on or off; each caller does that for its own draws.
void WorldRenderer::BeginPass(int width, int height) {
    glViewport(0, 0, width, height);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Faces wind counter-clockwise around their outward normal in the world's
    // left-handed frame, which reaches the screen clockwise.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
}

// Uniform values belong to a program, so each variant needs its own copy, and variants that were
// not built are skipped. Where the linker has dropped a uniform its location is -1, which GL
// ignores. The last program stays in use, so callers choose theirs afterwards.
void WorldRenderer::SetViewUniforms(const glm::mat4& viewProj, float time) {
    const glm::vec3 light = SunDirection();
    for (const GlProgram* p : {&program_, &cutAwayProgram_, &figureProgram_, &guideProgram_, &glowProgram_,
                               &glowCutAwayProgram_, &glowFigureProgram_}) {
        if (!*p) continue;
        glUseProgram(p->Id());
        glUniformMatrix4fv(glGetUniformLocation(p->Id(), "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform3fv(glGetUniformLocation(p->Id(), "uLight"), 1, glm::value_ptr(light));
        glUniform1f(glGetUniformLocation(p->Id(), "uTime"), time);
    }
    if (shadowProgram_) {
        glUseProgram(shadowProgram_.Id());
        glUniformMatrix4fv(uShadowViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
    }
}

// Uploads all the named models and draws once with each world program, so the cost is paid while
// loading. The caller must have bound the target that later frames draw into.
void WorldRenderer::WarmUp(int width, int height) {
    if (!Ready()) return;
    for (const std::string& name : models::ModelNames()) MeshFor(name);
    // A zero model matrix puts every vertex at w = 0, which is clipped: the
    // draws compile their variants and cover no pixel.
    BeginPass(width, height);
    SetViewUniforms(glm::mat4(1.0f), 0.0f);
    const std::vector<Instance> none(1, Instance{glm::mat4(0.0f), glm::vec4(1), glm::vec4(0), glm::vec4(1, 0, 0, 0), glm::vec4(0)});
    // The variants depend on the program and the blend state, not on the mesh, so one small cube
    // serves for all of them, with blending off and on as Render may use it.
    for (const GlProgram* p : {&program_, &cutAwayProgram_, &figureProgram_, &guideProgram_}) {
        if (!*p) continue;
        glUseProgram(p->Id());
        for (const bool blend : {false, true}) {
            if (blend) glEnable(GL_BLEND);
            else glDisable(GL_BLEND);
            DrawGroup(particleCube_, none);
        }
    }
    if (shadowProgram_) {
        glEnable(GL_BLEND);
        glUseProgram(shadowProgram_.Id());
        // The same state in which Render draws the shadows: blending on and depth writes off.
        glDepthMask(GL_FALSE);
        DrawGroup(shadowQuad_, none);
        glDepthMask(GL_TRUE);
    }
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Waits until the draws are done, so that work the driver has put off also happens here and
    // not in the first frame.
    glFinish();
}

// Both halves in one call, for a caller with nothing to do between them; WorldPass calls them
// separately to bind its target in between.
void WorldRenderer::Draw(Scene& scene, float dt, float time, int width, int height) {
    Collect(scene, dt);
    Render(time, width, height);
}

// Reads the scene and the main camera and fills the lists for this frame. It draws nothing, but it
// uploads meshes it meets for the first time, so it still needs the GL context. The glow state is
// cleared before the camera is looked up, so a frame without a view reports no glow.
void WorldRenderer::Collect(Scene& scene, float dt) {
    glowing_.clear();
    hasGlow_ = false;
    glowBounds_ = {};
    glowFar_ = 0.0f;
    Camera* cam = Camera::Main();
    haveView_ = Ready() && cam != nullptr;
    // Without a view the particles and the figures' motion stand still, and Render does not touch
    // the lists left from the last frame.
    if (!haveView_) return;
    // The ground under the middle of the view is painted by the clear, not
    // drawn: its top would cover the whole screen.
    std::optional<glm::vec3> backdrop;
    const glm::vec3 eye = cam->Object().Position(), look = cam->Object().Forward();

    // Emptying the lists but keeping the groups lets the vectors reuse their memory from frame to
    // frame.
    for (auto* groups : {&flat_, &standing_})
        for (auto& [key, group] : *groups) {
            group.list.clear();
            group.translucent = false;
        }
    shadows_.clear();
    std::unordered_map<const SceneObject*, Track> tracks;
    // Keeps the speed division below finite when dt is zero, as on a paused frame.
    const float safeDt = std::max(dt, 1e-4f);
    const glm::mat4 viewProj = cam->ProjectionMatrix() * cam->ViewMatrix();
    const glm::mat4 proj = cam->ProjectionMatrix();
    // The larger of the two projection scales, with half as much again as slack, so that the
    // culling errs towards drawing.
    const float ndcPerUnit = std::max(std::abs(proj[0][0]), std::abs(proj[1][1])) * 1.5f;
    for (MeshRenderer* r : scene.FindObjectsOfType<MeshRenderer>()) {
        const SceneObject& o = r->Object();
        static const std::string kMarker = "marker";
        // A model name wins over a mesh filter. With neither the marker is drawn, while a filter
        // that has no mesh yet draws nothing.
        const MeshFilter* filter = r->model.empty() ? o.GetComponent<MeshFilter>() : nullptr;
        if (filter != nullptr && !filter->Mesh()) continue;
        GpuMesh& mesh = filter != nullptr ? MeshFor(filter->Mesh()) : MeshFor(r->model.empty() ? kMarker : r->model);
        Instance inst;
        inst.model = o.LocalToWorld();
        const glm::vec3 pos = glm::vec3(inst.model[3]);
        // The longest axis gives the scale, so the bounding sphere still holds an object that is
        // stretched more one way than another.
        const float scale = std::max({glm::length(glm::vec3(inst.model[0])), glm::length(glm::vec3(inst.model[1])),
                                      glm::length(glm::vec3(inst.model[2]))});
        // Off-screen objects cost the rasteriser their vertices: skip them.
        const glm::vec4 clip = viewProj * glm::vec4(pos, 1.0f);
        // An object whose origin lies at or behind the eye is kept, since part of it may still
        // reach into view. Otherwise the margin grows with its size on screen: radius 2, scale 1
        // and ndcPerUnit 3 at w 20 give 1.3, so a centre at 1.2 is kept and one at 1.4 is skipped.
        if (clip.w > 1e-6f) {
            const float margin = 1.0f + mesh.radius * scale * ndcPerUnit / (cam->orthographic ? 1.0f : clip.w);
            if (std::abs(clip.x / clip.w) > margin || std::abs(clip.y / clip.w) > margin) continue;
        }
        inst.tint = ToVec(r->tint);
        inst.anim = glm::vec4(0.0f);
        const float arc = r->floats.empty() ? 1.0f : r->GetFloat("_Arc2", 1.0f);
        const float cutoff = r->floats.empty() ? 0.0f : r->GetFloat("_Cutoff", 0.0f);
        // Dividing by 0.55 gives the wider side back: a footprint of 1.1 means a width of 2, with
        // the left edge at -1. This takes the model as centred on x.
        inst.material = {arc, cutoff, -mesh.footprint / 0.55f * 0.5f, mesh.footprint / 0.55f};
        inst.glow = glm::vec4(0.0f);
        // Only the fraction of the offset matters to the chevrons; keeping it
        // small keeps their precision however long the arrow has scrolled.
        if (mesh.guide) inst.anim = {r->textureOffset.y - std::floor(r->textureOffset.y), r->textureScale.y, 0.0f, 0.0f};
        if (!r->colors.empty())
            if (auto g = r->colors.find("_GlowColor"); g != r->colors.end()) inst.glow = ToVec(g->second);
        if (inst.glow.a > 0.0f && GlowShows({inst.glow.r, inst.glow.g, inst.glow.b, inst.glow.a})) {
            // The object goes into its usual group below as well, so it is drawn normally and its
            // glow is added from this second list.
            glowing_[GroupKey{&mesh, arc < 0.999f || cutoff > 0.001f}].push_back(inst);
            hasGlow_ = true;
            glowBounds_.Add(NdcCentre(clip), NdcRadius(clip, mesh.radius * scale));
            // How far along the view the far side of the farthest glowing object lies: a centre at
            // 12 with radius 2 gives 14. DrawGlowPrePass leaves out what starts beyond it.
            glowFar_ = std::max(glowFar_, glm::dot(pos - eye, look) + mesh.radius * scale);
        }
        if (mesh.figure) {
            Track t;
            if (auto it = tracks_.find(&o); it != tracks_.end()) t = it->second;
            const glm::vec3 step = pos - t.position;
            const float speed = glm::length(glm::vec2(step.x, step.z)) / safeDt;
            // Blending 70 to 30 with the old value keeps uneven frames from flicking a figure
            // between motions: at a steady 3 the speed reads 0.9 after one frame and 1.53 after
            // two. The cap of 20 limits what a sudden jump in position can add.
            t.speed = t.speed * 0.7f + std::min(speed, 20.0f) * 0.3f;
            t.position = pos;
            const Animator* animator = o.GetComponentInParent<Animator>();
            const Motion motion = ChooseMotion(animator, t.speed);
            const float rate = motion == Motion::Run ? 2.2f : motion == Motion::Walk ? 1.0f + t.speed * 0.35f : 3.0f;
            // The phase is added up rather than computed from the time, so a change of rate does
            // not make the limbs jump. Walking at speed 2 has a rate of 1.7 and moves the phase by
            // 6.8 radians a second.
            t.phase += dt * rate * 4.0f * (animator != nullptr ? animator->speed : 1.0f);
            // The shader compares this number with its own motion numbers, so the values of Motion
            // and the branches in kWorldVs must stay in step.
            inst.anim = {static_cast<float>(motion), t.phase, 1.0f, 0.0f};
            tracks[&o] = t;
        }
        GpuMesh* drawn = &mesh;
        // There is one clear colour, so only the first ground that fits is taken. It must be
        // opaque, since the clear cannot show anything through it.
        if (mesh.groundTop && !backdrop && inst.tint.a >= 0.999f && UnderViewCentre(*mesh.groundTop, inst.model, eye, look)) {
            // This has to give the same colour as the world shader gives an upward face, or the
            // cleared area would differ from the neighbouring grounds that are drawn.
            backdrop = LitFromAbove(glm::vec3(mesh.groundTop->color) * glm::vec3(inst.tint));
            drawn = mesh.withoutTop.get();
        }
        Group& group = (drawn->flat ? flat_ : standing_)[GroupKey{drawn, arc < 0.999f || cutoff > 0.001f}];
        // One translucent instance makes its whole group translucent for this frame, which changes
        // both its sort order and its place among the draws.
        group.translucent = group.translucent || inst.tint.a < 0.999f;
        group.list.push_back(inst);
        // Blob shadows for figures and props, not for crops in their rows nor
        // for the ground itself, whose shadow would be a screen-sized quad.
        if (r->castShadow && !mesh.flat && !mesh.groundTop && mesh.footprint * scale > 0.45f && !HasRendererAbove(o)) {
            const float radius = mesh.footprint * scale;
            // The quad is one unit wide, so twice the radius makes it reach the radius on each
            // side. It takes the object's position but not its turn, and the lift of 0.03 keeps it
            // from sharing the ground's depth.
            shadows_.push_back({glm::scale(glm::translate(glm::mat4(1.0f), pos + glm::vec3(0, 0.03f, 0)),
                                           glm::vec3(radius * 2.0f, 1.0f, radius * 2.0f)),
                                glm::vec4(1), glm::vec4(0), glm::vec4(1, 0, 0, 0), glm::vec4(0)});
        }
    }
    // Only figures that were not culled this frame are carried over, so the map holds no objects
    // that have left the scene; a figure coming back into view starts a new track.
    tracks_ = std::move(tracks);
    FreeReleasedMeshes();
    UpdateParticles(scene, dt);
    clear_ = backdrop.value_or(kNoGround);
    viewProj_ = viewProj;
    ndcScale_ = {std::abs(proj[0][0]), std::abs(proj[1][1])};
    eye_ = eye;
    look_ = look;
    orthographic_ = cam->orthographic;
}

// Draws what Collect prepared into the framebuffer that is bound. The order is opaque standing
// objects, flat ones, shadows, translucent standing objects and last the particles.
void WorldRenderer::Render(float time, int width, int height) {
    drawCalls_ = 0;
    instances_ = 0;
    triangles_ = 0;
    unflushedTriangles_ = 0;
    glViewport(0, 0, width, height);
    // Without a camera the window still gets a plain colour, so no picture from an earlier frame
    // stays on it.
    if (!haveView_) {
        glClearColor(kNoGround.r, kNoGround.g, kNoGround.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    const glm::mat4& viewProj = viewProj_;
    glClearColor(clear_.r, clear_.g, clear_.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    BeginPass(width, height);
    SetViewUniforms(viewProj, time);
    // Nearest first within each group, so the depth test rejects what lies
    // behind before it is shaded and written.
    const glm::vec4 depthRow(viewProj[0][3], viewProj[1][3], viewProj[2][3], viewProj[3][3]);
    const glm::vec4 zRow(viewProj[0][2], viewProj[1][2], viewProj[2][2], viewProj[3][2]);
    const glm::vec4 row = orthographic_ ? zRow : depthRow;
    auto depthOf = [&](const Instance& i) { return glm::dot(row, i.model[3]); };
    for (auto* groups : {&standing_, &flat_})
        for (auto& [key, group] : *groups) {
            if (group.list.size() < 2) continue;
            // A plain bool, not the binding: older clang cannot capture bindings.
            const bool translucent = group.translucent;
            // A translucent group is turned round to farthest first, because blending needs what
            // lies behind to be there already. The order holds within a group; between groups the
            // mesh radius decides.
            std::sort(group.list.begin(), group.list.end(), [&](const Instance& a, const Instance& b) {
                const float da = depthOf(a), db = depthOf(b);
                return translucent ? da > db : da < db;
            });
        }
    // Opaque draws skip blending: reading the framebuffer back is what a
    // software rasteriser pays most for. Small models go before big ones, so
    // the big flat ones (beds, the edges of the ground) fail the depth test
    // wherever tiles, crops and buildings already cover them.
    std::vector<std::pair<const GroupKey*, Group*>> order;
    auto drawGroups = [&](std::map<GroupKey, Group>& groups, bool translucent) {
        order.clear();
        // The empty test must come first: an empty group's key may point to a mesh that has been
        // freed, and the sort below reads the radius through it.
        for (auto& [key, group] : groups)
            if (!group.list.empty() && group.translucent == translucent) order.emplace_back(&key, &group);
        std::stable_sort(order.begin(), order.end(),
                         [](const auto& a, const auto& b) { return a.first->first->radius < b.first->first->radius; });
        for (auto [keyPtr, groupPtr] : order) {
            const GroupKey& key = *keyPtr;
            Group& group = *groupPtr;
            glUseProgram(ProgramFor(key).Id());
            if (group.translucent) glEnable(GL_BLEND);
            else glDisable(GL_BLEND);
            DrawGroup(*key.first, group.list);
        }
    };
    // Standing objects cover much of the ground, so they go first; the blob
    // shadows then land only on the ground that stays visible.
    drawGroups(standing_, false);
    drawGroups(flat_, false);
    drawGroups(flat_, true);

    if (shadowProgram_ && !shadows_.empty()) {
        glEnable(GL_BLEND);
        glUseProgram(shadowProgram_.Id());
        // Shadows are still tested against depth but leave none, so overlapping shadows blend and
        // do not block what is drawn after them.
        glDepthMask(GL_FALSE);
        DrawGroup(shadowQuad_, shadows_);
        // glClear obeys the depth mask, so it has to be on again before the next frame clears the
        // depth.
        glDepthMask(GL_TRUE);
    }
    // Drawn after the shadows, so that the ground and its shadows show through them.
    drawGroups(standing_, true);

    if (!particles_.empty()) {
        std::vector<Instance> bits;
        bits.reserve(particles_.size());
        for (const auto& p : particles_) {
            // Particles shrink over their last third of a second: at 0.2 seconds left the size is
            // 0.6 of the full one, so they do not vanish at a stroke.
            const float s = p.size * std::min(1.0f, p.life * 3.0f);
            // A little brighter than lit, so the bits sparkle against the scene.
            const glm::vec4 bright(glm::vec3(p.color) * kParticleBrightness, p.color.a);
            bits.push_back({glm::scale(glm::translate(glm::mat4(1.0f), p.position), glm::vec3(s)), bright, glm::vec4(0),
                            glm::vec4(1, 0, 0, 0), glm::vec4(0)});
        }
        glUseProgram(program_.Id());
        glEnable(GL_BLEND);
        DrawGroup(particleCube_, bits);
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
}

// Gives a sphere's half-extent on each axis of the screen, smaller with distance: a scale of (1.5,
// 2) with radius 2 at w 10 gives (0.3, 0.4). The floor on w matches NdcCentre.
glm::vec2 WorldRenderer::NdcRadius(const glm::vec4& clip, float radius) const {
    return ndcScale_ * radius / std::max(clip.w, 1e-6f);
}

// The first match wins: guide, figure, cut-away, then plain. A figure with cut-away values is
// therefore drawn whole while the figure program exists.
const GlProgram& WorldRenderer::ProgramFor(const GroupKey& key) const {
    return key.first->guide && guideProgram_     ? guideProgram_
           : key.first->figure && figureProgram_ ? figureProgram_
           : key.second && cutAwayProgram_       ? cutAwayProgram_
                                                 : program_;
}

// Must move vertices just as ProgramFor's choice does, or the glow would miss the depth its object
// left. That is why figures have a variant of their own; the guide define does not change
// positions, so the arrow can use the plain glow program.
const GlProgram& WorldRenderer::GlowProgramFor(const GroupKey& key) const {
    return key.first->figure && glowFigureProgram_ ? glowFigureProgram_ : key.second && glowCutAwayProgram_ ? glowCutAwayProgram_ : glowProgram_;
}

// Switches blending off itself, since Render may leave it on after its last draw. Colour writes
// stay off until BeginGlowing.
void WorldRenderer::BeginDepthOnly(int width, int height) {
    BeginPass(width, height);
    glDisable(GL_BLEND);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
}

void WorldRenderer::BeginGlowing() {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Tested against the depth of what stands there but not written; pulled a
    // little towards the eye, so the object's own faces pass against the
    // depth they left.
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
}

// Undoes what BeginDepthOnly and BeginGlowing changed. The depth mask matters most, because with
// it off a later clear would leave the old depth standing.
void WorldRenderer::EndGlowPass() {
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
}

// Draws in two steps into the target the caller has begun: first the depth of possible occluders
// with colour off, then the glowing objects in their flat colour against that depth. It uses the
// view Collect stored, so both match the world already drawn.
void WorldRenderer::DrawGlowPrePass(const NdcRect& region, int width, int height) {
    if (!hasGlow_ || !glowProgram_) return;
    BeginDepthOnly(width, height);
    SetViewUniforms(viewProj_, 0.0f);
    // The depth of whatever stands within the region and nearer the eye
    // than the glowing objects' far side, so that what is in front of a
    // glowing object hides it; everything else is left out, and so are the
    // flat things on the ground, which stand in front of nothing.
    for (const auto& [key, group] : standing_) {
        nearGlow_.clear();
        for (const Instance& inst : group.list) {
            const glm::vec3 pos(inst.model[3]);
            const float radius = key.first->radius * std::max({glm::length(glm::vec3(inst.model[0])), glm::length(glm::vec3(inst.model[1])),
                                                                glm::length(glm::vec3(inst.model[2]))});
            // Compares the near side of the object: at depth 20 with radius 3 it starts at 17, so
            // with glowFar_ at 14 it cannot hide a glowing object.
            if (glm::dot(pos - eye_, look_) - radius > glowFar_) continue;
            const glm::vec4 clip = viewProj_ * inst.model[3];
            if (region.Meets(NdcCentre(clip), NdcRadius(clip, radius))) nearGlow_.push_back(inst);
        }
        // Skips groups with nothing to draw before their key is followed, which also covers keys
        // whose mesh has been freed.
        if (nearGlow_.empty()) continue;
        glUseProgram(ProgramFor(key).Id());
        DrawGroup(*key.first, nearGlow_);
    }
    BeginGlowing();
    for (const auto& [key, list] : glowing_) {
        glUseProgram(GlowProgramFor(key).Id());
        DrawGroup(*key.first, list);
    }
    EndGlowPass();
}

// Goes through the same states as DrawGlowPrePass, so BuildGlowPrograms must have run. The world
// programs are drawn again because here they run with colour writes off, a state that WarmUp does
// not cover.
void WorldRenderer::WarmUpGlow(int width, int height) {
    if (!Ready() || !glowProgram_) return;
    BeginDepthOnly(width, height);
    SetViewUniforms(glm::mat4(1.0f), 0.0f);
    const std::vector<Instance> none(1, Instance{glm::mat4(0.0f), glm::vec4(1), glm::vec4(0), glm::vec4(1, 0, 0, 0), glm::vec4(1)});
    for (const GlProgram* p : {&program_, &cutAwayProgram_, &figureProgram_, &guideProgram_}) {
        if (!*p) continue;
        glUseProgram(p->Id());
        DrawGroup(particleCube_, none);
    }
    BeginGlowing();
    for (const GlProgram* p : {&glowProgram_, &glowCutAwayProgram_, &glowFigureProgram_}) {
        if (!*p) continue;
        glUseProgram(p->Id());
        DrawGroup(particleCube_, none);
    }
    EndGlowPass();
}

}  // namespace vt::client
