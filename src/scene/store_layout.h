#pragma once
// The store's layout data (assets/scene/store.json): stalls, queue points,
// the spots of thieves, the guard and gift boxes, the truck's loop points and
// the produce buyer's spot; parsed and checked for consistency on load.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace vt {

struct AreaXZ {
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    bool Contains(const glm::vec3& p) const { return p.x >= minX && p.x <= maxX && p.z >= minZ && p.z <= maxZ; }
};

struct StallLayout {
    int myLevel = 0;
    int storeIndex = 0;
    glm::vec3 position{0.0f};
    bool needUnlockByAd = false;
};

struct StoreLayout {
    AreaXZ bounds;
    glm::vec3 playerStart{0.0f};
    glm::vec3 groundCenter{0.0f}, groundSize{1.0f};
    std::array<glm::vec3, 4> wayPaths{};
    glm::vec3 coinPileCenter{0.0f}, coinPileSize{1.0f};
    std::vector<StallLayout> stalls;
    glm::vec3 thiefStart{0.0f}, thiefApproachOffset{0.0f};
    float thiefExitX = 0.0f;
    AreaXZ guardWide, guardNarrow;
    int guardNarrowsAfterStall = 9;
    glm::vec3 giftOrigin{0.0f};
    std::vector<glm::vec3> giftSpots;
    glm::vec3 truckIn{0.0f}, truckCenter{0.0f}, truckOut{0.0f}, truckOut2{0.0f};
    int truckBoxes = 3;
    std::vector<glm::vec3> road;  // y unused
    glm::vec3 vendorContent{0.0f}, vendorPoint{0.0f};
    std::vector<glm::vec3> trees;
    glm::vec3 sign{0.0f};
};

// Half the side of a bought stall's square trigger.
inline constexpr float kStallHalfSize = 2.5f;

// Null when the text is not a layout at all; the message says why.
std::optional<StoreLayout> ParseStoreLayout(std::string_view text, std::string* error = nullptr);
// Every inconsistency found; empty when the layout is sound.
std::vector<std::string> ValidateStoreLayout(const StoreLayout& layout);
// The layout compiled into the game; problems are logged.
const StoreLayout& LoadedStoreLayout();

}  // namespace vt
