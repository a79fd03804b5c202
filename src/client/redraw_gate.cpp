/*
 * Sums up what the renderers read in 64 bits and compares that with the previous turn's sum.
 * LookOf passes the world, the texts and the widgets through one Signature in a fixed order, and
 * the world part also reports movement that the sum does not show. RedrawGate::Wanted restarts a
 * clock at each change and asks for frames until it reaches kSettleSeconds. A property that a
 * renderer newly reads must be added here too, or a change to it alone brings no frame.
 */
#include "client/redraw_gate.h"

#include <cstring>
#include <string>
#include <type_traits>

#include "client/figure_motion.h"
#include "client/glow_pre_pass.h"
#include "platform/camera.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "scene/models/model_library.h"

namespace vt::client {
namespace {

// A multiply-and-rotate hash over the bytes of plain values, eight at a time:
// cheap, and any change of a value changes the sum but for a vanishing chance.
class Signature {
public:
    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (; size >= 8; p += 8, size -= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            Mix(word);
        }
        // The last 0 to 7 bytes, padded with zeros. Their count goes into the top byte, so three
        // bytes and the same three followed by a zero give different words.
        std::uint64_t tail = 0;
        std::memcpy(&tail, p, size);
        Mix(tail ^ (static_cast<std::uint64_t>(size) << 56));
    }
    // Takes the value's own bytes, so a pointer counts by its address and not by what it points
    // at. Padding inside a type would be hashed too.
    template <typename T>
    void Add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        Bytes(&value, sizeof value);
    }
    // The length goes first to mark where each text ends: "ab" then "c" must not feed the same
    // bytes as "a" then "bc".
    void Add(const std::string& text) {
        Add(text.size());
        Bytes(text.data(), text.size());
    }
    std::uint64_t Value() const { return h_; }

private:
    // Multiplying carries changes only towards the high bits; the shift brings them back down. The
    // result depends on the order of the words.
    void Mix(std::uint64_t word) {
        h_ = (h_ ^ (word * 0x9e3779b97f4a7c15ull)) * 0xff51afd7ed558ccdull;
        h_ ^= h_ >> 29;
    }
    std::uint64_t h_ = 14695981039346656037ull;
};

bool Glows(const MeshRenderer& r) {
    const auto g = r.colors.find("_GlowColor");
    return g != r.colors.end() && GlowShows(g->second);
}

// A figure told to work, eat, wave or wait swings its limbs in place.
bool WorksInPlace(const MeshRenderer& r) {
    if (!models::IsFigure(r.model)) return false;
    const Motion m = ChooseMotion(r.Object().GetComponentInParent<Animator>(), 0.0f);
    return m != Motion::None && m != Motion::Idle;
}

// Meshes are drawn in their vertex colours: a texture offset or scale (the
// tutorial arrow scrolls one all the time) changes nothing on screen.
void AddWorld(Scene& scene, Signature& sig, bool& animates) {
    if (Camera* cam = Camera::Main()) {
        sig.Add(cam);
        sig.Add(cam->Object().LocalToWorld());
        sig.Add(cam->orthographic);
        sig.Add(cam->orthographicSize);
        sig.Add(cam->fieldOfView);
        sig.Add(cam->nearClipPlane);
        sig.Add(cam->farClipPlane);
    }
    for (MeshRenderer* r : scene.FindObjectsOfType<MeshRenderer>()) {
        sig.Add(r);
        sig.Add(r->Object().LocalToWorld());
        sig.Add(r->model);
        sig.Add(r->tint);
        sig.Add(r->castShadow);
        for (const auto& [name, value] : r->floats) {
            sig.Add(name);
            sig.Add(value);
        }
        for (const auto& [name, value] : r->colors) {
            sig.Add(name);
            sig.Add(value);
        }
        // Once one renderer animates, the costlier checks are skipped for the others, but their
        // values still go into the sum, which the next turn is compared with.
        if (!animates && (Glows(*r) || WorksInPlace(*r))) animates = true;
    }
    for (ParticleEffect* e : scene.FindObjectsOfType<ParticleEffect>()) {
        sig.Add(e);
        sig.Add(e->Plays());
        // Moving particles are not in the sum, so a playing effect has to ask for frames itself.
        if (e->IsPlaying()) animates = true;
    }
}

void AddTexts(Scene& scene, Signature& sig) {
    for (TextMesh* t : scene.FindObjectsOfType<TextMesh>()) {
        sig.Add(t);
        sig.Add(t->Object().LocalToWorld());
        sig.Add(t->text);
        sig.Add(t->color);
        sig.Add(t->characterSize);
        sig.Add(t->font);
    }
}

void AddWidgets(Signature& sig) {
    // Taken in drawing order, so two widgets changing places in the list change the sum even when
    // neither changed itself.
    for (Widget* w : UISystem::DrawList()) {
        sig.Add(w);
        sig.Add(w->Object().LocalToWorld());
        sig.Add(w->Size());
        sig.Add(w->depth);
        sig.Add(w->EffectiveAlpha());
        if (const auto* s = dynamic_cast<const UISprite*>(w)) {
            sig.Add(s->SpriteName());
            sig.Add(s->GetColor());
            sig.Add(s->FillAmount());
            sig.Add(s->fillDirection);
            sig.Add(s->invertFill);
        } else if (const auto* l = dynamic_cast<const UILabel*>(w)) {
            sig.Add(l->Text());
            sig.Add(l->GetColor());
            sig.Add(l->fontSize);
            sig.Add(l->Font());
            sig.Add(l->alignment);
        }
    }
}

}  // namespace

SceneLook LookOf(Scene& scene, int width, int height) {
    Signature sig;
    sig.Add(width);
    sig.Add(height);
    SceneLook look;
    AddWorld(scene, sig, look.animates);
    AddTexts(scene, sig);
    AddWidgets(sig);
    look.signature = sig.Value();
    return look;
}

bool RedrawGate::Wanted(Scene& scene, int width, int height, bool input, double seconds) {
    const SceneLook look = LookOf(scene, width, height);
    // The look is worked out even when input alone would decide, because last_ must describe this
    // turn for the next comparison.
    if (first_ || input || look.animates || look.signature != last_) {
        sinceChange_ = 0.0;
    } else {
        // With turns of 0.5 seconds after a change at 0, the clock reads 0.5 and 1.0, which still
        // draw, then 1.5, which does not.
        sinceChange_ += seconds;
    }
    first_ = false;
    last_ = look.signature;
    return sinceChange_ < kSettleSeconds;
}

}  // namespace vt::client
