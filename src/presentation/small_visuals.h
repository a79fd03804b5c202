#pragma once
// Two small animators placed on scene objects: a sprite flip-book and a
// constant spin.
#include <string>

#include "platform/engine.h"
#include "platform/ui.h"

namespace vt {

// Steps the sprite on its object through NameFormat filled with Min..Max,
// a frame every Rate seconds. The first frame shown is Min + 1; a looping
// book starts over at Min after Max, another one stays on Max. A book that
// does not loop times its first step on the real clock, so it runs while an
// ad has stopped the game's time.
class CustomSpriteAnimation : public Component {
public:
    std::string NameFormat = "{0}";
    float Rate = 0.1f;
    int Min = 0;
    int Max = 0;
    bool Loop = false;
    int Frame() const { return frame_; }
    void Start() override;
    void Update() override;
    void Inspect(Inspector& out) const override { out.Field("frame", frame_); }

private:
    void Step();
    Ref<UISprite> sprite_;
    int frame_ = 0;
    float waited_ = 0.0f;
    bool firstStepDone_ = false;
};

// Turns its object about its own axes, degrees per second.
class Spinner : public Component {
public:
    glm::vec3 EulersPerSecond{0.0f};
    void Update() override;
    void Inspect(Inspector& out) const override { out.Field("eulerAngles", Object().LocalEulerAngles()); }
};

// NameFormat with every "{0}" replaced by the frame number.
std::string FlipBookFrameName(const std::string& format, int frame);

}  // namespace vt
