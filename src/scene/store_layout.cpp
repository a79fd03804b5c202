/*
 * Turns the store's JSON text into a StoreLayout and looks for contradictions between its values.
 * LoadedStoreLayout drives the path once per run: it finds the asset, ParseStoreLayout converts it
 * or gives up as a whole, and ValidateStoreLayout lists what does not fit together. The two stages
 * fail differently: unreadable text yields a default layout with no stalls, while a readable but
 * inconsistent one is logged and still used. Callers must therefore cope with both an empty stall
 * list and odd positions.
 */
#include "scene/store_layout.h"

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <nlohmann/json.hpp>
#include <set>

#include "core/define.h"
#include "platform/log.h"
#include "platform/assets.h"

namespace vt {
namespace {
using nlohmann::json;

// The checked at() throws on a missing element, which ParseStoreLayout turns into a failed parse;
// elements past the third are ignored.
glm::vec3 Vec3(const json& j) { return {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>()}; }
glm::vec3 XZ(const json& j) { return {j.at(0).get<float>(), 0.0f, j.at(1).get<float>()}; }
// A whole number that fits an int; a fraction or a number out of range is an
// error, not a value cast into range.
int Int(const json& j) {
    // A number written as 3.0 is stored by the JSON library as floating point, so it is rejected
    // here too.
    if (!j.is_number_integer()) throw std::invalid_argument("expected a whole number, got " + j.dump());
    const auto v = j.get<long long>();
    // Unsigned values are tested before the signed range check because the conversion to long long
    // can wrap: 18446744073709551615 would arrive as -1 and pass the test below.
    if (j.is_number_unsigned() && j.get<unsigned long long>() > static_cast<unsigned long long>(INT_MAX))
        throw std::out_of_range("number out of range: " + j.dump());
    if (v < INT_MIN || v > INT_MAX) throw std::out_of_range("number out of range: " + j.dump());
    return static_cast<int>(v);
}
AreaXZ Area(const json& j) {
    return {j.at("minX").get<float>(), j.at("maxX").get<float>(), j.at("minZ").get<float>(), j.at("maxZ").get<float>()};
}

// Height is ignored and the comparison is strict, so a point exactly 2.5 from the centre on either
// axis counts as outside.
bool InsideStall(const glm::vec3& p, const StallLayout& s) {
    return std::abs(p.x - s.position.x) < kStallHalfSize && std::abs(p.z - s.position.z) < kStallHalfSize;
}

std::string Where(const glm::vec3& p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.z) + ")";
}
}  // namespace

// An exception from any step abandons the half-filled layout, so a caller gets a complete one or
// nothing. Contradictory values still parse; finding them is left to ValidateStoreLayout.
std::optional<StoreLayout> ParseStoreLayout(std::string_view text, std::string* error) {
    try {
        const json j = json::parse(text);
        StoreLayout l;
        l.bounds = Area(j.at("bounds"));
        l.playerStart = Vec3(j.at("playerStart"));
        l.groundCenter = Vec3(j.at("ground").at("center"));
        l.groundSize = Vec3(j.at("ground").at("size"));
        const auto& paths = j.at("wayPaths");
        // The array in the layout fixes the count at four: a shorter list throws, and further
        // points are ignored.
        for (std::size_t i = 0; i < l.wayPaths.size(); ++i) l.wayPaths[i] = Vec3(paths.at(i));
        l.coinPileCenter = Vec3(j.at("coinPile").at("center"));
        l.coinPileSize = Vec3(j.at("coinPile").at("size"));
        for (const auto& s : j.at("stalls")) {
            l.stalls.push_back({Int(s.at("myLevel")), Int(s.at("storeIndex")), Vec3(s.at("position")),
                                s.value("needUnlockByAd", false)});
        }
        const auto& thief = j.at("thief");
        l.thiefStart = Vec3(thief.at("start"));
        l.thiefApproachOffset = Vec3(thief.at("approachOffset"));
        l.thiefExitX = thief.at("exitX").get<float>();
        const auto& guard = j.at("guard");
        l.guardWide = Area(guard.at("wide"));
        l.guardNarrow = Area(guard.at("narrow"));
        l.guardNarrowsAfterStall = Int(guard.at("narrowsAfterStall"));
        l.giftOrigin = Vec3(j.at("giftBox").at("origin"));
        for (const auto& s : j.at("giftBox").at("spots")) l.giftSpots.push_back(Vec3(s));
        const auto& truck = j.at("truck");
        l.truckIn = Vec3(truck.at("inPos"));
        l.truckCenter = Vec3(truck.at("centerPos"));
        l.truckOut = Vec3(truck.at("outPos"));
        l.truckOut2 = Vec3(truck.at("outPos2"));
        l.truckBoxes = truck.value("boxes", 3);
        for (const auto& p : j.at("road")) l.road.push_back(XZ(p));
        l.vendorContent = Vec3(j.at("vendor").at("content"));
        l.vendorPoint = Vec3(j.at("vendor").at("vendorPoint"));
        for (const auto& p : j.at("decor").at("trees")) l.trees.push_back(XZ(p));
        l.sign = XZ(j.at("decor").at("sign"));
        return l;
    } catch (const std::exception& e) {
        if (error != nullptr) *error = e.what();
        return std::nullopt;
    }
}

// Collects problems instead of stopping at the first, so one run shows everything to be corrected
// in the data.
std::vector<std::string> ValidateStoreLayout(const StoreLayout& l) {
    std::vector<std::string> problems;
    auto problem = [&](std::string text) { problems.push_back(std::move(text)); };
    // The price table sets how many stalls there must be; adding a price without adding a stall is
    // reported.
    const int count = static_cast<int>(Define::UNLOCK_NEW_STALL_PRICE.size());
    if (static_cast<int>(l.stalls.size()) != count) problem("expected " + std::to_string(count) + " stalls");

    std::set<int> levels, indices;
    for (const auto& s : l.stalls) {
        const std::string name = "stall " + std::to_string(s.myLevel);
        // The insert comes first so the level is recorded even when it is out of range, and a
        // repeat is caught by its false result. Levels run from 1 to count, store indices from 0
        // to count - 1.
        if (!levels.insert(s.myLevel).second || s.myLevel < 1 || s.myLevel > count) problem(name + ": bad MyLevel");
        if (!indices.insert(s.storeIndex).second || s.storeIndex < 0 || s.storeIndex >= count)
            problem(name + ": bad storeIndex");
        // Checked both ways: stall 3 without the flag is as wrong as stall 5 with it.
        if (s.needUnlockByAd != (s.myLevel == 3 || s.myLevel == 8))
            problem(name + ": only stalls 3 and 8 are ad stalls");
        if (!l.bounds.Contains(s.position)) problem(name + ": outside the store " + Where(s.position));
        // The store player must be able to stand at the stall, at its pile
        // and where the thief stops.
        const glm::vec3 approach = s.position + l.thiefApproachOffset;
        if (!l.bounds.Contains(approach)) problem(name + ": thief approach point outside the store");
        const glm::vec3 pile = s.position + l.coinPileCenter;
        if (!l.bounds.Contains(pile)) problem(name + ": coin pile outside the store");
        for (const auto& other : l.stalls) {
            if (&other == &s) continue;
            // Two stalls clash when their centres are less than 2 * 2.5 + 1 = 6 apart on both
            // axes, which leaves a gap of at least 1 between triggers. Stalls 5 apart in x but 8
            // in z pass. A clashing pair is reported twice, once from each side.
            if (std::abs(other.position.x - s.position.x) < 2 * kStallHalfSize + 1.0f &&
                std::abs(other.position.z - s.position.z) < 2 * kStallHalfSize + 1.0f)
                problem(name + ": overlaps stall " + std::to_string(other.myLevel));
            if (InsideStall(approach, other)) problem(name + ": thief approach point inside another stall");
        }
    }
    // Each path point is consistent with the queue: new customers enter
    // three steps behind the head, so the queue lines up after its moves.
    const glm::vec3 entry = l.wayPaths[1] + glm::vec3(3 * 1.3f, 0, 0);
    // With steps of 1.3 the head must lie 3.9 further along x than the second point: a second
    // point at x = 1 needs the head at x = 4.9, with 0.05 allowed for rounding.
    if (glm::length(entry - l.wayPaths[0]) > 0.05f) problem("queue entry must be three steps behind its head");

    // The pile's trigger stays clear of its stall's, so the two never report
    // each other every physics step.
    if (std::abs(l.coinPileCenter.x) - l.coinPileSize.x * 0.5f < kStallHalfSize)
        problem("coin pile trigger overlaps its stall's trigger");

    auto freeSpot = [&](const glm::vec3& p, const std::string& what) {
        if (!l.bounds.Contains(p)) problem(what + " outside the store " + Where(p));
        for (const auto& s : l.stalls)
            if (InsideStall(p, s)) problem(what + " inside stall " + std::to_string(s.myLevel));
    };
    freeSpot(l.playerStart, "player start");
    freeSpot(l.thiefStart, "thief start");
    for (const auto& g : l.giftSpots) freeSpot(g, "gift spot");
    if (l.giftSpots.size() != 9) problem("expected nine gift spots");
    // The minimum and maximum corners are enough, since the bounds are an axis-aligned rectangle
    // and hold everything between two points they contain.
    for (const auto& [x, z] : {std::pair{l.guardWide.minX, l.guardWide.minZ}, std::pair{l.guardWide.maxX, l.guardWide.maxZ},
                               std::pair{l.guardNarrow.minX, l.guardNarrow.minZ},
                               std::pair{l.guardNarrow.maxX, l.guardNarrow.maxZ}})
        if (!l.bounds.Contains({x, 0, z})) problem("guard patrol outside the store");
    if (l.guardNarrow.minX < l.guardWide.minX) problem("narrow patrol must lie within the wide one");
    // Once the named stall is bought the narrow patrol keeps clear of it.
    for (const auto& s : l.stalls) {
        // With a threshold of 9, stalls 9 and up are tested: one centred at x = -10 reaches to
        // -7.5, so the narrow patrol may not start below that.
        if (s.myLevel < l.guardNarrowsAfterStall) continue;
        if (s.position.x + kStallHalfSize > l.guardNarrow.minX) problem("narrow patrol overlaps a late stall");
    }
    if (l.thiefExitX <= l.bounds.maxX) problem("thief exit must lie outside the store");
    if (l.road.size() < 2) problem("the road needs two points");
    return problems;
}

const StoreLayout& LoadedStoreLayout() {
    // The static initialiser runs on the first call only, and the returned reference stays valid
    // afterwards. Edits to the asset during a run have no effect.
    static const StoreLayout layout = [] {
        std::string error;
        const auto text = FindAsset("scene/store.json");
        auto parsed = text ? ParseStoreLayout(*text, &error) : std::nullopt;
        if (!parsed) {
            Log::Error("store layout unreadable: " + (text ? error : std::string("scene/store.json missing")));
            return StoreLayout{};
        }
        for (const auto& p : ValidateStoreLayout(*parsed)) Log::Error("store layout: " + p);
        return *parsed;
    }();
    return layout;
}

}  // namespace vt
