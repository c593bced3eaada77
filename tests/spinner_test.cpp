// The pinwheel spinner: the gesture rules with pointer paths as data, the torque and speed
// limits, the menus' time scale and scene control, and the demo through the real scenes.
#include <gtest/gtest.h>
#include "tests/build_tree_paths.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/replay.h"
#include "minigames/rotate_spinner.h"
#include "minigames/spinner_play.h"
#include "platform/components.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene_catalogue.h"

namespace pawlour {
namespace {

// Records the torque the spinner adds at each physics step (it runs after the spinner on
// the same object, before the engine takes the torque).
class TorqueProbe : public Component {
    PAWLOUR_COMPONENT(TorqueProbe)
public:
    std::vector<float> torques;
    void FixedUpdate() override { torques.push_back(Object().Need<Rigidbody2D>().PendingTorque()); }
};
PAWLOUR_REGISTER(TorqueProbe, c) { (void)c; }

struct Spinner {
    Runtime rt;
    GameObject& wheel;
    RotateSpinner& spinner;
    Rigidbody2D& body;
    TorqueProbe& probe;

    Spinner()
        : wheel(rt.Create("Spinner")),
          spinner(AddSpinner(wheel)),
          body(*wheel.Get<Rigidbody2D>()),
          probe(wheel.Add<TorqueProbe>()) {
        rt.Create("MainCamera").Add<Camera>();
        rt.Frame(Runtime::kFrameTime);
    }

    static RotateSpinner& AddSpinner(GameObject& o) {
        Rigidbody2D& b = o.Add<Rigidbody2D>();
        b.inertia = 0.01f;
        b.angularDrag = 0.f;
        return o.Add<RotateSpinner>();
    }

    void Frame(std::optional<InputEvent> e = std::nullopt) {
        if (e) rt.InputQueue().Push(*e);
        rt.Frame(Runtime::kFrameTime);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // The first torque other than 0 added since `from` steps ago, or 0 when none was.
    [[nodiscard]] float FirstTorqueSince(size_t from) const {
        for (size_t i = from; i < probe.torques.size(); ++i)
            if (probe.torques[i] != 0.f) return probe.torques[i];
        return 0.f;
    }
};

InputEvent Down(float x, float y) { return {InputEvent::Kind::Down, {x, y}}; }
InputEvent Move(float x, float y) { return {InputEvent::Kind::Move, {x, y}}; }
InputEvent Up(float x, float y) { return {InputEvent::Kind::Up, {x, y}}; }

// One pointer event, `frames` frames after the previous one.
struct Step {
    int frames;
    InputEvent event;
};

struct GestureCase {
    const char* name;
    std::function<void(Spinner&)> before;  // what happened earlier; may be empty
    std::vector<Step> path;
    float torque;      // the first torque the gesture adds; 0: none at all
    int direction;     // rotationDirection afterwards; 0: not checked
};

TEST(SpinnerGestureTest, PointerPathsGiveTheTorqueTheRulesCompute) {
    const float flick = std::sqrt(2.f) * 2.25f / 0.2f * 20.f;  // (1,0) to (0,1) in 0.2 s
    // The flick's own torque reaches the body after the step that reads its turn, so the
    // spinner must already be turning for that step to keep the flick's direction.
    auto clockwiseFlickStillTurning = [](Spinner& s) {
        s.body.angularVelocity = -500.f;
        s.Frame(Down(0, 1));
        s.Frames(5);
        s.Frame(Up(1, 0));
        s.Frames(3);
        ASSERT_LT(s.body.angularVelocity, -10.f);
        ASSERT_EQ(s.spinner.previousRotationDirection, -1);
    };
    auto aButtonUnderThePointer = [](Spinner& s) {
        GameObject& pause = s.rt.Create("PauseBtn");
        pause.SetPosition({1, 0, 0});
        pause.Add<BoxCollider>().size = {1, 1, 1};
        pause.Add<SpriteButton>();
    };
    const std::vector<GestureCase> cases = {
        {"press and hold without moving adds torque 0", {}, {{1, Down(1, 0)}, {20, Move(1, 0)}}, 0.f, 0},
        {"counter-clockwise drag of 1 unit in one window", {}, {{1, Down(2, 0)}, {1, Move(2, 1)}}, 45.f, 0},
        {"rightward drag above the origin turns clockwise", {}, {{1, Down(0, 2)}, {1, Move(1, 2)}}, -45.f, 0},
        {"a drag too fast for the limit gives exactly the limit", {},
         {{1, Down(4, 0)}, {1, Move(-100, 50)}}, 4000.f, 0},
        {"a slow drag released late adds no flick", {},
         {{1, Down(3, 0)}, {1, Move(3, 0.5f)}, {30, Up(0, 3)}}, 20.f * 0.5f * 2.25f, 0},
        {"a flick (1,0) to (0,1) in 0.2 s, no earlier flick", {}, {{1, Down(1, 0)}, {12, Up(0, 1)}}, flick, 1},
        {"the same flick reversing a clockwise flick while it turns", clockwiseFlickStillTurning,
         {{1, Down(1, 0)}, {12, Up(0, 1)}}, flick / 4.5f, 1},
        {"a release 0.4 s after the press is no flick", {}, {{1, Down(1, 0)}, {24, Up(0, 1)}}, 0.f, 0},
        {"a flick of 0.1 units keeps the last drag frame's power", {},
         {{1, Down(2, 0)}, {1, Move(2, 0.05f)}, {4, Up(2, 0.1f)}}, 20.f * 0.05f * 2.25f, 1},
        {"a press on a control is ignored", aButtonUnderThePointer,
         {{1, Down(1, 0)}, {1, Move(1, 0.4f)}, {2, Up(1, 0.4f)}}, 0.f, 0},
        {"nothing while canRotate is false", [](Spinner&) { RotateSpinner::canRotate = false; },
         {{1, Down(2, 0)}, {1, Move(2, 1)}, {2, Up(0, 2)}}, 0.f, 0},
    };
    for (const GestureCase& c : cases) {
        SCOPED_TRACE(c.name);
        Spinner s;
        if (c.before) c.before(s);
        const size_t from = s.probe.torques.size();
        const float turnBefore = s.body.angularVelocity;
        // The first torque of the gesture is what the test checks; later drag frames may add
        // others (0 once the finger stops).
        for (const Step& step : c.path) {
            s.Frames(step.frames - 1);
            s.Frame(step.event);
        }
        s.Frames(3);
        const float got = s.FirstTorqueSince(from);
        EXPECT_NEAR(got, c.torque, std::abs(c.torque) * 1e-3f + 1e-4f);
        if (c.torque == 0.f) {
            EXPECT_EQ(s.body.angularVelocity, turnBefore);
        }
        if (c.direction != 0) {
            EXPECT_EQ(s.spinner.rotationDirection, c.direction);
        }
        RotateSpinner::canRotate = true;
    }
}

TEST(SpinnerGestureTest, FirstPressStartsTheSpinAndTheDragWindowRestartsEveryTenthOfASecond) {
    Spinner s;
    s.Frames(10);
    s.Frame(Down(2, 0));
    EXPECT_TRUE(s.spinner.startRotate);
    const float first = s.spinner.initialSpin;
    EXPECT_FLOAT_EQ(first, static_cast<float>(s.rt.Time().time));
    s.Frame(Move(2, 0.5f));
    s.Frames(7);  // past 0.1 s: the window starts again where the finger is
    s.Frame(Move(2, 0.6f));
    EXPECT_NEAR(s.spinner.difference.y, 0.1f, 1e-3f);
    s.Frame(Up(2, 0.6f));
    s.Frames(60);
    s.Frame(Down(2, 0));
    EXPECT_FLOAT_EQ(s.spinner.initialSpin, first);  // only the first press sets it
    EXPECT_FALSE(s.rt.InputQueue().multiTouchEnabled);
}

TEST(SpinnerLimitTest, TurnStaysWithinTheLimitThroughTenMinutesOfRandomSwipes) {
    Spinner s;
    s.body.angularDrag = 0.6f;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> angle(0.f, 6.2832f), radius(0.5f, 4.5f), span(-3.f, 3.f);
    std::uniform_int_distribution<int> length(1, 40), gap(1, 90);
    float peak = 0.f;
    auto frame = [&](std::optional<InputEvent> e) {
        s.Frame(e);
        peak = std::max(peak, std::abs(s.body.angularVelocity));
    };
    const long long frames = 10 * 60 * 60;
    while (s.rt.Time().frameCount < frames) {
        const float a0 = angle(random), r = radius(random), turn = span(random);
        const int n = length(random);
        frame(Down(r * std::cos(a0), r * std::sin(a0)));
        for (int i = 1; i <= n; ++i) {
            const float a = a0 + turn * static_cast<float>(i) / static_cast<float>(n);
            frame(i == n ? Up(r * std::cos(a), r * std::sin(a)) : Move(r * std::cos(a), r * std::sin(a)));
        }
        for (int i = gap(random); i > 0; --i) frame(std::nullopt);
    }
    RecordProperty("peak_degrees_per_second", std::to_string(peak));
    std::printf("peak turn over 10 minutes of random swipes: %.1f deg/s\n", peak);
    EXPECT_LE(peak, 4000.f);
    EXPECT_GT(peak, 3000.f);  // the swipes did drive it to the limit
}

// ---- Menus and scene control -------------------------------------------------------------

struct SpinnerScenes : ::testing::Test {
    Runtime rt;
    LogCapture log;
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(SetUpScenes(rt, PAWLOUR_DATA_DIR, error)) << error;
        Load("GamePlay");
    }
    void TearDown() override {
        rt.Time().timeScale = 1.f;
        RotateSpinner::canRotate = true;
    }
    void Load(const char* name) {
        rt.SceneList().Load(name);
        rt.Frame(Runtime::kFrameTime);
        ASSERT_EQ(rt.SceneList().ActiveName(), name);
    }
};

TEST_F(SpinnerScenes, PauseThenBackToMenuRestoresTimeAtOnceAndLoadsTheMenuASecondLater) {
    RotateSpinner& spinner = *RotateSpinner::Instance();
    spinner.PauseGame(nullptr);
    EXPECT_EQ(rt.Time().timeScale, 0.f);
    spinner.BackToMenu();
    EXPECT_EQ(rt.Time().timeScale, 1.f);
    rt.Advance(0.95f);
    EXPECT_EQ(rt.SceneList().ActiveName(), "GamePlay");
    rt.Advance(0.1f);
    EXPECT_EQ(rt.SceneList().ActiveName(), "MainScene");
}

TEST_F(SpinnerScenes, PauseThenPlayLoadsTheGameStillFrozen) {
    RotateSpinner::Instance()->PauseGame(nullptr);
    RotateSpinner::Instance()->LoadGameplaySceneWithDelay();
    rt.Frame(Runtime::kFrameTime);
    RotateSpinner& fresh = *RotateSpinner::Instance();
    fresh.spinnerBody->angularVelocity = 500.f;
    const float before = fresh.Object().EulerAngles().z;
    rt.Advance(1.f);
    EXPECT_EQ(rt.Time().timeScale, 0.f);
    EXPECT_EQ(fresh.Object().EulerAngles().z, before);
    fresh.ResumeGame(nullptr);
    rt.Advance(0.1f);
    EXPECT_NE(fresh.Object().EulerAngles().z, before);
}

TEST_F(SpinnerScenes, OpenThenCloseMenuLeavesTheSpinnerDeaf) {
    RotateSpinner& spinner = *RotateSpinner::Instance();
    spinner.OpenMenu(nullptr);
    spinner.CloseMenu(nullptr);
    spinner.ResumeGame(nullptr);
    rt.InputQueue().Push(Down(2, 0));
    rt.Frame(Runtime::kFrameTime);
    rt.InputQueue().Push(Move(2, 1));
    rt.Advance(0.2f);
    EXPECT_FALSE(spinner.startRotate);
    EXPECT_EQ(spinner.spinnerBody->angularVelocity, 0.f);
    Load("GamePlay");  // a new spinner hears again
    EXPECT_TRUE(RotateSpinner::canRotate);
}

TEST_F(SpinnerScenes, InstanceInASceneWithoutASpinnerIsNothingAndCachesNothing) {
    Load("1bathing");
    EXPECT_EQ(RotateSpinner::Instance(), nullptr);
    Load("GamePlay");
    ASSERT_NE(RotateSpinner::Instance(), nullptr);
    EXPECT_EQ(RotateSpinner::Instance()->Object().Name(), "Spinner");
}

TEST_F(SpinnerScenes, CoinHolderFliesToItsTargetAndStopsThere) {
    RotateSpinner& spinner = *RotateSpinner::Instance();
    GameObject& holder = *spinner.coinsAnimation;
    spinner.StartSequence("MoveCoinsAnimationHolder");
    EXPECT_LT(glm::length(holder.Position() - spinner.Object().Position()), 0.1f);  // its first step
    EXPECT_EQ(holder.Child(0).Get<Animator>()->Current()->name, "CoinsDrop");
    rt.Advance(0.5f);
    const Vec3 target = spinner.coinsDestinationTarget->Position();
    EXPECT_GT(target.y - holder.Position().y, 0.1f);  // 4.3 units a second: still on its way
    rt.Advance(2.f);
    EXPECT_LE(target.y - holder.Position().y, 0.1f);
    spinner.AddScore(3);
    EXPECT_EQ(spinner.scoreText->Get<UIText>()->text, "3");
}

// A minute of swipes round the pinwheel that keep pushing it at its bound: no frame shows it
// turning faster than the bound, and the plaque shows the whole turns it made.
TEST_F(SpinnerScenes, PlaqueCountsTheTurnsMadeAndNoDrawnStepPassesTheBound) {
    RotateSpinner& spinner = *RotateSpinner::Instance();
    GameObject& wheel = spinner.Object();
    float last = wheel.EulerAngles().z;
    double turned = 0.0;
    float fastest = 0.f;
    // A frame holds no physics step or one (steps are 0.02 s, frames 1/60 s): the speed drawn
    // is the angle a frame shows over the steps it holds.
    auto frame = [&](InputEvent e) {
        rt.InputQueue().Push(e);
        const double owed = rt.Time().fixedOwed;
        rt.Frame(Runtime::kFrameTime);
        const double steps = std::round((owed + Runtime::kFrameTime - rt.Time().fixedOwed) / Clock::fixedDeltaTime);
        const float angle = std::abs(std::remainder(wheel.EulerAngles().z - last, 360.f));
        last = wheel.EulerAngles().z;
        turned += angle;
        if (steps > 0) fastest = std::max(fastest, angle / static_cast<float>(steps * Clock::fixedDeltaTime));
    };
    float a = 0.f;
    while (rt.Time().realtime < 60.0) {
        frame(Down(4.f * std::cos(a), 4.f * std::sin(a)));
        for (int i = 0; i < 40; ++i) {
            a += 0.5f;
            frame(Move(4.f * std::cos(a), 4.f * std::sin(a)));
        }
        frame(Up(4.f * std::cos(a), 4.f * std::sin(a)));
    }
    std::printf("a minute of pushed swipes: %.1f turns made, plaque %d, fastest drawn %.1f deg/s\n",
                turned / 360.0, spinner.Score(), fastest);
    EXPECT_GT(fastest, 3900.f);  // the swipes did push it to the bound
    EXPECT_LE(fastest, 4000.f * 1.001f);  // a frame's angle is read from floats
    EXPECT_NEAR(spinner.Score(), std::floor(turned / 360.0), 1.0);
    EXPECT_EQ(spinner.scoreText->Get<UIText>()->text, std::to_string(spinner.Score()));
}

// The demo, through the real scenes: the slow drag and the flicks turn it, the reversing
// flick turns it back, pause freezes it, resume lets it go on, and the panel's menu button
// leads to the spinner's menu.
TEST_F(SpinnerScenes, DemoSpinsPausesResumesAndGoesBackToTheMenu) {
    std::string error;
    auto events = LoadReplay(std::string(PAWLOUR_DATA_DIR) + "/demo/GamePlay.replay", error);
    ASSERT_TRUE(events) << error;
    ReplayFeed feed(std::move(*events));
    RotateSpinner* spinner = RotateSpinner::Instance();
    auto until = [&](double t) {
        while (rt.Time().realtime + 1e-9 < t) {
            for (const TimedEvent& e : feed.TakeDue(rt.Time().realtime + Runtime::kFrameTime))
                rt.InputQueue().Push(e.event);
            rt.Frame(Runtime::kFrameTime);
        }
    };
    auto turn = [&] { return spinner->spinnerBody->angularVelocity; };
    until(2.4);
    EXPECT_GT(turn(), 100.f) << "the slow drag turns it counter-clockwise";
    until(5.0);
    const float afterFlicks = turn();
    EXPECT_GT(afterFlicks, 500.f);
    until(7.3);
    EXPECT_LT(turn(), afterFlicks - 100.f) << "the reversing flick brakes it";
    until(10.3);
    EXPECT_EQ(rt.Time().timeScale, 0.f);
    EXPECT_TRUE(Find("PauseMenu")->ActiveSelf());
    const float frozen = spinner->Object().EulerAngles().z;
    until(11.5);
    EXPECT_EQ(spinner->Object().EulerAngles().z, frozen);
    until(12.3);
    EXPECT_EQ(rt.Time().timeScale, 1.f);
    EXPECT_FALSE(Find("PauseMenu")->ActiveSelf());
    until(19.0);
    EXPECT_GE(spinner->Score(), 10);
    EXPECT_EQ(spinner->scoreText->Get<UIText>()->text, std::to_string(spinner->Score()));
    EXPECT_FALSE(Find("SwipeHint")->ActiveSelf());
    until(feed.EndTime() + 1.0);
    EXPECT_EQ(rt.SceneList().ActiveName(), "MainScene");
}

TEST(SpinnerDemoRunTest, AutoplayedHeadlessExitsCleanly) {
    const std::string settings = ::testing::TempDir() + "spinner-autoplay-" + std::to_string(::getpid()) + ".db";
    const std::string command = "timeout 120 " + std::string(PAWLOUR_BINARY) + " --settings '" + settings +
                                "' --headless --scene GamePlay --autoplay --seconds 60 --seed 7 >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    std::remove(settings.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace pawlour
