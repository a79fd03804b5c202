#pragma once
// The farm's layout data (assets/scene/farm.json), read and checked. A bad
// entry is reported by name and left out; the rest of the farm still loads.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "core/field_type.h"

namespace vt {

struct FarmFieldLayout {
    int index = 0;
    int level = 1;
    glm::vec3 position{0.0f};
};

struct FarmGroupLayout {
    FieldType crop = FieldType::Potato;
    glm::vec3 info{0.0f};
    std::vector<FarmFieldLayout> fields;  // path order
};

struct FarmLayout {
    glm::vec3 origin{0.0f};
    glm::vec3 groundPosition{0.0f};
    glm::vec3 groundSize{90.0f, 1.0f, 60.0f};
    glm::vec3 farmerStart{0.0f};
    glm::vec3 farmerStartWithStore{0.0f};  // once the store button shows (tutorial step 7 on)
    glm::vec3 barn{0.0f}, unloadCentre{0.0f}, upgradeSpot{0.0f}, staffSpot{0.0f}, boardAnchor{0.0f};
    glm::vec3 staffManager{0.0f};
    glm::vec3 barnArrow{0.0f};
    std::vector<glm::vec2> dragPath;
    std::vector<glm::vec3> fences, trees;
    std::vector<FarmGroupLayout> groups;  // staff assignment order
};

struct FarmLayoutResult {
    FarmLayout layout;
    std::vector<std::string> errors;  // one line per bad entry, naming it
};

// The group order staff are handed out in.
inline constexpr std::array<FieldType, kFieldTypeCount> kStaffGroupOrder = {
    FieldType::Salad,  FieldType::Tomato,      FieldType::Carrot,  FieldType::Potato,    FieldType::Avocado,
    FieldType::PurpleOnion, FieldType::Burdock, FieldType::LotusRoot, FieldType::Pumpkin, FieldType::Mushroom};

// A farmer standing within this reach of a field's square pays for it.
inline constexpr float kFieldHalfSize = 1.25f;
inline constexpr float kFarmerFieldReach = 1.25f;

// Whether a farmer standing at `spot` would reach the field at `field`.
bool InBuyRing(const glm::vec3& spot, const glm::vec3& field);

// One line for every start point that lies in a field's buy ring: a farmer
// placed there would pay for a field nobody chose.
std::vector<std::string> StartsInBuyRings(const FarmLayout& layout);

FarmLayoutResult ParseFarmLayout(std::string_view text);

}  // namespace vt
