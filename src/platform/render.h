#pragma once
// What the game tells the renderer. Scene code attaches these data components;
// the desktop client draws them and headless runs ignore them. Models are named
// procedural meshes ("farmer", "crop_tomato_ripe", "stall_3", ...) that the
// renderer's model library builds; an unknown name draws a small marker box and
// logs once.
#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/color.h"
#include "platform/engine.h"

namespace vt {

// Named values in name order, as a std::map keeps them, in one small array: a
// late-game farm has thousands of renderers, nearly all of them holding no
// values and the rest one or two.
template <typename V>
class PropertyMap {
public:
    using value_type = std::pair<std::string, V>;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    V& operator[](std::string_view name) {
        auto it = LowerBound(entries_, name);
        if (it == entries_.end() || it->first != name) it = entries_.emplace(it, std::string(name), V{});
        return it->second;
    }
    const_iterator find(std::string_view name) const {
        const auto it = LowerBound(entries_, name);
        return it != entries_.end() && it->first == name ? it : entries_.end();
    }
    const V& at(std::string_view name) const {
        const auto it = find(name);
        if (it == end()) throw std::out_of_range("no property " + std::string(name));
        return it->second;
    }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }

private:
    template <typename Entries>
    static auto LowerBound(Entries& entries, std::string_view name) {
        return std::lower_bound(entries.begin(), entries.end(), name,
                                [](const value_type& e, std::string_view n) { return std::string_view(e.first) < n; });
    }
    std::vector<value_type> entries_;
};

// A procedural model drawn at its object's transform.
class MeshRenderer : public Component {
public:
    std::string model;
    Color tint{1.0f, 1.0f, 1.0f, 1.0f};
    bool castShadow = true;
    // Named material properties the game sets ("_Arc2", "_Cutoff", "_GlowColor",
    // "_MainTex" offset and scale).
    PropertyMap<float> floats;
    PropertyMap<Color> colors;
    glm::vec2 textureOffset{0.0f};
    glm::vec2 textureScale{1.0f};

    void SetFloat(const std::string& name, float v) { floats[name] = v; }
    float GetFloat(const std::string& name, float fallback = 0.0f) const {
        auto it = floats.find(name);
        return it == floats.end() ? fallback : it->second;
    }
    void SetColor(const std::string& name, const Color& c) { colors[name] = c; }
    void Inspect(Inspector& out) const override { out.Field("model", model); }
};

// Animation controller: the game sends named triggers and values; the renderer
// plays a procedural motion for the current state (walk, run, seed, water, cut,
// eat, wave, wait...).
class Animator : public Component {
public:
    void SetTrigger(const std::string& name) {
        lastTrigger_ = name;
        ++triggerCount_;
    }
    void SetBool(const std::string& name, bool v) { bools_[name] = v; }
    bool GetBool(const std::string& name) const {
        auto it = bools_.find(name);
        return it != bools_.end() && it->second;
    }
    void SetFloat(const std::string& name, float v) { floats_[name] = v; }
    float GetFloat(const std::string& name) const {
        auto it = floats_.find(name);
        return it == floats_.end() ? 0.0f : it->second;
    }
    const std::string& LastTrigger() const { return lastTrigger_; }
    int TriggerCount() const { return triggerCount_; }
    float speed = 1.0f;
    void Inspect(Inspector& out) const override {
        out.Field("lastTrigger", lastTrigger_);
        out.Field("speed", speed);
    }

private:
    std::string lastTrigger_;
    int triggerCount_ = 0;
    std::map<std::string, bool> bools_;
    std::map<std::string, float> floats_;
};

// A named particle effect ("harvest_burst", "coin_sparkle", "water_spray", ...).
class ParticleEffect : public Component {
public:
    std::string effect;
    void Play() {
        playing_ = true;
        ++plays_;
    }
    void Stop() { playing_ = false; }
    bool IsPlaying() const { return playing_; }
    int Plays() const { return plays_; }
    void Inspect(Inspector& out) const override {
        out.Field("effect", effect);
        out.Field("playing", playing_);
    }

private:
    bool playing_ = false;
    int plays_ = 0;
};

// Text drawn in the world (prices over fields and stalls).
class TextMesh : public Component {
public:
    std::string text;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float characterSize = 1.0f;
    std::string font;
    void Inspect(Inspector& out) const override { out.Field("text", text); }
};

}  // namespace vt
