// The simulated ad network on its own: answers come on later frames, never inside
// the call, and in the window a rewarded ad earns its reward only after it has
// been watched for the set time.
#include <gtest/gtest.h>

#include "platform/ads.h"
#include "platform/simulated_services.h"

namespace vt {
namespace {

struct Recorder : Trackable {
    std::vector<std::string> seen;
    void Loaded(const std::string&) { seen.push_back("loaded"); }
    void Displayed(const std::string&) { seen.push_back("displayed"); }
    void Hidden(const std::string&) { seen.push_back("hidden"); }
    void Reward(const std::string&, const AdReward&) { seen.push_back("reward"); }
};

class WindowAds : public ::testing::Test {
protected:
    WindowAds() {
        ServiceInstallOptions o;
        o.interactiveAds = true;
        InstallSimulatedServices(app, o);
        ads = AdMediation();
        auto& r = ads->Rewarded;
        r.OnAdLoaded.Add(&log, &Recorder::Loaded);
        r.OnAdDisplayed.Add(&log, &Recorder::Displayed);
        r.OnAdHidden.Add(&log, &Recorder::Hidden);
        r.OnAdReceivedReward.Add(&log, &Recorder::Reward);
        ads->InitializeSdk();
        Seconds(0.1);
        ads->LoadRewardedAd("unit");
        EXPECT_TRUE(log.seen.empty());  // nothing answers inside the call
        Seconds(1.1);
    }
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60.0 + 0.5); ++i) app.Frame(1.0f / 60.0f);
    }
    Application app;
    Recorder log;
    AdMediationService* ads = nullptr;
};

TEST_F(WindowAds, ARewardedAdEarnsAfterFiveSecondsOfWatching) {
    ASSERT_TRUE(ads->IsRewardedAdReady("unit"));
    ads->ShowRewardedAd("unit");
    EXPECT_FALSE(ads->IsRewardedAdReady("unit"));  // shown once
    Seconds(4.8);
    EXPECT_EQ(log.seen, (std::vector<std::string>{"loaded", "displayed"}));
    Seconds(0.4);
    EXPECT_EQ(log.seen.back(), "reward");
    EXPECT_TRUE(SimulatedAds()->Answer(AdAnswer::Close).empty());
    Seconds(0.1);
    EXPECT_EQ(log.seen, (std::vector<std::string>{"loaded", "displayed", "reward", "hidden"}));
}

TEST_F(WindowAds, ClosingEarlierForfeitsTheReward) {
    ads->ShowRewardedAd("unit");
    Seconds(3.0);
    EXPECT_TRUE(SimulatedAds()->Answer(AdAnswer::Close).empty());
    Seconds(5.0);
    EXPECT_EQ(log.seen, (std::vector<std::string>{"loaded", "displayed", "hidden"}));
    EXPECT_EQ(SimulatedAds()->Answer(AdAnswer::Close), "no ad is showing");
}

}  // namespace
}  // namespace vt
