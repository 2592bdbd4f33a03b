// Timing of schedules: one-shots, no drift, pause, entering, order in a frame.
#include <cmath>
#include <random>

#include "EngineFixture.h"

using namespace engine;

namespace enginetest {
namespace {

class engineScheduler : public EngineTest {};

// A schedule that removes itself on its first call, and the frame on which that call must come.
struct OneShotCase {
    const char* label;
    float interval;
    unsigned long expectedFrame;  // counted from the frame after scheduling
};
void PrintTo(const OneShotCase& c, std::ostream* os) { *os << c.label; }

class engineSchedulerOneShot : public EngineTest, public ::testing::WithParamInterface<OneShotCase> {};

TEST_P(engineSchedulerOneShot, FiresOnceAtItsTimeAndStops) {
    Node* node = Node::create();
    runScene()->addChild(node);
    // Starts counting from a frame other than zero, so the interval is shown to run from the
    // moment of scheduling and not from the start of the engine.
    frames(3);
    const unsigned long start = frameNumber();
    std::vector<unsigned long> calls;
    node->schedule(
        "once",
        [&](float) {
            calls.push_back(frameNumber() - start);
            node->unschedule("once");
        },
        GetParam().interval);
    // Far past the longest case of 60 frames, so a schedule that failed to stop would add more
    // entries.
    frames(200);
    EXPECT_EQ(calls, std::vector<unsigned long>{GetParam().expectedFrame});
    EXPECT_FALSE(node->isScheduled("once"));
}

// At 60 frames a second, 0.5 s is frame 30 and 0.2 s frame 12. Zero and anything shorter than a
// frame fire on the first one.
INSTANTIATE_TEST_SUITE_P(Intervals, engineSchedulerOneShot,
                         ::testing::Values(OneShotCase{"zero", 0.0f, 1}, OneShotCase{"fasterThanAFrame", 0.001f, 1},
                                           OneShotCase{"halfSecond", 0.5f, 30}, OneShotCase{"oneSecond", 1.0f, 60},
                                           OneShotCase{"reload", 0.2f, 12}),
                         [](const auto& tc) { return std::string(tc.param.label); });

// A repeating interval that fits a whole number of frames, so the exact frame of each tick is
// known.
struct DriftCase {
    const char* label;
    float interval;
    int ticks;
    unsigned long framesPerTick;
};
void PrintTo(const DriftCase& c, std::ostream* os) { *os << c.label; }

class engineSchedulerDrift : public EngineTest, public ::testing::WithParamInterface<DriftCase> {};

TEST_P(engineSchedulerDrift, TicksLandOnExactFrames) {
    const DriftCase c = GetParam();
    Node* node = Node::create();
    runScene()->addChild(node);
    std::vector<unsigned long> calls;
    node->schedule(
        "tick", [&](float) { calls.push_back(frameNumber()); }, c.interval);
    // The countdown runs 60 * 280 = 16800 frames and the tenth of a second 6 * 600 = 3600.
    frames(static_cast<long>(c.framesPerTick) * c.ticks);
    ASSERT_EQ(calls.size(), static_cast<std::size_t>(c.ticks));
    // Tick k must fall on frame framesPerTick * k; the frame count starts at zero because SetUp
    // resets the director. Neither 0.1 nor 1/60 has an exact binary form, so error from repeated
    // adding would show here as a tick one frame off.
    for (int k = 1; k <= c.ticks; ++k)
        ASSERT_EQ(calls[static_cast<std::size_t>(k - 1)], c.framesPerTick * k) << "tick " << k;
}

INSTANTIATE_TEST_SUITE_P(Countdowns, engineSchedulerDrift,
                         ::testing::Values(DriftCase{"countdown280s", 1.0f, 280, 60},
                                           DriftCase{"tenthOfASecond", 0.1f, 600, 6}),
                         [](const auto& tc) { return std::string(tc.param.label); });

// An interval and how many simulated seconds to run it with irregular frame times.
struct UnevenCase {
    const char* label;
    float interval;
    double seconds;
};
void PrintTo(const UnevenCase& c, std::ostream* os) { *os << c.label; }

class engineSchedulerUneven : public EngineTest, public ::testing::WithParamInterface<UnevenCase> {};

// A phone's frames come 8 to 50 ms apart: each tick still lands on the first
// frame at or past its multiple of the interval, so nothing drifts late.
TEST_P(engineSchedulerUneven, TicksKeepTheTimePastTheirInterval) {
    const UnevenCase c = GetParam();
    Node* node = Node::create();
    runScene()->addChild(node);
    int calls = 0;
    node->schedule(
        "tick", [&](float) { ++calls; }, c.interval);
    // The fixed seed repeats the same frame times on each run. The longest, 0.05 s, is below the
    // shortest interval used, 0.1 s, so no frame has two ticks due; a shorter interval would break
    // the count below.
    std::mt19937 random(42);
    std::uniform_real_distribution<double> frame(0.008, 0.05);
    double now = 0;
    while (now < c.seconds) {
        const double dt = frame(random);
        // Drives the main loop directly, as the frame length has to differ from one call to the
        // next.
        Director::instance().mainLoop(dt);
        now += dt;
        // Intervals passed so far: at 0.53 s with an interval of 0.2 this is 2.65, so two calls
        // must have been made.
        const double due = now / c.interval;
        // Close to a whole number, the float interval and the summed doubles may round to
        // different sides, and either count would be right.
        if (std::abs(due - std::round(due)) < 1e-4) continue;  // too close to call
        ASSERT_EQ(calls, static_cast<int>(std::floor(due))) << "at " << now << " s";
    }
    // Checks the final count even if the last frame was skipped above; the tolerance counts a tick
    // as reached when the time is a hair short of it.
    EXPECT_EQ(calls, static_cast<int>(std::floor(now / c.interval + 1e-4)));
}

INSTANTIATE_TEST_SUITE_P(Timers, engineSchedulerUneven,
                         ::testing::Values(UnevenCase{"countdown", 1.0f, 280}, UnevenCase{"reload", 0.2f, 60},
                                           UnevenCase{"vehicle", 0.1f, 60}),
                         [](const auto& tc) { return std::string(tc.param.label); });

// A frame of 1/60 s holds sixteen whole intervals of 0.001 s, yet the callback runs once and is
// given the frame's time, not the interval.
TEST_F(engineScheduler, FasterThanTheFrameFiresOncePerFrameWithTheFrameTime) {
    Node* node = Node::create();
    runScene()->addChild(node);
    std::vector<float> passed;
    node->schedule(
        "fast", [&](float dt) { passed.push_back(dt); }, 0.001f);
    frames(10);
    ASSERT_EQ(passed.size(), 10u);
    for (float dt : passed) EXPECT_NEAR(dt, 1.0f / 60.0f, 1e-6f);
}

TEST_F(engineScheduler, AddedDuringAFrameStartNextFrameAndRemovedOnesAreNotCalled) {
    Node* node = Node::create();
    runScene()->addChild(node);
    std::vector<std::string> log;
    // Edits the schedule list from inside a callback: removes one that has yet to run, adds one,
    // then removes itself. In frame 1 only "first" may log, and "late" follows in frame 2.
    node->schedule("first", [&](float) {
        log.push_back("first@" + std::to_string(frameNumber()));
        node->unschedule("second");  // scheduled after us: must not run in this frame
        if (!node->isScheduled("late"))
            node->schedule("late", [&](float) { log.push_back("late@" + std::to_string(frameNumber())); });
        node->unschedule("first");
    });
    node->schedule("second", [&](float) { log.push_back("second"); });
    frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first@1", "late@2"}));
}

TEST_F(engineScheduler, ReschedulingAKeyChangesItsIntervalInPlace) {
    Node* node = Node::create();
    runScene()->addChild(node);
    std::vector<unsigned long> calls;
    node->schedule(
        "t", [&](float) { calls.push_back(frameNumber()); }, 1.0f);
    frames(30);
    // Half a second has passed, so the new 0.75 s is due 15 frames later, on frame 45. Starting
    // again from zero would give 75 and the old interval 60. The next tick, at 90, is beyond the
    // 60 frames run.
    node->schedule(
        "t", [&](float) { calls.push_back(frameNumber()); }, 0.75f);  // keeps its 0.5 s elapsed
    frames(30);
    EXPECT_EQ(calls, std::vector<unsigned long>{45});
}

// Runs an action, a per-frame update and a schedule and records when each ran.
class Recorder : public Node {
public:
    std::vector<std::string>* log = nullptr;
    std::string id;
    void update(float) override { log->push_back(id + ".update"); }
    // Registers the update first and the action last, unlike the order in which a frame runs them,
    // so the log shows that the kind decides and not the order of registration. The repeated
    // action takes no time and runs once per frame.
    void arm() {
        scheduleUpdate();
        schedule("timer", [this](float) { log->push_back(id + ".timer"); });
        runAction(RepeatForever::create(CallFunc::create([this] { log->push_back(id + ".action"); })));
    }
};

TEST_F(engineScheduler, AFrameRunsActionsThenUpdatesThenSchedulesEachInStartOrder) {
    std::vector<std::string> log;
    Scene* scene = runScene();
    for (const char* id : {"a", "b"}) {
        auto* r = create<Recorder>();
        r->log = &log;
        r->id = id;
        scene->addChild(r);
        r->arm();
    }
    frames(1);
    // Grouped by kind across nodes: both actions come before either update, and within a kind the
    // node armed first goes first.
    EXPECT_EQ(log, (std::vector<std::string>{"a.action", "b.action", "a.update", "b.update", "a.timer", "b.timer"}));
}

TEST_F(engineScheduler, NothingRunsBeforeTheNodeEntersOrWhilePaused) {
    auto* r = create<Recorder>();
    r->retain();  // kept off the scene for a while
    std::vector<std::string> log;
    r->log = &log;
    r->id = "r";
    // Armed while outside the scene: the registrations are kept but must not run during the 30
    // frames below.
    r->arm();
    auto* mover = Node::create();
    mover->runAction(MoveBy::create(1.0, {60, 0}));
    r->addChild(mover);
    Scene* scene = runScene();
    frames(30);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(mover->getPositionX(), 0.0f);

    // Paused before entering: entering alone does not start it.
    r->pauseSchedulerAndActions();
    scene->addChild(r);
    // Balances the retain above, and only after addChild, so that the scene's reference has taken
    // over by then.
    r->release();
    frames(30);
    EXPECT_TRUE(log.empty());
    // The child began to move on entering: 30 of 60 frames cover half of the 60 units. Pausing a
    // node does not reach its children.
    EXPECT_NEAR(mover->getPositionX(), 30.0f, 1e-3f);  // the child is not paused

    // A single frame is enough for the three kinds to run, once the node is both in the scene and
    // resumed.
    r->resumeSchedulerAndActions();
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"r.action", "r.update", "r.timer"}));
}

TEST_F(engineScheduler, PauseFreezesSchedulesAndActionsTogetherAndResumeContinuesWhereTheyStood) {
    Node* node = Node::create();
    runScene()->addChild(node);
    std::vector<unsigned long> calls;
    node->schedule(
        "second", [&](float) { calls.push_back(frameNumber()); }, 1.0f);
    node->runAction(MoveBy::create(1.0, {60, 0}));
    frames(30);
    node->pauseSchedulerAndActions();
    frames(100);
    EXPECT_TRUE(calls.empty());
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3f);
    node->resumeSchedulerAndActions();
    frames(30);
    // 30 frames before the pause, 100 frozen and 30 after make frame 160, where the full second of
    // unpaused time is reached.
    EXPECT_EQ(calls, std::vector<unsigned long>{160});
    EXPECT_NEAR(node->getPositionX(), 60.0f, 1e-3f);
    // The finished move takes itself off the node, so nothing is left running.
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(engineScheduler, StoppedAnimationRunsNoFrames) {
    Node* node = Node::create();
    runScene()->addChild(node);
    int calls = 0;
    node->schedule("t", [&](float) { ++calls; });
    Director::instance().stopAnimation();
    frames(50);
    EXPECT_EQ(calls, 0);
    // Frames asked for while stopped are not even counted, so frameNumber() stays at zero.
    EXPECT_EQ(frameNumber(), 0u);
    Director::instance().startAnimation();
    frames(5);
    // Five frames give five calls: the 50 skipped ones are not made up for.
    EXPECT_EQ(calls, 5);
}

}  // namespace
}  // namespace enginetest
