/*
 * Turns the farm's JSON text into a FarmLayout plus a list of error lines, without throwing on
 * malformed text. ParseFarmLayout reads the single points first, then the tutorial path and decor,
 * then hands the crop groups to ReadGroups, which checks them and puts them in staff order. One
 * Reader is passed through these steps and appends to the result's error list, so one run reports
 * many bad entries. The buy ring check comes last because it compares the start points with the
 * fields of the accepted groups.
 */
#include "scene/farm_layout.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "farm/farm_rules.h"

namespace vt {
namespace {
using nlohmann::json;

// World x and z limits of the farmer's walking area; both ends count as inside.
constexpr float kMinX = -144.3f, kMaxX = -82.7f, kMinZ = -117.3f, kMaxZ = -82.7f;

// Writes out only when all three elements are numbers, so a failed read leaves the caller's
// default in place.
bool ReadVec3(const json& j, glm::vec3& out) {
    if (!j.is_array() || j.size() != 3) return false;
    for (const auto& v : j)
        if (!v.is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    return true;
}

// Height is ignored: y may have any value.
bool InsideWalkBounds(const glm::vec3& p) { return p.x >= kMinX && p.x <= kMaxX && p.z >= kMinZ && p.z <= kMaxZ; }

// Holds a reference to the caller's error list, so that list must outlive the Reader.
class Reader {
public:
    explicit Reader(std::vector<std::string>& errors) : errors_(errors) {}
    void Error(const std::string& what) { errors_.push_back("farm.json: " + what); }
    // A point the farmer must reach.
    bool Spot(const json& parent, const char* key, const std::string& path, glm::vec3& out, bool reachable) {
        if (!parent.is_object() || !parent.contains(key) || !ReadVec3(parent[key], out)) {
            Error(path + " must be [x, y, z]");
            return false;
        }
        // By now the point is already in out: a caller that ignores the result keeps the
        // coordinates even though they were reported.
        if (reachable && !InsideWalkBounds(out)) {
            Error(path + " lies outside the farmer's walking area");
            return false;
        }
        return true;
    }

private:
    std::vector<std::string>& errors_;
};

// Accepts a group only as a whole. A group with any fault is reported and dropped, while the loop
// goes on to the next one.
void ReadGroups(const json& root, Reader& r, FarmLayout& out) {
    if (!root.contains("groups") || !root["groups"].is_array()) {
        r.Error("groups must be a list");
        return;
    }
    std::array<bool, kFieldTypeCount> seen{};
    int g = 0;
    for (const auto& jg : root["groups"]) {
        // The counter advances before any continue, so the number in a message matches the group's
        // place in the file.
        const std::string gpath = "groups[" + std::to_string(g++) + "]";
        if (!jg.is_object() || !jg.contains("crop") || !jg["crop"].is_string()) {
            r.Error(gpath + ".crop is missing");
            continue;
        }
        const std::string cropName = jg["crop"].get<std::string>();
        const auto crop = FieldTypeFromName(cropName);
        if (!crop) {
            r.Error(gpath + ".crop \"" + cropName + "\" is not a crop");
            continue;
        }
        if (seen[static_cast<std::size_t>(*crop)]) {
            r.Error(gpath + " repeats the crop " + cropName);
            continue;
        }
        FarmGroupLayout group;
        group.crop = *crop;
        if (!r.Spot(jg, "info", gpath + ".info", group.info, false)) continue;
        if (!jg.contains("fields") || !jg["fields"].is_array() || jg["fields"].size() != 9) {
            r.Error(gpath + " (" + cropName + ") must list nine fields");
            continue;
        }
        std::array<bool, 9> indexSeen{};
        // A bad field clears this flag instead of ending the loop, so the remaining fields are
        // still checked and reported in the same run.
        bool ok = true;
        int f = 0;
        for (const auto& jf : jg["fields"]) {
            const std::string fpath = cropName + "_field[" + std::to_string(f++) + "]";
            FarmFieldLayout field;
            if (!jf.is_object() || !jf.contains("index") || !jf["index"].is_number_integer() ||
                !jf.contains("level") || !jf["level"].is_number_integer()) {
                r.Error(fpath + " needs an integer index and level");
                ok = false;
                continue;
            }
            field.index = jf["index"].get<int>();
            field.level = jf["level"].get<int>();
            // With exactly nine entries, a 0..8 range and no repeats, a group that passes has
            // every index once. The entries may still come in any order.
            if (field.index < 0 || field.index > 8 || indexSeen[static_cast<std::size_t>(field.index)]) {
                r.Error(fpath + " has a missing or repeated index " + std::to_string(field.index));
                ok = false;
                continue;
            }
            // Marked before the level and position checks, so a second field with this index
            // counts as a repeat even if this one fails later.
            indexSeen[static_cast<std::size_t>(field.index)] = true;
            if (field.level < 1 || field.level > 13) {
                r.Error(fpath + " level " + std::to_string(field.level) + " is outside 1..13");
                ok = false;
                continue;
            }
            if (!r.Spot(jf, "position", fpath + ".position", field.position, true)) {
                ok = false;
                continue;
            }
            group.fields.push_back(field);
        }
        // A staff member's path needs all nine fields.
        if (!ok) {
            r.Error(gpath + " (" + cropName + ") skipped");
            continue;
        }
        // Set only on acceptance: if the first group for a crop is rejected, a later valid one can
        // still take its place.
        seen[static_cast<std::size_t>(*crop)] = true;
        out.groups.push_back(std::move(group));
    }
    // Staff take the groups in a fixed order.
    std::vector<FarmGroupLayout> ordered;
    // Each crop occurs at most once in out.groups, so the first match is the only one. Moving a
    // group out leaves its crop value intact, and later searches can still compare it.
    for (FieldType crop : kStaffGroupOrder) {
        auto it = std::find_if(out.groups.begin(), out.groups.end(), [crop](const auto& gr) { return gr.crop == crop; });
        if (it == out.groups.end()) {
            r.Error(std::string("no group for the crop ") + std::string(FieldTypeName(crop)));
            continue;
        }
        ordered.push_back(std::move(*it));
    }
    out.groups = std::move(ordered);
}

}  // namespace

// Measures from the spot to the nearest point of the square, in x and z only. An offset of (2.5,
// 0) leaves (1.25, 0) outside, and 1.5625 <= 1.5625 is a hit; (2.25, 2.25) leaves (1, 1), and 2 is
// a miss, because the ring's corners are round.
bool InBuyRing(const glm::vec3& spot, const glm::vec3& field) {
    // The farmer's reach round the spot meets the field's square.
    const glm::vec2 outside = glm::max(
        glm::abs(glm::vec2(spot.x - field.x, spot.z - field.z)) - glm::vec2(kFieldHalfSize), glm::vec2(0.0f));
    return glm::dot(outside, outside) <= kFarmerFieldReach * kFarmerFieldReach;
}

// Only reports; nothing is moved. When both starts are the same point, a hit gives one line under
// each name.
std::vector<std::string> StartsInBuyRings(const FarmLayout& layout) {
    std::vector<std::string> out;
    const std::pair<const char*, glm::vec3> starts[] = {{"farmerStart", layout.farmerStart},
                                                        {"farmerStartWithStore", layout.farmerStartWithStore}};
    for (const auto& [name, spot] : starts)
        for (const auto& group : layout.groups)
            for (const auto& f : group.fields)
                if (InBuyRing(spot, f.position))
                    out.push_back("farm.json: " + std::string(name) + " lies in the buy ring of " +
                                  std::string(FieldTypeName(group.crop)) + "_" + std::to_string(f.index));
    return out;
}

FarmLayoutResult ParseFarmLayout(std::string_view text) {
    FarmLayoutResult result;
    Reader r(result.errors);
    // The false argument turns off parse exceptions: bad text comes back as a discarded value,
    // tested next.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        r.Error("not a JSON object");
        return result;
    }
    FarmLayout& out = result.layout;
    r.Spot(root, "origin", "origin", out.origin, true);
    r.Spot(root, "farmerStart", "farmerStart", out.farmerStart, true);
    // An optional key. Its fallback copies farmerStart, which therefore has to be read first.
    if (root.contains("farmerStartWithStore")) {
        r.Spot(root, "farmerStartWithStore", "farmerStartWithStore", out.farmerStartWithStore, true);
    } else {
        out.farmerStartWithStore = out.farmerStart;
    }
    r.Spot(root, "staffManager", "staffManager", out.staffManager, false);
    // The key is tested first because operator[] on a const json object must not be given a
    // missing key.
    if (root.contains("ground")) {
        r.Spot(root["ground"], "position", "ground.position", out.groundPosition, false);
        r.Spot(root["ground"], "size", "ground.size", out.groundSize, false);
    } else {
        r.Error("ground is missing");
    }
    // An empty object stands in for a missing barn, so each of its five points is then reported by
    // name.
    const json barn = root.value("barn", json::object());
    r.Spot(barn, "position", "barn.position", out.barn, false);
    r.Spot(barn, "unloadCentre", "barn.unloadCentre", out.unloadCentre, true);
    r.Spot(barn, "upgradeSpot", "barn.upgradeSpot", out.upgradeSpot, true);
    r.Spot(barn, "staffSpot", "barn.staffSpot", out.staffSpot, true);
    r.Spot(barn, "boardAnchor", "barn.boardAnchor", out.boardAnchor, false);
    const json tut = root.value("tutorial", json::object());
    r.Spot(tut, "barnArrow", "tutorial.barnArrow", out.barnArrow, false);
    if (tut.contains("dragPath") && tut["dragPath"].is_array()) {
        for (const auto& p : tut["dragPath"]) {
            // A bad point is dropped and its neighbours become adjacent in the path.
            if (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number()) {
                out.dragPath.emplace_back(p[0].get<float>(), p[1].get<float>());
            } else {
                r.Error("tutorial.dragPath has a point that is not [x, y]");
            }
        }
    }
    const json decor = root.value("decor", json::object());
    for (const char* key : {"fence", "tree"}) {
        if (!decor.contains(key)) continue;
        int i = 0;
        for (const auto& p : decor[key]) {
            glm::vec3 v;
            if (ReadVec3(p, v)) {
                (std::string_view(key) == "fence" ? out.fences : out.trees).push_back(v);
            } else {
                r.Error(std::string("decor.") + key + "[" + std::to_string(i) + "] must be [x, y, z]");
            }
            // Counts bad entries too, so messages give the file's index although the stored list
            // closes the gaps.
            ++i;
        }
    }
    ReadGroups(root, r, out);
    for (std::string& e : StartsInBuyRings(out)) result.errors.push_back(std::move(e));
    return result;
}

}  // namespace vt
