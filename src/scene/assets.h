#pragma once
// Layout files from assets/, built into the binary.
#include <optional>
#include <span>
#include <string_view>

namespace vt {

struct EmbeddedAsset {
    std::string_view path;  // relative to assets/, e.g. "scene/farm.json"
    std::string_view text;
};

std::span<const EmbeddedAsset> EmbeddedAssets();

inline std::optional<std::string_view> FindAsset(std::string_view path) {
    for (const auto& a : EmbeddedAssets())
        if (a.path == path) return a.text;
    return std::nullopt;
}

}  // namespace vt
