#pragma once
// The 3D pass: every active MeshRenderer of the scene, grouped by model and
// drawn instanced, lit by one sun and a sky/ground ambient, with a soft blob
// shadow under each standing object, limb motions for figures and small
// particle bursts.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "client/gl_resources.h"
#include "client/glow_pre_pass.h"
#include "platform/mesh.h"
#include "platform/render.h"
#include "scene/models/mesh.h"
#include "scene/models/model_library.h"

namespace vt::client {

// Per-instance data, laid out as the shader reads it.
struct Instance {
    glm::mat4 model;
    glm::vec4 tint;
    glm::vec4 anim;      // motion, phase, strength, unused
    glm::vec4 material;  // _Arc2, _Cutoff, glow pulse, unused
    glm::vec4 glow;
};

class WorldRenderer {
public:
    WorldRenderer();
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    bool Ready() const { return static_cast<bool>(program_); }
    // While loading: builds every model and has the driver compile every
    // shader variant the pass uses, by drawing nothing with each into the bound
    // framebuffer, so the first frames pay for neither.
    void WarmUp(int width, int height);
    // Draws the scene through its main camera into the bound framebuffer:
    // Collect, then Render.
    void Draw(Scene& scene, float dt, float time, int width, int height);
    // Gathers what the frame draws (and steps the figures' motions and the
    // particles by `dt`) without touching GL state.
    void Collect(Scene& scene, float dt);
    // Draws what Collect gathered into the bound framebuffer.
    void Render(float time, int width, int height);
    // Whether anything Collect gathered glows ("_GlowColor" adds light), and
    // where on the screen the glowing instances lie.
    bool HasGlow() const { return hasGlow_; }
    const NdcRect& GlowBounds() const { return glowBounds_; }
    // The glow's pre-pass, into the bound framebuffer (PrePass): the depth of
    // what stands within `region`, then the glowing instances flat in their
    // glow colour, tested against it.
    void DrawGlowPrePass(const NdcRect& region, int width, int height);
    // Links the glow's programs (false when they cannot be made): only a
    // session that can show a glow pays for them.
    bool BuildGlowPrograms();
    bool HasGlowPrograms() const { return static_cast<bool>(glowProgram_); }
    // Compiles the pre-pass's variants in its states, for the bound target.
    void WarmUpGlow(int width, int height);
    int LastDrawCalls() const { return drawCalls_; }
    int LastInstances() const { return instances_; }
    long LastTriangles() const { return triangles_; }

private:
    struct GpuMesh {
        GlVertexArray vao;
        GlBuffer vertices, indices, instances;
        GLsizei indexCount = 0;
        float footprint = 0.0f;  // radius of the blob shadow at unit scale
        float radius = 0.0f;     // bounding sphere around the origin, for culling
        bool flat = false;       // lies on the ground: no shadow
        bool figure = false;     // limbs move
        bool guide = false;      // the guide arrow's scrolling chevrons
        // Grounds: their top face, and the mesh without it for when the clear
        // paints the top.
        std::optional<models::GroundTop> groundTop;
        std::unique_ptr<GpuMesh> withoutTop;
    };
    struct Particle {
        glm::vec3 position, velocity;
        glm::vec4 color;
        float life, size;
    };
    struct Track {
        glm::vec3 position{0.0f};
        float speed = 0.0f;
        float phase = 0.0f;
    };

    using GroupKey = std::pair<GpuMesh*, bool>;  // mesh, cut-away variant
    const GlProgram& ProgramFor(const GroupKey& key) const;
    // Half the size on the screen, in clip units, of a sphere around a point.
    glm::vec2 NdcRadius(const glm::vec4& clip, float radius) const;
    const GlProgram& GlowProgramFor(const GroupKey& key) const;
    struct Group {
        std::vector<Instance> list;
        bool translucent = false;
    };
    GpuMesh& MeshFor(const std::string& model);
    // A runtime mesh is uploaded the first time it is drawn and freed once no
    // object holds it any more.
    GpuMesh& MeshFor(const std::shared_ptr<const RuntimeMesh>& mesh);
    void FreeReleasedMeshes();
    GpuMesh Upload(const models::Mesh& mesh);
    void DrawGroup(GpuMesh& mesh, const std::vector<Instance>& list);
    void UpdateParticles(Scene& scene, float dt);
    void BeginPass(int width, int height);
    void BeginDepthOnly(int width, int height);
    void BeginGlowing();
    void EndGlowPass();
    void SetViewUniforms(const glm::mat4& viewProj, float time);

    GlProgram program_, cutAwayProgram_, figureProgram_, guideProgram_, shadowProgram_;
    GlProgram glowProgram_, glowCutAwayProgram_, glowFigureProgram_;
    GLint uShadowViewProj_ = -1;
    std::unordered_map<std::string, GpuMesh> meshes_;
    struct Uploaded {
        std::weak_ptr<const RuntimeMesh> owner;
        std::unique_ptr<GpuMesh> gpu;
    };
    std::unordered_map<const RuntimeMesh*, Uploaded> runtimeMeshes_;
    std::set<std::string> reportedUnknown_;
    GpuMesh shadowQuad_;
    GpuMesh particleCube_;
    std::vector<Particle> particles_;
    // Kept between frames so steady frames reuse their lists' memory.
    std::map<GroupKey, Group> flat_, standing_;
    std::vector<Instance> shadows_;
    std::map<GroupKey, std::vector<Instance>> glowing_;
    bool hasGlow_ = false;
    NdcRect glowBounds_;
    std::vector<Instance> nearGlow_;
    // What Collect leaves for Render.
    bool haveView_ = false;
    glm::mat4 viewProj_{1.0f};
    glm::vec2 ndcScale_{1.0f};  // clip units per world unit across and up
    glm::vec3 eye_{0.0f}, look_{0.0f, 0.0f, 1.0f};
    float glowFar_ = 0.0f;  // the glowing objects' far side along the view
    bool orthographic_ = false;
    glm::vec3 clear_{0.0f};
    std::map<const ParticleEffect*, int> seenPlays_;
    std::unordered_map<const SceneObject*, Track> tracks_;
    int drawCalls_ = 0;
    int instances_ = 0;
    long triangles_ = 0;
    static constexpr long kFlushTriangles = 2000;
    long unflushedTriangles_ = 0;
};

}  // namespace vt::client
