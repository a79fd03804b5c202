#pragma once
// The files of assets/ (layouts, text tables), built into the binary by the
// build, so the game reads them without a file system.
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
