#pragma once
// An RGBA colour, each channel 0..1.
namespace vt {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
    constexpr bool operator==(const Color&) const = default;
};

}  // namespace vt
