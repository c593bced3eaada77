// The choice of activities: the four-way dispatch, the numbered way on to "Shapes", home
// with its video request after the load request, the greeting drawn from fourteen, and the
// popup operations.
#include <gtest/gtest.h>
#include "platform/build_tree.h"

#include <map>
#include <string>
#include <vector>

#include "ads/rewarded_video.h"
#include "platform/components.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene_catalogue.h"
#include "common/selected_flaver.h"
#include "shell/selection_scene.h"

namespace pawlour {
namespace {

class SelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(SetUpScenes(rt, PAWLOUR_DATA_DIR, error)) << error;
        rt.SceneList().Load("Selection");
        rt.Frame(Runtime::kFrameTime);
        ASSERT_EQ(CurrentSceneName(), "Selection");
        scene = SelectionScene::instance;
        ASSERT_NE(scene, nullptr);
        ASSERT_EQ(scene, rt.FindComponent<SelectionScene>());
    }
    [[nodiscard]] size_t Asked() { return rt.SceneList().Requests().size(); }

    Runtime rt;
    SelectionScene* scene = nullptr;
};

TEST_F(SelectionTest, ActivityButtonsLoadTheirSceneAndOtherNumbersNothing) {
    const std::map<int, std::string> loads = {{1, "1bathing"}, {2, "2spa"}, {3, "3makeup"}, {4, "4dressup"}};
    for (int no : {0, 1, 2, 3, 4, 5, -1}) {
        SCOPED_TRACE(no);
        const size_t before = Asked();
        scene->selection(no);
        if (loads.count(no)) {
            ASSERT_EQ(Asked(), before + 1);
            EXPECT_EQ(rt.SceneList().Requests().back(), loads.at(no));
        } else {
            EXPECT_EQ(Asked(), before);
        }
    }
    // The cards pass the numbers 1 to 4 in the scene data.
    const char* cards[] = {"BathBtn", "SpaBtn", "MakeupBtn", "DressupBtn"};
    for (int i = 0; i < 4; ++i) {
        Find(cards[i])->Get<SpriteButton>()->Press();
        EXPECT_EQ(rt.SceneList().Requests().back(), loads.at(i + 1));
    }
    rt.Frame(Runtime::kFrameTime);
    EXPECT_EQ(CurrentSceneName(), "4dressup");  // the last request of the frame wins
}

TEST_F(SelectionTest, OnClickNextKeepsTheLastNumberAcrossLoads) {
    scene->OnClickNext(7);
    EXPECT_EQ(SelectionScene::SelectedFlaver, 7);
    EXPECT_EQ(rt.SceneList().Requests().back(), "Shapes");
    scene->OnClickNext(2);
    EXPECT_EQ(SelectionScene::SelectedFlaver, 2);
    EXPECT_EQ(selection::SelectedFlaver, 2);  // what "Shapes" reads to pick its balloons
    rt.Frame(Runtime::kFrameTime);
    rt.SceneList().Load("MainMenu");
    rt.Frame(Runtime::kFrameTime);
    EXPECT_EQ(SelectionScene::SelectedFlaver, 2);
    SelectionScene::SelectedFlaver = 1;
}

// A stand-in manager that notes what had been asked of the scenes when the video was.
class NotingManager : public AdmobIntilization {
public:
    void ShowRewardedAds() override { askedWhen.push_back(Runtime::Current().SceneList().Requests()); }
    std::vector<std::vector<std::string>> askedWhen;
};

TEST_F(SelectionTest, HomeLoadsTheMainMenuBeforeAskingForAVideo) {
    NotingManager manager;
    AdmobIntilization* previous = AdmobIntilization::_instance;
    AdmobIntilization::_instance = &manager;
    Find("homebtn")->Get<SpriteButton>()->Press();
    AdmobIntilization::_instance = previous;
    ASSERT_EQ(manager.askedWhen.size(), 1u);
    ASSERT_FALSE(manager.askedWhen[0].empty());
    EXPECT_EQ(manager.askedWhen[0].back(), "MainMenu");
    // Without a manager the way home is the same.
    AdmobIntilization::_instance = nullptr;
    scene->home();
    AdmobIntilization::_instance = previous;
    rt.Frame(Runtime::kFrameTime);
    EXPECT_EQ(CurrentSceneName(), "MainMenu");
}

TEST_F(SelectionTest, PopupsOpenAndClose) {
    GameObject& item = rt.Create("LockedItem");
    scene->AdsObj = {&rt.Create("Other"), &item};
    EXPECT_FALSE(scene->ScorePopUp->ActiveSelf());
    scene->ScorePopOpen(1);
    EXPECT_EQ(SelectionScene::_refAdsPopObj, &item);
    EXPECT_TRUE(scene->ScorePopUp->ActiveSelf());
    scene->ScorePopClose();
    EXPECT_FALSE(scene->ScorePopUp->ActiveSelf());
    Find("WatchAdsPop")->SetActive(false);
    scene->WatchAdsPopOpenForCoin();
    EXPECT_TRUE(scene->WatchAdsPop->ActiveSelf());
    Find("WatchAdsPopClose")->Get<SpriteButton>()->Press();
    EXPECT_FALSE(scene->WatchAdsPop->ActiveSelf());
    // A number past the items reads nothing and shows nothing.
    LogCapture log;
    scene->ScorePopOpen(2);
    EXPECT_TRUE(log.Has("ScorePopOpen: no locked item 2"));
    EXPECT_FALSE(scene->ScorePopUp->ActiveSelf());
    EXPECT_EQ(SelectionScene::_refAdsPopObj, &item);
}

// Voice objects "random0" to "random15" stand around the controller, so a draw outside
// 1 to 14 would be heard too.
TEST(SelectionGreeting, EveryLineFromOneToFourteenAndNoOther) {
    Runtime rt;
    for (int n = 0; n <= 15; ++n) rt.Create("random" + std::to_string(n)).Add<AudioSource>();
    std::map<int, int> heard;
    for (int start = 0; start < 1400; ++start) {
        GameObject& holder = rt.Create("Selection");
        holder.Add<SelectionScene>();
        rt.Frame(Runtime::kFrameTime);
        rt.Remove(holder);
    }
    for (int n = 0; n <= 15; ++n) heard[n] = Find("random" + std::to_string(n))->Get<AudioSource>()->PlayCount();
    EXPECT_EQ(heard[0], 0);
    EXPECT_EQ(heard[15], 0);
    int total = 0;
    for (int n = 1; n <= 14; ++n) {
        EXPECT_GT(heard[n], 50) << n;  // 100 expected; far below means a skewed draw
        total += heard[n];
    }
    EXPECT_EQ(total, 1400);
}

}  // namespace
}  // namespace pawlour
