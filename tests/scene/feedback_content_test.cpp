// The scene content that tells the player what is going on: the barn board's
// rows read apart and each shows its crop, and no number floats over a stall
// without the sign or icon that says what it counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../farm/farm_fixture.h"
#include "../store/store_fixture.h"
#include "farm/item_kho.h"
#include "platform/camera.h"
#include "platform/device.h"
#include "platform/render.h"
#include "scene/farm_scene.h"

namespace vt {
namespace {

class BarnBoard : public testing::FarmFixture {};

// The size in pixels at which the client draws a world text: its character
// size in world units, at the camera's scale.
float TextPixels(const TextMesh& text, const Camera& cam) {
    const float pixelsPerWorld = Screen::Height() / (2.0f * cam.orthographicSize);
    return text.characterSize * 0.6f * std::abs(text.Object().LossyScale().y) * pixelsPerWorld;
}

TEST_F(BarnBoard, EveryBoughtCropHasARowOfItsOwnWithItsIcon) {
    SaveBoughtField(FieldType::Salad, 0, LandStatus::Clear);
    for (FieldType crop : kAllFieldTypes) SettingsStore::Current().SetInt(UserData::FruitUnlockedKey(crop), 1);
    UserData::SetTomatoKho(36);
    Reload();
    Frames(2);
    StoreOfFarm& barn = Barn();
    ASSERT_EQ(barn.countFruitUnlocked, kFieldTypeCount);
    const Camera& cam = *Camera::Main();
    std::vector<float> rowsY;
    float textPixels = 0.0f;
    for (FieldType crop : kAllFieldTypes) {
        const ItemKho& row = *barn.itemList[static_cast<std::size_t>(crop)];
        ASSERT_TRUE(row.Object().ActiveInHierarchy()) << FieldTypeName(crop);
        rowsY.push_back(cam.WorldToScreenPoint(row.amountLabel->Object().Position()).y);
        textPixels = std::max(textPixels, TextPixels(*row.amountLabel, cam));
        // The row's crop stands beside its text, big enough to tell apart, and
        // is where the unloaded pieces fly to.
        const SceneObject* icon = row.Object().FindChild("ItemKho." + std::string(FieldTypeName(crop)) + ".icon");
        ASSERT_NE(icon, nullptr) << FieldTypeName(crop);
        EXPECT_TRUE(icon->ActiveInHierarchy());
        EXPECT_EQ(icon->GetComponent<MeshRenderer>()->model, ProduceModel(crop));
        EXPECT_GE(icon->LossyScale().y, 0.5f) << FieldTypeName(crop);
        EXPECT_EQ(GameManager::Instance()->FruitListIcon[static_cast<std::size_t>(crop)].Get(), icon);
    }
    EXPECT_EQ(barn.itemList[static_cast<int>(FieldType::Tomato)]->amountLabel->text, "36/100");
    EXPECT_EQ(barn.itemList[static_cast<int>(FieldType::Potato)]->amountLabel->text, "0/100");
    // Rows one under the other, each a text's line apart on screen.
    std::sort(rowsY.begin(), rowsY.end());
    for (std::size_t i = 1; i < rowsY.size(); ++i)
        EXPECT_GE(rowsY[i] - rowsY[i - 1], 1.2f * textPixels) << "rows " << i - 1 << " and " << i;
}

class StallSigns : public ::testing::Test, public testing::StoreScene {};

bool OnlyDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A number means something when it sits on a model (a sign, a ring, an icon)
// of its own object, its parent or a sibling.
bool HasPicture(const SceneObject& label) {
    if (label.GetComponent<MeshRenderer>() != nullptr) return true;
    const SceneObject* parent = label.Parent();
    if (parent == nullptr) return false;
    if (parent->GetComponent<MeshRenderer>() != nullptr) return true;
    for (const SceneObject* sibling : parent->Children())
        if (sibling != &label && sibling->ActiveSelf() && sibling->GetComponent<MeshRenderer>() != nullptr) return true;
    return false;
}

TEST_F(StallSigns, NoStallShowsABareNumber) {
    Prepare([] {
        UserData::SetStoreUnlockedId(3);
        for (int i = 0; i < 3; ++i) UserData::SaveStore(i, StoreData{1, 1 + i, 0, 0, 0, 2});
    });
    Gm().OnButtonStoreClickFromBar();
    Frames(5);
    int numbers = 0;
    for (TextMesh* text : CurrentScene().FindObjectsOfType<TextMesh>()) {
        if (!OnlyDigits(text->text) || text->Object().Name().rfind("Store_", 0) != 0) continue;
        ++numbers;
        EXPECT_TRUE(HasPicture(text->Object())) << text->Object().Name() << " shows a bare " << text->text;
    }
    // The bought stalls' two levels at least.
    EXPECT_GE(numbers, 6);
    EXPECT_EQ(Stall(2).storeLevelLabel->text, "2");
    EXPECT_EQ(Stall(2).speedLevelLabel->text, "2");
}

}  // namespace
}  // namespace vt
