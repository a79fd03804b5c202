#pragma once
// The end of a visit: the bowl carried to the guest who eats it in three
// bites, and the judge's review with its faces, grade and coins.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace vt {

class DecorManager;
class TheCustomer;

class BowlManager : public Component {
public:
    Ref<DecorManager> decorManager;
    // Where the bowl is carried to the guest; it comes back to where it started.
    Ref<SceneObject> customerTarget;
    Ref<SceneObject> normalEffect, failedEffect;
    void Start() override { restPos_ = Object().LocalPosition(); }
    void Eating();
    void ActiveNormalEffect();
    void ActiveFailedEffect();
    void ForceResetBowl();
    int PieceCount() const;
    void Inspect(Inspector& out) const override;

private:
    Sequence EatingSeq();
    glm::vec3 restPos_{0.0f};
    int bites_ = 0;
};

class FoodReview : public Component {
public:
    Ref<SceneObject> reviewGroup;
    std::array<Ref<UISprite>, 6> StepIconList;     // select, cutting, steam, fry, boil, dressing
    std::array<Ref<UISprite>, 6> StepEmotionList;  // the judge's face for each
    std::array<Ref<SceneObject>, 4> ResultList;    // banners, grade 0 .. 3
    std::array<Ref<ParticleEffect>, 4> ResultEffect;
    Ref<SceneObject> coinGroup;
    Ref<UILabel> coinLabel;
    Ref<TheCustomer> theCustomer;
    int result = 0;
    int coinGet = 0;

    void ShowReview();
    void OnButtonGetClicked();
    void CallResetFunction();
    void CenterCoinLabel();
    void Inspect(Inspector& out) const override;

private:
    Sequence ReviewSeq();
    void LayOutIcons();
    int total_ = 0;
    bool shown_ = false;
};

// Weighted and percentage draws.
class ProbabilityCalclator {
public:
    static bool DetectFromPercent(int percent) { return DetectFromPercent(static_cast<float>(percent)); }
    static bool DetectFromPercent(float percent);
    // The first key when nothing can be drawn; a default key for an empty table.
    template <typename T>
    static T DetermineFromDict(const std::map<T, int>& weights) {
        std::map<T, float> f;
        for (const auto& [k, w] : weights) f.emplace(k, static_cast<float>(w));
        return DetermineFromDict(f);
    }
    template <typename T>
    static T DetermineFromDict(const std::map<T, float>& weights) {
        if (weights.empty()) {
            Log::Warn("weighted draw from an empty table");
            return T{};
        }
        float total = 0.0f;
        for (const auto& [k, w] : weights) total += w;
        float r = Random::Range(0.0f, total);
        for (const auto& [k, w] : weights) {
            r -= w;
            if (r < 0.0f) return k;
        }
        Log::Warn("抽選ができませんでした");
        return weights.begin()->first;
    }
};

}  // namespace vt
