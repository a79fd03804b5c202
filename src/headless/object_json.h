/*
 * Collects what components report about themselves and builds a JSON description of a scene object
 * from it. DescribeObject gives each live component a fresh JsonInspector, lets Inspect fill it
 * through the Field overloads, and files the result under the component's type name.
 */
#pragma once
// Turns components' inspectable fields into JSON for the `find` op.
#include <nlohmann/json.hpp>

#include "platform/engine.h"

namespace vt::headless {

class JsonInspector : public Inspector {
public:
    void Field(std::string_view name, int value) override { fields[std::string(name)] = value; }
    void Field(std::string_view name, std::int64_t value) override { fields[std::string(name)] = value; }
    void Field(std::string_view name, float value) override {
        // JSON has no NaN or infinity, so these are written as null.
        fields[std::string(name)] = std::isfinite(value) ? nlohmann::json(value) : nlohmann::json(nullptr);
    }
    void Field(std::string_view name, bool value) override { fields[std::string(name)] = value; }
    void Field(std::string_view name, std::string_view value) override {
        fields[std::string(name)] = std::string(value);
    }
    void Field(std::string_view name, const glm::vec3& v) override {
        fields[std::string(name)] = {v.x, v.y, v.z};
    }
    void Field(std::string_view name, const std::vector<int>& value) override {
        fields[std::string(name)] = value;
    }
    using Inspector::Field;

    // Starts as an empty object, so a component that reports nothing shows as {} and not as null.
    // A name reported twice keeps its last value.
    nlohmann::json fields = nlohmann::json::object();
};

inline nlohmann::json Vec3Json(const glm::vec3& v) { return {v.x, v.y, v.z}; }

// name, tag, active, position and every component's fields.
inline nlohmann::json DescribeObject(const SceneObject& o) {
    nlohmann::json comps = nlohmann::json::object();
    for (const auto& c : o.Components()) {
        // A destroyed component can still be in the list and must not be inspected.
        if (c->IsDestroyed()) continue;
        JsonInspector inspector;
        c->Inspect(inspector);
        // Type names are the keys, so of two components with the same type name the later one is
        // shown.
        comps[c->TypeName()] = inspector.fields;
    }
    return {{"name", o.Name()},
            {"tag", o.Tag()},
            {"active", o.ActiveInHierarchy()},
            {"position", Vec3Json(o.Position())},
            {"components", comps}};
}

}  // namespace vt::headless
