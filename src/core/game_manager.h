#pragma once
// Scene flow: which of the farm, the store and the cooking bar is shown, the
// interstitial between farm and store, the game level display, and the
// cooking-bar button and barn upgrade once the player is far enough.
#include <string>
#include <vector>

#include "core/singleton_component.h"
#include "platform/ui.h"

namespace vt {

class LevelUpManager;

class GameManager : public SingletonComponent<GameManager> {
public:
    enum class SceneType { Farm = 0, Store = 1, Bar = 2 };

    Ref<SceneObject> barnUpgradeTrigger;
    Ref<LevelUpManager> levelUpManager;
    Ref<UILabel> gameLevelText;
    Event<SceneType> OnSwitchScene;
    Event<bool> OnSpeedUp;
    SceneType sceneType = SceneType::Farm;
    SceneType previousSceneType = SceneType::Farm;
    std::vector<Ref<SceneObject>> FarmList;
    std::vector<Ref<SceneObject>> StoreList;
    std::vector<Ref<SceneObject>> BarList;
    Ref<SceneObject> ButtonQuitBar;
    Ref<SceneObject> SettingButton;
    Ref<SceneObject> ButtonGoToBar;
    Ref<SceneObject> SpecialTimerGroup;
    std::string Cash3D = "Prefabs/STORE/Cash3D";
    bool WasShowPopupOutOfVegetable = false;
    bool IsSpeedUp = false;
    std::string japaneseFont = "NotoSansCJK-JP";
    bool isShowingLevelUpPopUp = false;
    Ref<SceneObject> dragTUT;
    // Farm templates by crop (FieldType order): pile items and unload pieces,
    // produce thrown by a harvest, plant visuals; and the barn's crop icons.
    std::vector<std::string> FruitListNoBody;
    std::vector<Ref<SceneObject>> FruitListIcon;
    std::vector<std::string> FruitList;
    std::vector<std::string> SeedList;

    static constexpr const char* kFarmMusic = "BGM_Forest_Light_Wind";

    void Start() override;
    void SwitchScene(SceneType sceneType);
    void OnButtonStoreClick();
    void OnButtonFarmClick();
    void OnButtonBarClick();
    void OnButtonQuitBarClick();
    void QuitBarNow();
    void OnButtonStoreClickFromBar();
    void OnButtonFarmClickFromBar();
    void ShowFarm(bool value);
    void ShowStore(bool value);
    void ShowBar(bool value);
    void UpdateGameLevel(int value);
    void CanShowCookingButtonAndUpgradeBarn();
    void CallCookingButton();
    void ShowLevelUpPopUp();
    void SetSpeedUp(bool value);
    void ShowDragTUT(bool value);
    // Whether `o` is active leaving out the scene groups the switches hide: an
    // object of the farm still counts while the store is shown (the staff work
    // on), one whose own parent is hidden does not.
    bool ActiveInScene(const SceneObject& o) const;
    void Inspect(Inspector& out) const override;

    // The cooking bar hooks in here: it prepares its order when the bar is
    // entered and shows its quit confirmation when asked.
    Event<> OnBarEntered;
    Event<> OnQuitBarRequested;
    // Raised once the bar has been left; the bar button starts its wait again.
    Event<> OnBarLeft;
    // Crops whose first field has been bought; the bar needs two.
    static int UnlockedCropCount();

protected:
    void Init() override;

private:
    // Plays the button sound and asks for an interstitial; `finish` runs when
    // its flow ends (at once when no ad is shown).
    void AskInterstitialThen(void (GameManager::*finish)());
    // The pending interstitial's end, held until it arrives.
    Connection interAdClose_;
    void FinishedInterStoreClick();
    void FinishedInterFarmClick();
    void EnterStore();
    void EnterFarm();
    static void ShowGroup(const std::vector<Ref<SceneObject>>& list, bool value);
};

}  // namespace vt
