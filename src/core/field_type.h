/*
 * Numbers the crops and converts between a crop and its name. The enum value is also the index
 * into the name table, so the enum and the table must keep the same order.
 */
#pragma once
// The ten crop kinds and the state of a land tile.
#include <array>
#include <optional>
#include <string_view>

namespace vt {

enum class FieldType {
    Potato = 0,
    Tomato = 1,
    Salad = 2,
    Carrot = 3,
    Avocado = 4,
    PurpleOnion = 5,
    Burdock = 6,
    LotusRoot = 7,
    Pumpkin = 8,
    Mushroom = 9,
};

// Raise this together with the enum and both arrays: an array left one entry short still compiles,
// with an empty name or a second Potato at its end.
inline constexpr int kFieldTypeCount = 10;

inline constexpr std::array<std::string_view, kFieldTypeCount> kFieldTypeNames = {
    "Potato", "Tomato", "Salad", "Carrot", "Avocado",
    "PurpleOnion", "Burdock", "LotusRoot", "Pumpkin", "Mushroom",
};

inline constexpr std::array<FieldType, kFieldTypeCount> kAllFieldTypes = {
    FieldType::Potato, FieldType::Tomato, FieldType::Salad, FieldType::Carrot,
    FieldType::Avocado, FieldType::PurpleOnion, FieldType::Burdock, FieldType::LotusRoot,
    FieldType::Pumpkin, FieldType::Mushroom,
};

constexpr bool IsValidFieldType(FieldType type) {
    // Catches integers cast to the enum, such as -1 or 10, before they index the table.
    const int v = static_cast<int>(type);
    return v >= 0 && v < kFieldTypeCount;
}

// The crop's name as keys use it ("PurpleOnion"); empty for a value outside the enum.
constexpr std::string_view FieldTypeName(FieldType type) {
    return IsValidFieldType(type) ? kFieldTypeNames[static_cast<int>(type)] : std::string_view();
}

// The match is exact: "Carrot" gives value 3, while "carrot" gives nullopt.
constexpr std::optional<FieldType> FieldTypeFromName(std::string_view name) {
    for (int i = 0; i < kFieldTypeCount; ++i) {
        if (kFieldTypeNames[i] == name) return static_cast<FieldType>(i);
    }
    return std::nullopt;
}

enum class LandStatus {
    None = 0,
    Clear = 1,
    HaveSeed = 2,
    GrowUp = 3,
};

}  // namespace vt
