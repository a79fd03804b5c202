// Steering under the real follow camera: a steady drag walks the farmer and
// the store player straight the way the finger moves, in every direction.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "farm_scenario.h"

namespace vt {
namespace {

using nlohmann::json;
using testing::FarmPlayer;
using testing::Walker;

constexpr double kWidth = 540.0, kHeight = 960.0;

struct Flat {
    double x = 0.0, z = 0.0;
};
Flat At(const json& p) { return {p[0].get<double>(), p[2].get<double>()}; }

// The ground direction that a finger moving (sx, sy) on the screen points to
// under the camera as it is now.
Flat GroundDirectionOf(FarmPlayer& p, const Flat& at, double sx, double sy) {
    auto screen = [&](double x, double z) {
        const json s = p.Ask({{"op", "project"}, {"x", x}, {"y", 0.0}, {"z", z}});
        return std::pair{s["x"].get<double>(), s["y"].get<double>()};
    };
    const auto o = screen(at.x, at.z), ex = screen(at.x + 1.0, at.z), ez = screen(at.x, at.z + 1.0);
    // Screen motion per unit of world x and z; solve for the world motion.
    const double a = ex.first - o.first, b = ez.first - o.first, c = ex.second - o.second, d = ez.second - o.second;
    const double det = a * d - b * c;
    Flat w{(d * sx - b * sy) / det, (-c * sx + a * sy) / det};
    const double len = std::hypot(w.x, w.z);
    return {w.x / len, w.z / len};
}

struct DragCase {
    const char* name;
    double sx, sy;  // screen direction, y up
};

TEST(Steering, ASteadyDragWalksSixUnitsStraightThatWayOnTheFarmAndInTheStore) {
    const DragCase cases[] = {{"right", 1, 0},     {"up right", 1, 1},  {"up", 0, 1},     {"up left", -1, 1},
                              {"left", -1, 0},     {"down left", -1, -1}, {"down", 0, -1}, {"down right", 1, -1}};
    GameOptions options;
    options.screenWidth = static_cast<int>(kWidth);
    options.screenHeight = static_cast<int>(kHeight);
    headless::HeadlessDriver driver(options);
    FarmPlayer p(driver, kWidth, kHeight);
    for (Walker who : {Walker::Farmer, Walker::StorePlayer}) {
        for (const DragCase& c : cases) {
            SCOPED_TRACE(std::string(who == Walker::Farmer ? "farmer, " : "store player, ") + c.name);
            // Free play with no coins: nothing on the way is bought or opened.
            p.Ask({{"op", "store_delete_all"}});
            for (auto [key, value] : {std::pair{"KEY_TutorialIndex", 13}, std::pair{"KEY_IsBarTutorial", 0},
                                      std::pair{"KEY_COIN_AMOUNT", 0}})
                p.Ask({{"op", "store_set"}, {"key", key}, {"int", value}});
            p.Ask({{"op", "reload"}});
            p.PressPlay();
            if (who == Walker::StorePlayer) {
                ASSERT_TRUE(p.Click("GameManager.OnButtonStoreClick"));
                p.Step(30);
            }
            const Flat start = At(p.Position(who));
            const double len = std::hypot(c.sx, c.sy);
            const Flat want = GroundDirectionOf(p, start, c.sx / len, c.sy / len);

            double fx = kWidth * 0.5, fy = kHeight * 0.45;
            p.Ask({{"op", "touch"}, {"phase", "down"}, {"x", fx}, {"y", fy}});
            p.Step(1);
            Flat now = start;
            double walked = 0.0, offLine = 0.0;
            for (int frame = 0; frame < 150 && walked < 6.0; ++frame) {
                fx += 2.5 * c.sx / len;
                fy += 2.5 * c.sy / len;
                p.Ask({{"op", "touch"}, {"phase", "move"}, {"x", fx}, {"y", fy}});
                p.Step(1);
                now = At(p.Position(who));
                const Flat d{now.x - start.x, now.z - start.z};
                walked = d.x * want.x + d.z * want.z;
                offLine = std::max(offLine, std::abs(d.x * want.z - d.z * want.x));
            }
            p.Ask({{"op", "touch"}, {"phase", "up"}, {"x", fx}, {"y", fy}});
            EXPECT_GE(walked, 6.0) << "walked " << walked;
            EXPECT_LT(offLine, 0.3) << "strayed " << offLine << " from the line";
        }
    }
}

}  // namespace
}  // namespace vt
