// The farm as built from its layout, played through its components: fields
// opening by level and paid for coin by coin, growth and harvest, damaged
// saves, the barn's unloading, board and panel, and the staff.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/game_manager.h"
#include "farm/farm_query.h"
#include "farm/farm_rules.h"
#include "farm/fruit.h"
#include "farm/staff_manager.h"
#include "farm/the_land.h"
#include "farm/the_seed.h"
#include "farm/the_staff.h"
#include "farm_fixture.h"
#include "platform/assets.h"
#include "scene/farm_layout.h"
#include "core/define.h"
#include "platform/input.h"
#include "platform/physics.h"

namespace vt {
namespace {

using testing::FarmFixture;

// Plays the real farm scene on a store in memory and checks it through its components; the first
// three tests only parse the layout. The usual path is to write a save, call Reload so that a new
// scene reads it, run frames until tiles, groups and staff are restored, then act and compare
// UserData with the objects. Frames last a sixtieth of a second, so 70 of them outlast the one
// second a group takes to gather its tiles. References to scene objects must be fetched again
// after a Reload.
TEST(FarmLayoutData, TenGroupsOfNineInsideTheWalkingArea) {
    const auto parsed = ParseFarmLayout(*FindAsset("scene/farm.json"));
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(parsed.errors.empty()) << parsed.errors.front();
    ASSERT_EQ(parsed.layout.groups.size(), 10u);
    std::set<int> levels;
    for (std::size_t g = 0; g < 10; ++g) {
        const auto& group = parsed.layout.groups[g];
        // The position of a group in the layout is part of the contract: it must match
        // kStaffGroupOrder entry by entry.
        EXPECT_EQ(group.crop, kStaffGroupOrder[g]);
        ASSERT_EQ(group.fields.size(), 9u);
        for (const auto& f : group.fields) levels.insert(f.level);
    }
    // The first field of each crop opens at the level that announces it.
    const int firstLevel[kFieldTypeCount] = {4, 1, 1, 4, 5, 6, 7, 7, 8, 9};
    // The table is indexed by the crop's enum value, not by the group's position in the layout.
    for (const auto& group : parsed.layout.groups)
        EXPECT_EQ(group.fields[0].level, firstLevel[static_cast<int>(group.crop)]) << FieldTypeName(group.crop);
    for (int level = 1; level <= 13; ++level) EXPECT_TRUE(levels.count(level)) << "nothing opens at " << level;
    // Work on a field never unloads by accident: every field lies clear of the
    // unloading zone, even standing at its near edge.
    for (const auto& group : parsed.layout.groups)
        for (const auto& f : group.fields)
            EXPECT_GT(glm::distance(f.position, parsed.layout.unloadCentre), 7.5f + 2.5f)
                << FieldTypeName(group.crop) << "_" << f.index;
}

TEST(FarmLayoutData, NoStartPointLiesInABuyRing) {
    FarmLayout layout = ParseFarmLayout(*FindAsset("scene/farm.json")).layout;
    EXPECT_TRUE(StartsInBuyRings(layout).empty());
    // Every start stays clear of every field, at any game level.
    for (const glm::vec3& start : {layout.farmerStart, layout.farmerStartWithStore})
        for (const auto& group : layout.groups)
            for (const auto& f : group.fields)
                EXPECT_FALSE(InBuyRing(start, f.position)) << FieldTypeName(group.crop) << "_" << f.index;
    // A start 0.9 from a field's ring is named.
    const glm::vec3 burdock2 = layout.groups[6].fields[2].position;
    ASSERT_EQ(layout.groups[6].crop, FieldType::Burdock);
    // Moves the start to 0.9 beyond the field's edge in z and slightly off its middle in x, which
    // is still within the farmer's reach.
    layout.farmerStartWithStore = burdock2 + glm::vec3(0.5f, 0.0f, kFieldHalfSize + 0.9f);
    const auto named = StartsInBuyRings(layout);
    EXPECT_TRUE(std::any_of(named.begin(), named.end(), [](const std::string& e) {
        return e.find("farmerStartWithStore lies in the buy ring of Burdock_2") != std::string::npos;
    }));
    // Just beyond reach of the ring it is not.
    EXPECT_FALSE(InBuyRing(burdock2 + glm::vec3(kFieldHalfSize + kFarmerFieldReach + 0.05f, 0.0f, 0.0f), burdock2));
    // The two checks stand 0.05 on either side of half size plus reach. They follow a change of
    // the constants but catch a change of the formula, and they avoid an exact float comparison at
    // the limit.
    EXPECT_TRUE(InBuyRing(burdock2 + glm::vec3(kFieldHalfSize + kFarmerFieldReach - 0.05f, 0.0f, 0.0f), burdock2));
}

TEST(FarmLayoutData, BadEntriesAreNamedAndSkipped) {
    // One text with several mistakes: an unknown crop, a salad group with one field instead of
    // nine, a start point outside the farm, and crops that have no group. The parser has to go on
    // after each of them to report them all.
    const auto parsed = ParseFarmLayout(R"({"origin":[-113,0,-100],"farmerStart":[0,0,0],
        "groups":[{"crop":"Banana","info":[0,0,0],"fields":[]},
                  {"crop":"Salad","info":[0,0,0],"fields":[{"index":0,"level":40,"position":[-120,0,-100]}]}]})");
    auto mentions = [&](const std::string& what) {
        return std::any_of(parsed.errors.begin(), parsed.errors.end(),
                           [&](const std::string& e) { return e.find(what) != std::string::npos; });
    };
    EXPECT_TRUE(mentions("\"Banana\" is not a crop"));
    EXPECT_TRUE(mentions("Salad) must list nine fields"));
    EXPECT_TRUE(mentions("farmerStart lies outside"));
    EXPECT_TRUE(mentions("no group for the crop Mushroom"));
    // A group with a mistake is dropped whole, so neither of the two remains.
    EXPECT_TRUE(parsed.layout.groups.empty());
    // Text that is not JSON is reported in the same list of errors.
    EXPECT_FALSE(ParseFarmLayout("{oops").errors.empty());
}

class FarmScene : public FarmFixture {};

TEST_F(FarmScene, FieldsOpenByLevelWithTheirPrices) {
    SettingsStore::Current().SetInt("KEY_TutorialIndex", 13);  // the tomato group shows
    Reload();
    Frames(2);
    TheField& salad0 = Field("Salad_0");
    EXPECT_TRUE(salad0.IsActive);
    EXPECT_EQ(salad0.unlockPrice, 100);
    EXPECT_TRUE(salad0.priceGroup->ActiveSelf());
    EXPECT_TRUE(salad0.fieldCollider->Enabled());
    // The three fields cover the three cases at level 1: open with a price, too far ahead to show,
    // and one level ahead, shown under a lock. Only the open one has its collider on.
    TheField& salad1 = Field("Salad_1");  // three levels up
    EXPECT_FALSE(salad1.IsActive);
    EXPECT_FALSE(salad1.lockGroup->ActiveSelf());
    EXPECT_FALSE(salad1.fieldCollider->Enabled());
    TheField& tomato1 = Field("Tomato_1");  // one level up: previewed under a lock
    EXPECT_FALSE(tomato1.IsActive);
    EXPECT_TRUE(tomato1.lockGroup->ActiveSelf());
    EXPECT_FALSE(tomato1.fieldCollider->Enabled());
    // No frame runs between this setter and the checks, so the open field has to react within the
    // call.
    UserData::SetGameLevel(2);
    EXPECT_TRUE(tomato1.IsActive);
    EXPECT_EQ(tomato1.unlockPrice, 250);
    EXPECT_TRUE(tomato1.fieldCollider->Enabled());
}

// The reach query passes over whole groups out of reach: it must still find
// exactly the fields, in the same order, that testing every field finds, also
// right after a field opens and its collider grows within the frame.
TEST_F(FarmScene, ReachFindsWhatTestingEveryFieldFinds) {
    SettingsStore::Current().SetInt("KEY_TutorialIndex", 13);
    // Level 13 is the highest level the layout needs, so no field stays closed for its level.
    SettingsStore::Current().SetInt("KEY_GameLevel", 13);
    // Every second field is bought, so these groups mix bought and unbought fields with colliders
    // of different sizes. Carrot is left wholly unbought for the second pass.
    for (FieldType crop : {FieldType::Salad, FieldType::Tomato, FieldType::Potato, FieldType::Mushroom})
        for (int i = 0; i < 9; i += 2) SaveBoughtField(crop, i, LandStatus::GrowUp);
    Reload();
    Frames(2);
    std::vector<Ref<TheFieldGroupStatus>> groups;
    // The corners start the wrong way round so that the first field sets both.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (TheFieldGroupStatus* g : CurrentScene().FindObjectsOfType<TheFieldGroupStatus>(true)) {
        groups.emplace_back(g);
        for (const auto& f : g->FieldList) {
            lo = glm::min(lo, f->WorldCentre());
            hi = glm::max(hi, f->WorldCentre());
        }
    }
    ASSERT_EQ(groups.size(), 10u);
    auto compare = [&](const char* when) {
        int touching = 0;
        // The grid reaches 4 units past the outermost centres in steps of 0.45, so it passes over
        // field edges, the gaps between groups and points where nothing is in reach.
        for (float x = lo.x - 4.0f; x <= hi.x + 4.0f; x += 0.45f)
            for (float z = lo.z - 4.0f; z <= hi.z + 4.0f; z += 0.45f)
                for (float radius : {1.25f, 1.5f}) {
                    const glm::vec3 p(x, 0.0f, z);
                    std::vector<const TheField*> found, every;
                    const bool any = farm::ForFieldsInReach(groups, p, radius, [&](TheField& f) { found.push_back(&f); });
                    for (const auto& g : groups)
                        for (const auto& f : g->FieldList)
                            if (f->TouchedBy(p, radius)) every.push_back(f.Get());
                    // Comparing the lists also compares their order. The ASSERT returns from the
                    // lambda at the first difference instead of reporting it for each point of the
                    // grid.
                    ASSERT_EQ(found, every) << when << " at " << x << ", " << z;
                    EXPECT_EQ(any, !every.empty());
                    touching += any;
                }
        // Two empty lists are equal too, so the pass counts only if enough points really touched a
        // field.
        EXPECT_GT(touching, 100) << when;
    };
    compare("bought fields");
    // No frame in between: the colliders of a group with nothing bought grew
    // just now, past the box round the group's unbought fields.
    for (int i = 0; i < 9; ++i) {
        TheField& opened = Field(UserData::FieldKey(FieldType::Carrot, i));
        ASSERT_FALSE(opened.isUnlocked);
        // Opens the field directly, without payment or level check, so that its collider grows
        // without a frame passing.
        opened.UnlockField();
    }
    compare("fields opened within the frame");
}

TEST_F(FarmScene, TheLevelRisesWhileTheFarmIsHiddenAndFieldsStillOpen) {
    SettingsStore::Current().SetInt("KEY_TutorialIndex", 13);
    Reload();
    Frames(2);
    GameManager::Instance()->OnButtonStoreClickFromBar();
    // The level changes while the farm is hidden. The field gets a single frame after the return
    // to show itself open.
    UserData::SetGameLevel(2);
    GameManager::Instance()->OnButtonFarmClickFromBar();
    Frames(1);
    EXPECT_TRUE(Field("Tomato_1").IsActive);
}

TEST_F(FarmScene, PayingStepsOpenAFieldAndAdvanceTheTutorial) {
    Frames(2);
    TheField& salad0 = Field("Salad_0");
    // One call is one payment step, and at level 1 a step is one coin. 99 calls take 500 coins
    // down to 401 and leave one coin of the price of 100 unpaid.
    for (int i = 0; i < 99; ++i) salad0.SetIsNearlyPlayer(true);
    EXPECT_FALSE(salad0.isUnlocked);
    EXPECT_EQ(UserData::Coins(), 401);
    salad0.SetIsNearlyPlayer(true);
    EXPECT_TRUE(salad0.isUnlocked);
    EXPECT_EQ(UserData::Coins(), 400);
    EXPECT_EQ(UserData::TutorialIndex(), 2);
    EXPECT_EQ(SettingsStore::Current().GetInt(UserData::FruitUnlockedKey(FieldType::Salad), 0), 1);
    EXPECT_EQ(salad0.LandList().size(), 9u);
    // The same record that SaveBoughtField writes, so a field bought in play and a prepared one
    // restore alike.
    EXPECT_EQ(UserData::LoadField("Salad_0"), (FieldData{1, 9, 0}));
    // The new tiles join the group within the purchase, without the one-second wait of a restored
    // save.
    EXPECT_EQ(salad0.theFieldGroupStatus->LandListAll.size(), 9u);
}

TEST_F(FarmScene, APartlyPaidFieldKeepsItsRemainderAcrossRestarts) {
    Frames(2);
    for (int i = 0; i < 30; ++i) Field("Salad_0").SetIsNearlyPlayer(true);
    // Writes the 70 coins still owed to the store, from which the scene built by Reload takes
    // them.
    Field("Salad_0").SaveAll();
    Reload();
    Frames(1);
    EXPECT_EQ(Field("Salad_0").unlockPrice, 70);
    // 70 of 100 coins unpaid leave 70 × 360 / 100 = 252 degrees of the ring.
    EXPECT_NEAR(Field("Salad_0").circleFill->GetFloat("_Arc2"), 70 * 360.0f / 100, 1e-3f);
}

TEST_F(FarmScene, DamagedRecordsReadAsDefaults) {
    // The first number is neither 0 nor 1, so the field reads as not bought, and the tile count of
    // -5 becomes 9. The tomato field below is bought, with a count of 99 that also becomes 9.
    UserData::SaveField("Salad_0", FieldData{7, -5, 0});
    UserData::SaveField("Tomato_0", FieldData{1, 99, 0});
    // The statuses run from 40 to 48 and the crop is 42, all out of range. The tiles must come
    // back as Clear, with the crop of their field.
    for (int i = 0; i < 9; ++i)
        UserData::SaveLand(UserData::LandKey("Tomato_0", i), LandData{i, static_cast<LandStatus>(40 + i), static_cast<FieldType>(42)});
    SettingsStore::Current().SetInt("KEY_StoreOfFarmLevel", -3);
    SettingsStore::Current().SetInt("KEY_PlayerSpeedLv", 999);
    SettingsStore::Current().SetInt("KEY_StaffAmount", -2);
    SettingsStore::Current().SetInt("KEY_TutorialIndex", 13);
    SettingsStore::Current().SetInt("KEY_GameLevel", -4);
    Reload();
    // Long enough for the tiles to be restored with the damaged levels and counts in force.
    Frames(90);
    EXPECT_FALSE(Field("Salad_0").isUnlocked);
    EXPECT_TRUE(Field("Salad_0").IsActive);  // read as level 1
    EXPECT_EQ(Field("Salad_0").unlockPrice, 100);
    EXPECT_EQ(Field("Salad_0").landAmount, 9);
    TheField& tomato = Field("Tomato_0");
    ASSERT_TRUE(tomato.isUnlocked);
    ASSERT_EQ(tomato.LandList().size(), 9u);
    for (const auto& land : tomato.LandList()) {
        EXPECT_EQ(land->landStatus, LandStatus::Clear);
        EXPECT_EQ(land->seedType, FieldType::Tomato);
    }
    EXPECT_EQ(tomato.GetLandStatus(), LandStatus::Clear);
    EXPECT_EQ(Barn().storeLevelLabel->text, "等级.1");
}

TEST_F(FarmScene, GrowingAndHarvestingCountsIntoTheRightCarrier) {
    SaveBoughtField(FieldType::Tomato, 0, LandStatus::Clear);
    SettingsStore::Current().SetInt("KEY_TutorialIndex", 13);
    Reload();
    Frames(70);  // the group gathers its restored tiles after a second
    TheField& tomato = Field("Tomato_0");
    auto& group = *tomato.theFieldGroupStatus;
    ASSERT_EQ(group.LandListAll.size(), 9u);
    EXPECT_EQ(tomato.GetLandStatus(), LandStatus::Clear);
    // The field's status follows its tiles at once: no frame runs between seeding, watering and
    // the checks.
    for (const auto& land : tomato.LandList()) land->Seeding(false);
    EXPECT_EQ(tomato.GetLandStatus(), LandStatus::HaveSeed);
    for (const auto& land : tomato.LandList()) land->ReceiveWater(true);
    EXPECT_EQ(tomato.GetLandStatus(), LandStatus::GrowUp);
    Frames(60);
    // The argument picks the carrier: false counts for the farmer, true for the staff. A tomato
    // tile yields 4, so each side gets 4 from one tile.
    tomato.LandList()[0]->Clearing(false);
    tomato.LandList()[1]->Clearing(true);
    tomato.LandList()[1]->Clearing(true);  // already clear: nothing more
    EXPECT_EQ(UserData::TomatoThuHoach(), 4);
    EXPECT_EQ(UserData::TomatoThuHoachStaff(), 4);
    // Two clear and seven grown tiles still ask for harvesting, as in the group rule for clear and
    // grown together.
    EXPECT_EQ(tomato.GetLandStatus(), LandStatus::GrowUp);
    // A second field bought now joins the grown phase at once.
    UserData::SetGameLevel(2);
    UserData::SetCoins(1000);
    TheField& tomato1 = Field("Tomato_1");
    // At level 2 a step pays two coins, so the price of 250 takes 125 calls. The limit of 200 ends
    // the loop if the field does not open.
    for (int i = 0; i < 200 && !tomato1.isUnlocked; ++i) tomato1.SetIsNearlyPlayer(true);
    ASSERT_TRUE(tomato1.isUnlocked);
    for (const auto& land : tomato1.LandList()) EXPECT_EQ(land->landStatus, LandStatus::GrowUp);
    // Stores each tile's own stage: the harvested tile comes back as Clear and an unharvested one
    // as GrowUp.
    tomato.SaveAll();
    EXPECT_EQ(UserData::LoadLand("Tomato_0_0", 0, FieldType::Tomato).landStatus, LandStatus::Clear);
    EXPECT_EQ(UserData::LoadLand("Tomato_0_2", 2, FieldType::Tomato).landStatus, LandStatus::GrowUp);
}

// The produce objects of harvest flights in the scene (carried produce has no body).
std::set<SceneObject*> Flights() {
    std::set<SceneObject*> out;
    // Passing true includes inactive objects. The Rigidbody is what tells a flight from a piece on
    // a pile.
    for (SceneObject* o : CurrentScene().FindWithTag("Fruit", true))
        if (!o->IsDestroyed() && o->GetComponent<Rigidbody>() != nullptr) out.insert(o);
    return out;
}

TEST_F(FarmScene, HarvestsThrowProduceOnlyOnTheFarm) {
    SaveBoughtField(FieldType::Salad, 0, LandStatus::GrowUp);
    SettingsStore::Current().SetInt("KEY_TutorialIndex", 13);
    Reload();
    Frames(70);
    auto produce = [] { return static_cast<int>(Flights().size()); };
    GameManager::Instance()->OnButtonStoreClickFromBar();
    for (int i = 0; i < 5; ++i) Field("Salad_0").LandList()[static_cast<std::size_t>(i)]->Clearing(false);
    EXPECT_EQ(produce(), 0);
    // The yield counts although nothing was thrown: 5 tiles × 3 pieces.
    EXPECT_EQ(UserData::SaladThuHoach(), 15);
    GameManager::Instance()->OnButtonFarmClickFromBar();
    for (int i = 5; i < 9; ++i) Field("Salad_0").LandList()[static_cast<std::size_t>(i)]->Clearing(false);
    // About half the tiles throw one; the flights end and clean up after two seconds.
    const int thrown = produce();
    EXPECT_LE(thrown, 4);
    // 150 frames are 2.5 seconds, more than a flight lasts.
    Frames(150);
    EXPECT_EQ(produce(), 0);
    (void)thrown;
}

// Harvest flights come several a frame late in the game: each ended flight's
// object waits, out of sight of every search, for the next flight of its crop,
// which starts it whole and where its tile is.
TEST_F(FarmScene, HarvestFlightsUseTheirObjectsAgain) {
    SaveBoughtField(FieldType::Salad, 0, LandStatus::GrowUp);
    SettingsStore::Current().SetInt("KEY_TutorialIndex", 13);
    Reload();
    Frames(70);
    auto lands = Field("Salad_0").LandList();
    // Five tiles make the first flights; the other four are kept for the second round.
    for (std::size_t i = 0; i < 5; ++i) lands[i]->Clearing(false);
    const std::set<SceneObject*> first = Flights();
    ASSERT_FALSE(first.empty()) << "no flight to reuse";
    Frames(150);
    EXPECT_TRUE(Flights().empty());
    // Taken after the flights have ended, so the count already includes the objects that wait for
    // reuse.
    const std::size_t objects = CurrentScene().Objects().size();

    // The next flights take the parked objects back before any is built.
    for (std::size_t i = 5; i < lands.size(); ++i) lands[i]->Clearing(false);
    const std::set<SceneObject*> second = Flights();
    ASSERT_FALSE(second.empty());
    for (SceneObject* o : second) {
        // A flight that was not in the first set is newly built and says nothing about resetting a
        // used object.
        if (!first.count(o)) continue;
        EXPECT_TRUE(o->ActiveInHierarchy());
        // An object taken back must not keep the scale or the place in which its last flight
        // ended.
        EXPECT_NEAR(o->LocalScale().x, 1.0f, 1e-6f);
        EXPECT_LT(glm::distance(o->Position(), Field("Salad_0").Object().Position()), 4.0f);
    }
    const std::size_t reused = static_cast<std::size_t>(
        std::count_if(second.begin(), second.end(), [&](SceneObject* o) { return first.count(o) > 0; }));
    // As many are reused as both rounds allow: one waiting object and three new flights give one
    // reused and two built.
    EXPECT_EQ(reused, std::min(first.size(), second.size()));
    // The scene grows only by the flights for which no waiting object was left.
    EXPECT_EQ(CurrentScene().Objects().size(), objects + (second.size() - reused));
    Frames(150);
    EXPECT_TRUE(Flights().empty());
    // Nine tiles × 3 pieces: reusing objects changes nothing in the count.
    EXPECT_EQ(UserData::SaladThuHoach(), 27);
}

// Produce that is neither on the farmer's pile nor the bar's: what a harvest
// or an unload left behind.
int LeftOverProduce(const Player& farmer) {
    // Counts produce that belongs to nobody. Pieces of the bar are skipped, and so are those whose
    // parent is the farmer's stack.
    int n = 0;
    for (SceneObject* o : CurrentScene().FindWithTag("Fruit", true)) {
        const Fruit* fruit = o->GetComponent<Fruit>();
        if (o->IsDestroyed() || fruit == nullptr || fruit->IsFruitOfBar) continue;
        if (o->Parent() != farmer.stack.stackParrent.Get()) ++n;
    }
    return n;
}

TEST_F(FarmScene, FlightsCutShortByTheStoreLeaveNoProduceBehind) {
    SaveBoughtField(FieldType::Salad, 0, LandStatus::GrowUp);
    SettingsStore::Current().SetInt("KEY_TutorialIndex", 13);
    Reload();
    Frames(70);
    for (const auto& land : Field("Salad_0").LandList()) land->Clearing(false);
    // Brings the pile in line with the 27 harvested pieces, which make two rows. The unload
    // further down needs them.
    Farmer().stack.UpdateStack(FieldType::Salad, false);
    // Without a flight under way the later count of zero would prove nothing.
    ASSERT_GT(LeftOverProduce(Farmer()), 0) << "no harvest flight to cut short";
    // Half way through the flights the farmer leaves for the store and back.
    Frames(60);
    GameManager::Instance()->OnButtonStoreClickFromBar();
    Frames(5);
    GameManager::Instance()->OnButtonFarmClickFromBar();
    // 200 frames are longer than a whole flight, so a piece still found after them would have been
    // left for good.
    Frames(200);
    EXPECT_EQ(LeftOverProduce(Farmer()), 0);

    // The same for the pieces of an unload.
    Place(Farmer().Object(), Find("Player.centerOfZoneSendToBarn")->Position());
    // Just enough frames for the unloading to start while its pieces are still in the air.
    Frames(2);
    ASSERT_GT(LeftOverProduce(Farmer()), 0) << "no unload flight to cut short";
    GameManager::Instance()->OnButtonStoreClickFromBar();
    Frames(5);
    GameManager::Instance()->OnButtonFarmClickFromBar();
    Frames(120);
    EXPECT_EQ(LeftOverProduce(Farmer()), 0);
}

TEST_F(FarmScene, LargeGroupsFinishTheLastTilesAtOnce) {
    SaveBoughtField(FieldType::Salad, 0, LandStatus::Clear);
    SaveBoughtField(FieldType::Salad, 1, LandStatus::Clear);
    SettingsStore::Current().SetInt("KEY_TutorialIndex", 13);
    SettingsStore::Current().SetInt("KEY_GameLevel", 3);
    Reload();
    Frames(70);
    TheField& salad0 = Field("Salad_0");
    auto& group = *salad0.theFieldGroupStatus;
    ASSERT_EQ(group.LandListAll.size(), 18u);
    // 14 of 18 is one below the threshold of 15, so the first check has to leave the other four
    // tiles alone.
    for (int i = 0; i < 14; ++i) group.LandListAll[static_cast<std::size_t>(i)]->Seeding(false);
    salad0.CheckSeedingALL();
    EXPECT_EQ(group.Counts().haveSeed, 14);
    // The fifteenth tile reaches the threshold, and the next check seeds the last three: 15 + 3 =
    // 18.
    group.LandListAll[14]->Seeding(false);
    salad0.CheckSeedingALL();
    EXPECT_EQ(group.Counts().haveSeed, 18);
}

TEST_F(FarmScene, UnloadingKeepsFullCropsAndEmptiesTheRest) {
    UserData::SetSaladThuHoach(20);
    UserData::SetTomatoThuHoach(45);
    UserData::SetSaladKho(100);  // full at barn level 1
    SettingsStore::Current().SetInt("KEY_TutorialIndex", 13);
    Reload();
    Frames(2);
    Player& farmer = Farmer();
    // 20 salads make one row and 45 tomatoes make three.
    EXPECT_EQ(farmer.stack.StackTotalRow, 4);
    Place(farmer.Object(), farmer.centerOfZoneSendToBarn->Position());
    // Rows are unloaded one after another, so the wait must cover the three of tomato. The full
    // salad must not hold them up.
    Frames(150);
    EXPECT_EQ(UserData::TomatoKho(), 45);
    EXPECT_EQ(UserData::TomatoThuHoach(), 0);
    EXPECT_EQ(UserData::SaladKho(), 100);
    EXPECT_EQ(UserData::SaladThuHoach(), 20);
    EXPECT_EQ(farmer.stack.StackTotalRow, 1);
    // Leaving with rows left keeps the pile; with none it is cleared.
    Place(farmer.Object(), farmer.centerOfZoneSendToBarn->Position() + glm::vec3(0, 0, 9));
    // StackList still has its four entries although one row counts: the pile is rebuilt or cleared
    // as a whole, not shortened.
    EXPECT_EQ(farmer.stack.StackList.size(), 4u);
    // Now there is room for 50, so the one row of 20 fits and brings the barn to 70.
    UserData::SetSaladKho(50);
    Place(farmer.Object(), farmer.centerOfZoneSendToBarn->Position());
    Frames(60);
    EXPECT_EQ(UserData::SaladKho(), 70);
    Place(farmer.Object(), farmer.centerOfZoneSendToBarn->Position() + glm::vec3(0, 0, 9));
    EXPECT_TRUE(farmer.stack.StackList.empty());
}

TEST_F(FarmScene, BarnPanelPricesPurchasesAndMaxima) {
    SaveBoughtField(FieldType::Salad, 0, LandStatus::Clear);
    SaveBoughtField(FieldType::Tomato, 0, LandStatus::Clear);
    SettingsStore::Current().SetInt("KEY_GameLevel", 2);
    SettingsStore::Current().SetInt("KEY_COIN_AMOUNT", 5000);
    // Step 12 of the tutorial waits for a first hire, which moves it on to 13.
    SettingsStore::Current().SetInt("KEY_TutorialIndex", 12);
    Reload();
    Frames(90);
    StoreOfFarm& barn = Barn();
    barn.ShowUpgradePopUp();
    EXPECT_TRUE(barn.upgradeStoreUI->ActiveSelf());
    // Two bought crops make two groups, and neither has a worker yet.
    EXPECT_EQ(barn.countTask, 2);
    EXPECT_EQ(barn.barnCapacityText->Text(), "100");
    EXPECT_EQ(barn.playerCurrentSpeedText->Text(), "100%");
    EXPECT_EQ(barn.barnButtonUpgrade->coinNeedText->Text(), Define::ConvertCoinView(500, 2));
    EXPECT_EQ(barn.staffButtonBuy->coinNeedText->Text(), Define::ConvertCoinView(1000, 2));
    barn.OnButtonBuyStaffClicked();
    EXPECT_EQ(UserData::StaffAmount(), 1);
    EXPECT_EQ(UserData::Coins(), 4000);
    EXPECT_EQ(UserData::TutorialIndex(), 13);
    EXPECT_EQ(barn.countTask, 1);
    // The next price is 1000 + 2000 × 1. The 4000 coins left cover it, so the second hire goes
    // through.
    EXPECT_EQ(barn.StaffPrice, 3000);
    barn.OnButtonBuyStaffClicked();
    EXPECT_EQ(barn.countTask, 0);
    EXPECT_FALSE(barn.staffButtonBuy->mycollider->ColliderEnabled());
    // Plenty of coins, so that the refusal below can only come from having no group without a
    // worker.
    UserData::SetCoins(100000);
    barn.OnButtonBuyStaffClicked();  // every group staffed: nothing
    EXPECT_EQ(UserData::StaffAmount(), 2);
    // Set past the panel while it is open: its text must follow the stored level, not just its own
    // buttons.
    UserData::SetPlayerSpeedLv(10);
    EXPECT_EQ(barn.playerCurrentSpeedText->Text(), "190%");
    barn.OnButtonPlayerSpeedUpClicked();
    EXPECT_EQ(UserData::PlayerSpeedLv(), 11);
    EXPECT_EQ(barn.playerButtonSpeedUp->coinNeedText->Text(), "MAX");
    // At level 11 the button shows MAX, and another click changes nothing.
    barn.OnButtonPlayerSpeedUpClicked();
    EXPECT_EQ(UserData::PlayerSpeedLv(), 11);
    EXPECT_NEAR(Farmer().SPEED_PER_LEVEL, 11.0f, 1e-5f);
    UserData::SetStoreOfFarmLevel(19);
    // 19 × 500 = 9500. The click after this reaches level 20, the last one.
    EXPECT_EQ(barn.barnButtonUpgrade->coinNeedText->Text(), Define::ConvertCoinView(9500, 2));
    barn.OnButtonUpgradeBarnClicked();
    EXPECT_EQ(barn.barnButtonUpgrade->coinNeedText->Text(), "MAX");
    barn.OnButtonCloseClicked();
    // The status is 0 before the panel opens, 1 while it shows and 2 once it is closed. It returns
    // to 0 only when the farmer walks away.
    EXPECT_EQ(barn.isShowingUIStatus, 2);
    EXPECT_FALSE(barn.upgradeStoreUI->ActiveSelf());
}

TEST_F(FarmScene, BarnCountDownOpensThePanelAfterEightyOneFrames) {
    SaveBoughtField(FieldType::Salad, 0, LandStatus::Clear);
    SaveBoughtField(FieldType::Tomato, 0, LandStatus::Clear);
    SettingsStore::Current().SetInt("KEY_GameLevel", 2);
    SettingsStore::Current().SetInt("KEY_TutorialIndex", 13);
    // Past the tutorial the bar has been visited once: its button's first-time
    // hint, which holds the farmer, is over.
    SettingsStore::Current().SetInt("KEY_IsBarTutorial", 0);
    Reload();
    Frames(2);
    Player& farmer = Farmer();
    StoreOfFarm& barn = Barn();
    const glm::vec3 spot = farmer.storeOfFarmTrigger->Position();
    // One unit from the trigger lies inside the 1.5 that counts down, so the counter has dropped
    // by the time the farmer moves out.
    Place(farmer.Object(), spot + glm::vec3(1.0f, 0, 0));
    Frames(40);
    Place(farmer.Object(), spot + glm::vec3(1.8f, 0, 0));  // between 1.5 and 2: paused
    const int paused = farmer.countDownShowPopup();
    Frames(20);
    EXPECT_EQ(farmer.countDownShowPopup(), paused);
    Place(farmer.Object(), spot + glm::vec3(2.5f, 0, 0));  // beyond 2: reset
    EXPECT_EQ(farmer.countDownShowPopup(), 80);
    Place(farmer.Object(), spot);
    // Place has already run one frame, so this makes 80 frames on the spot and the panel is still
    // shut. The next frame may open it.
    Frames(79);
    EXPECT_EQ(barn.isShowingUIStatus, 0);
    Frames(2);
    EXPECT_EQ(barn.isShowingUIStatus, 1);
    EXPECT_TRUE(barn.upgradeStoreUI->ActiveSelf());
    barn.OnButtonCloseClicked();
    Frames(10);  // closed: it does not reopen while the farmer stays
    EXPECT_EQ(barn.isShowingUIStatus, 2);
    Place(farmer.Object(), spot + glm::vec3(3.0f, 0, 0));
    // Going beyond 2 makes the trigger ready again for the next visit.
    EXPECT_EQ(barn.isShowingUIStatus, 0);
}

TEST_F(FarmScene, ATapOnTheControlButtonJustAfterItShowsStartsTheJob) {
    SaveBoughtField(FieldType::Salad, 0, LandStatus::Clear);
    SettingsStore::Current().SetInt("KEY_TutorialIndex", 13);
    Reload();
    Frames(70);
    auto* ui = game.App().GetSubsystem<UISystem>();
    auto* input = game.App().GetSubsystem<InputSystem>();
    auto tap = [&](SceneObject& widget) {
        const glm::vec2 centre = ui->WidgetScreenCenter(widget);
        // Press and release fall in separate frames, so the game sees the finger down before it
        // sees it lifted.
        input->PointerDown(centre.x, centre.y);
        Frames(1);
        input->PointerUp(centre.x, centre.y);
        Frames(1);
    };
    // The title screen is tapped away first, so that the farm's own button can take the next tap.
    tap(*Find("TitleButtonPlay.OnClick"));
    // At the field's front edge, facing away, so that no tile is worked and the
    // field keeps asking for seed.
    Player& farmer = Farmer();
    const glm::vec3 at = Field("Salad_0").Object().Position() - glm::vec3(0.0f, 0.0f, 2.0f);
    // Turned before Place, because Place runs a frame in which a farmer facing the field could
    // already work a tile.
    farmer.animator->Object().LookAt(farmer.animator->Object().Position() - glm::vec3(0.0f, 0.0f, 1.0f));
    Place(farmer.Object(), at);
    SceneObject& button = farmer.buttonControl->Object();
    // The button is given up to five frames to appear, and the loop stops at the first one so that
    // the tap comes early.
    for (int i = 0; i < 5 && !button.ActiveInHierarchy(); ++i) Frames(1);
    ASSERT_TRUE(button.ActiveInHierarchy());
    // Tapped on the next frame, well inside the half second after it showed.
    tap(button);
    EXPECT_EQ(farmer.myState, Player::PlayerState::Seeding);
    EXPECT_FALSE(button.ActiveSelf());
    // 40 frames run past the half second after the button showed. Its appearance must not finish
    // late and bring it back or stop the job.
    Frames(40);
    EXPECT_EQ(farmer.myState, Player::PlayerState::Seeding);
    EXPECT_FALSE(button.ActiveSelf());
}

TEST_F(FarmScene, BelowLevelTwoThePanelStaysShutAndTheFarmerIsFreedAgain) {
    Frames(2);
    StoreOfFarm& barn = Barn();
    Place(Farmer().Object(), Farmer().storeOfFarmTrigger->Position());
    // A fresh game is at level 1. The call still sets the status to 1, which holds the farmer,
    // though no panel appears.
    barn.ShowUpgradePopUp();
    EXPECT_EQ(barn.isShowingUIStatus, 1);
    EXPECT_FALSE(barn.upgradeStoreUI->ActiveSelf());
    // Just over half a second, after which the status must have reached 2 without any button being
    // pressed.
    Frames(32);
    EXPECT_EQ(barn.isShowingUIStatus, 2);
}

TEST_F(FarmScene, DraggingWalksTheFarmerButNeverOutOfTheFarm) {
    SettingsStore::Current().SetInt("KEY_TutorialIndex", 13);
    Reload();
    // The follow camera catches up with the farmer's start first: a resting
    // finger over a moving camera reads as a drag.
    Frames(90);
    auto* input = game.App().GetSubsystem<InputSystem>();
    ASSERT_NE(input, nullptr);
    Player& farmer = Farmer();
    const glm::vec3 start = farmer.Object().Position();
    input->PointerDown(540, 1000);
    Frames(1);
    input->PointerMove(340, 1000);  // drag left and hold still
    // Ten seconds of walking are enough to reach the edge. The position is held exactly at the
    // bound, so it is compared as equal.
    Frames(600);
    EXPECT_FLOAT_EQ(farmer.Object().Position().x, Player::kBoundsX.x);
    EXPECT_NEAR(farmer.Object().Position().z, start.z, 1.0f);
    input->PointerUp(340, 1000);
    // The release needs a frame to be read before the resting position is taken.
    Frames(2);
    const glm::vec3 stopped = farmer.Object().Position();
    Frames(30);
    // Compared exactly: the farmer must not slide on after the finger is lifted.
    EXPECT_EQ(farmer.Object().Position(), stopped);
    // A press in the top band belongs to the UI: no walking.
    input->PointerDown(540, 1800);
    Frames(1);
    input->PointerMove(900, 1800);
    Frames(30);
    EXPECT_EQ(farmer.Object().Position(), stopped);
    input->PointerUp(900, 1800);
}

TEST_F(FarmScene, BoardShowsBoughtCropsAgainstCapacity) {
    SaveBoughtField(FieldType::Salad, 0, LandStatus::Clear);
    // The unlocked flag alone puts a crop on the board; these three have no bought field.
    for (FieldType crop : {FieldType::Tomato, FieldType::Carrot, FieldType::Potato})
        SettingsStore::Current().SetInt(UserData::FruitUnlockedKey(crop), 1);
    UserData::SetSaladKho(37);
    Reload();
    Frames(2);
    StoreOfFarm& barn = Barn();
    // Four crops choose the board's place and size: x is -11.23 and the frame's scale 3.2, the
    // values of the sizing rules for four.
    EXPECT_EQ(barn.countFruitUnlocked, 4);
    EXPECT_TRUE(barn.mainGroup->ActiveSelf());
    EXPECT_NEAR(barn.mainGroup->LocalPosition().x, -11.23f, 1e-4f);
    EXPECT_NEAR(barn.centerFrame->LocalScale().y, 3.2f, 1e-4f);
    ItemKho& salad = *barn.itemList[static_cast<int>(FieldType::Salad)];
    EXPECT_EQ(salad.amountLabel->text, "37/100");
    EXPECT_NEAR(salad.fillSprite->GetFloat("_Cutoff"), 0.37f, 1e-5f);
    EXPECT_FALSE(barn.itemList[static_cast<int>(FieldType::Mushroom)]->Object().ActiveSelf());
    UserData::SetStoreOfFarmLevel(2);
    // Level 2 holds 50 × 2 + 50 = 150. The label changes within the setter, without a frame or a
    // reload.
    EXPECT_EQ(salad.amountLabel->text, "37/150");
}

TEST_F(FarmScene, StaffWorkTheirGroupAndWaitWhenTheBarnIsFull) {
    SaveBoughtField(FieldType::Salad, 0, LandStatus::GrowUp);
    SettingsStore::Current().SetInt("KEY_TutorialIndex", 13);
    SettingsStore::Current().SetInt("KEY_StaffAmount", 1);
    UserData::SetSaladKho(100);
    // Two short of the staff capacity of 50, so the first tile of 3 brings it to 51 and past its
    // stack.
    UserData::SetSaladThuHoachStaff(48);
    Reload();
    Frames(100);
    auto* manager = StaffManager::Instance();
    ASSERT_EQ(manager->StaffList.size(), 1u);
    TheStaff& staff = *manager->StaffList[0];
    EXPECT_TRUE(staff.IsStartWorking);
    EXPECT_EQ(staff.fieldType, FieldType::Salad);
    EXPECT_NEAR(staff.SPEED_PER_LEVEL, 5.0f, 1e-5f);
    // It reaches the field, harvests past its stack and waits under the sign.
    for (int i = 0; i < 1200 && !staff.isWaitingStore; ++i) Frames(1);
    EXPECT_TRUE(staff.isWaitingStore);
    EXPECT_TRUE(staff.barnFull->ActiveSelf());
    // The waiting worker must have switched to its waiting animation, not just have stopped
    // moving.
    EXPECT_EQ(staff.lastAnim, "idle_wait");
    EXPECT_GE(UserData::SaladThuHoachStaff(), 50);
    // A worker's harvest goes to the staff's count and leaves the farmer's alone.
    EXPECT_EQ(UserData::SaladThuHoach(), 0);
    // Its pile has a row for every 20 it carries, whichever tile yielded last.
    EXPECT_EQ(staff.stack.Row(FieldType::Salad), farm::RowsFor(UserData::SaladThuHoachStaff()));
    EXPECT_EQ(staff.stack.StackList.size(), static_cast<std::size_t>(staff.stack.Row(FieldType::Salad)));
    // Room in the barn sends it home to unload.
    UserData::SetSaladKho(0);
    // Up to 20 seconds for the walk and the unloading; the loop ends as soon as something reaches
    // the barn.
    for (int i = 0; i < 1200 && UserData::SaladKho() == 0; ++i) Frames(1);
    EXPECT_GT(UserData::SaladKho(), 0);
    EXPECT_FALSE(staff.barnFull->ActiveSelf());
}

TEST_F(FarmScene, LeavingForTheStoreAtOnceStillRestoresTilesAndStaff) {
    SaveBoughtField(FieldType::Salad, 0, LandStatus::HaveSeed);
    SettingsStore::Current().SetInt("KEY_StaffAmount", 1);
    SettingsStore::Current().SetInt("KEY_TutorialIndex", 13);
    Reload();
    // Five frames are far less than the second a group needs to gather its tiles, so the switch to
    // the store comes in the middle of the restoring.
    Frames(5);
    GameManager::Instance()->OnButtonStoreClickFromBar();
    Frames(120);
    GameManager::Instance()->OnButtonFarmClickFromBar();
    Frames(100);
    EXPECT_EQ(Field("Salad_0").theFieldGroupStatus->LandListAll.size(), 9u);
    EXPECT_EQ(StaffManager::Instance()->StaffList.size(), 1u);
    // The hired staff member was loaded and worked the seeded salad on while
    // the store was shown: watered, harvested and carried it.
    EXPECT_TRUE(StaffManager::Instance()->StaffList[0]->IsStartWorking);
    // The produce may be with the worker or already handed on by now, so the three counts are
    // added up.
    EXPECT_GT(UserData::ThuHoachStaff(FieldType::Salad) + UserData::Kho(FieldType::Salad) +
                  UserData::CuaHang(FieldType::Salad),
              0);
}

TEST_F(FarmScene, StaffWorkOnWhileTheStoreOrTheBarIsShown) {
    SaveBoughtField(FieldType::Salad, 0, LandStatus::Clear);
    SettingsStore::Current().SetInt("KEY_StaffAmount", 1);
    SettingsStore::Current().SetInt("KEY_TutorialIndex", 13);
    SettingsStore::Current().SetInt("KEY_IsBarTutorial", 0);
    // The bar takes orders once two crops are open.
    SettingsStore::Current().SetInt("KEY_Fruit_1_Unlocked", 1);
    SettingsStore::Current().SetInt("KEY_Fruit_2_Unlocked", 1);
    Reload();
    Frames(100);
    auto* gm = GameManager::Instance();
    ASSERT_EQ(StaffManager::Instance()->StaffList.size(), 1u);
    TheStaff& staff = *StaffManager::Instance()->StaffList[0];
    auto produce = [] {
        // Added up over the three counts, so that handing produce on from one to the next does not
        // look like a loss.
        return UserData::ThuHoachStaff(FieldType::Salad) + UserData::Kho(FieldType::Salad) +
               UserData::CuaHang(FieldType::Salad);
    };
    gm->OnButtonStoreClickFromBar();
    ASSERT_EQ(gm->sceneType, GameManager::SceneType::Store);
    const glm::vec3 inStore = staff.Object().Position();
    // Ten seconds with the farm hidden. The worker must have moved and also produced something, so
    // walking alone is not enough.
    Frames(600);
    EXPECT_GT(glm::distance(staff.Object().Position(), inStore), 1.0f);
    const int afterStore = produce();
    EXPECT_GT(afterStore, 0);  // seeded, watered and harvested while the store showed

    gm->OnButtonBarClick();
    ASSERT_EQ(gm->sceneType, GameManager::SceneType::Bar);
    Frames(900);
    EXPECT_GT(produce(), afterStore);
    // The bar has to be left before the farm button is used.
    gm->QuitBarNow();
    gm->OnButtonFarmClickFromBar();
    Frames(1);
    // Back on the farm the tiles show the stage the staff left them in.
    for (const auto& land : Field("Salad_0").LandList()) {
        // An entry whose tile is gone is passed over; the checks need a living object.
        if (!land) continue;
        if (land->landStatus == LandStatus::GrowUp) {
            ASSERT_TRUE(land->seed);
            EXPECT_TRUE(land->seed->growUpTree->ActiveSelf());
        }
        // A tile that was never seeded may have no seed object. If it has one, neither plant may
        // still show after the harvest.
        if (land->landStatus == LandStatus::Clear && land->seed) {
            EXPECT_FALSE(land->seed->growUpTree->ActiveSelf());
            EXPECT_FALSE(land->seed->littleTree->ActiveSelf());
        }
    }
}

TEST_F(FarmScene, AGrowthCutShortByTheStoreIsFinishedOnReturn) {
    SaveBoughtField(FieldType::Salad, 0, LandStatus::Clear);
    SettingsStore::Current().SetInt("KEY_TutorialIndex", 13);
    Reload();
    Frames(70);
    TheLand& land = *Field("Salad_0").LandList()[0];
    land.Seeding(false);
    Frames(40);  // the seed shows, the young plant not yet
    // Hides the farm in the middle of the growth, which cuts the running change short.
    GameManager::Instance()->OnButtonStoreClickFromBar();
    Frames(5);
    GameManager::Instance()->OnButtonFarmClickFromBar();
    Frames(1);
    ASSERT_TRUE(land.seed);
    // The return must show the finished stage, the young plant without the seed, instead of the
    // picture at the moment of leaving.
    EXPECT_FALSE(land.seed->seed->ActiveSelf());
    EXPECT_TRUE(land.seed->littleTree->ActiveSelf());
}

TEST_F(FarmScene, StaffAreNeverBoundToTheSameGroup) {
    SaveBoughtField(FieldType::Salad, 0, LandStatus::Clear);
    // Two workers for one bought crop, so there is one group for both.
    SettingsStore::Current().SetInt("KEY_StaffAmount", 2);
    SettingsStore::Current().SetInt("KEY_TutorialIndex", 13);
    Reload();
    Frames(100);
    auto* manager = StaffManager::Instance();
    ASSERT_EQ(manager->StaffList.size(), 2u);
    EXPECT_TRUE(manager->StaffList[0]->IsStartWorking);
    EXPECT_FALSE(manager->StaffList[1]->IsStartWorking);  // spawned, but no group left
    // The one group is taken, so no further hire is offered although a worker stands idle.
    EXPECT_EQ(manager->CountNewTask(), 0);
}

}  // namespace
}  // namespace vt
