// Actions: when sequences call back, stacking moves, the visual actions' end states.
#include <functional>

#include "EngineFixture.h"

using namespace engine;

namespace enginetest {
namespace {

class engineActions : public EngineTest {};

struct CallbackCase {
    const char* label;
    std::function<std::vector<Action*>()> steps;  // the sequence before the call back
    unsigned long expectedFrame;
};
void PrintTo(const CallbackCase& c, std::ostream* os) { *os << c.label; }

class engineActionsSequence : public EngineTest, public ::testing::WithParamInterface<CallbackCase> {};

TEST_P(engineActionsSequence, TrailingCallbackRunsInTheFrameTheLastStepEnds) {
    Node* node = Node::create();
    runScene()->addChild(node);
    std::vector<unsigned long> calls;
    std::vector<Action*> steps = GetParam().steps();
    steps.push_back(CallFunc::create([&] { calls.push_back(frameNumber()); }));
    node->runAction(Sequence::create(steps));
    frames(120);
    EXPECT_EQ(calls, std::vector<unsigned long>{GetParam().expectedFrame});
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, engineActionsSequence,
    ::testing::Values(
        CallbackCase{"moveHalfSecond",
                     [] {
                         return std::vector<Action*>{MoveBy::create(0.5, {10, 0})};
                     },
                     30},
        CallbackCase{"zeroDelay", [] { return std::vector<Action*>{DelayTime::create(0)}; }, 1},
        CallbackCase{"negativeDelay", [] { return std::vector<Action*>{DelayTime::create(-1)}; }, 1},
        CallbackCase{"nothingBefore", [] { return std::vector<Action*>{}; }, 1},
        CallbackCase{"twoQuarters",
                     [] {
                         return std::vector<Action*>{DelayTime::create(0.25), DelayTime::create(0.25)};
                     },
                     30},
        CallbackCase{
            "thirds",
            [] {
                return std::vector<Action*>{DelayTime::create(0.1), DelayTime::create(0.2), DelayTime::create(0.7)};
            },
            60},
        CallbackCase{"spawnLongest",
                     [] {
                         return std::vector<Action*>{Spawn::create({DelayTime::create(0.5), DelayTime::create(1.0)})};
                     },
                     60},
        CallbackCase{"repeatTwice", [] { return std::vector<Action*>{Repeat::create(DelayTime::create(0.25), 2)}; },
                     30},
        CallbackCase{"fadeThenBlink",
                     [] {
                         return std::vector<Action*>{FadeOut::create(0.5), Blink::create(0.5, 3)};
                     },
                     60}),
    [](const auto& tc) { return std::string(tc.param.label); });

TEST_F(engineActions, MovesOnOneNodeAddUp) {
    Node* node = Node::create();
    runScene()->addChild(node);
    node->runAction(MoveBy::create(1.0, {100, 0}));
    node->runAction(MoveBy::create(1.0, {0, 50}));
    node->runAction(MoveTo::create(0.5, {0, 30}));  // its own change: (0, 30) from where the node started
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 50.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 55.0f, 1e-3f);
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 100.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 80.0f, 1e-3f);

    // A move also keeps what the game changed meanwhile.
    node->runAction(MoveBy::create(1.0, {60, 0}));
    frames(30);
    node->setPositionY(0);
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 160.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 0.0f, 1e-3f);
}

TEST_F(engineActions, ChangesOfTheOtherActionsReachTheirEnds) {
    Sprite* sprite = engine::create<Sprite>();
    runScene()->addChild(sprite);
    sprite->setPosition(10, 10);
    sprite->runAction(ScaleTo::create(0.5, 2.0f, 3.0f));
    sprite->runAction(RotateBy::create(0.5, 90.0f));
    sprite->runAction(FadeOut::create(0.5));
    sprite->runAction(BezierTo::create(0.5, {{0, 100}, {100, 100}, {200, 40}}));
    frames(15);
    EXPECT_NEAR(sprite->getRotation(), 45.0f, 1e-3f);
    EXPECT_NEAR(sprite->getOpacity(), 127, 1);
    frames(15);
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 3.0f);
    EXPECT_FLOAT_EQ(sprite->getRotation(), 90.0f);
    EXPECT_EQ(sprite->getOpacity(), 0);
    EXPECT_EQ(sprite->getPosition(), Vec2(200, 40));
}

TEST_F(engineActions, BlinkTogglesAndRestoresVisibilityWhenDoneOrStopped) {
    Node* node = Node::create();
    runScene()->addChild(node);
    node->runAction(Blink::create(1.0, 2));
    std::vector<bool> seen;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        seen.push_back(node->isVisible());
    }
    EXPECT_FALSE(seen[10]);  // first quarter: hidden
    EXPECT_TRUE(seen[20]);   // second quarter: shown
    EXPECT_TRUE(node->isVisible());

    node->setVisible(false);
    Action* blink = node->runAction(Blink::create(1.0, 4));
    frames(20);
    node->stopAction(blink);
    EXPECT_FALSE(node->isVisible());
}

TEST_F(engineActions, RepeatForeverRestartsWithTheLeftOverAndCapsInstantInners) {
    Node* node = Node::create();
    runScene()->addChild(node);
    int loops = 0, instant = 0;
    node->runAction(
        RepeatForever::create(Sequence::create({MoveBy::create(0.25, {10, 0}), CallFunc::create([&] { ++loops; })})));
    node->runAction(RepeatForever::create(CallFunc::create([&] { ++instant; })));
    frames(60);
    EXPECT_EQ(loops, 4);
    EXPECT_NEAR(node->getPositionX(), 40.0f, 1e-3f);
    EXPECT_EQ(instant, 60);  // once a frame, never a hang
}

TEST_F(engineActions, AnimateShowsEachFrameInTurnAndHoldsTheLastOne) {
    RefPtr<Texture2D> texture(allocate<Texture2D>("sheet.png", 64, 16));
    texture->release();
    std::vector<SpriteFrame*> frameList;
    for (int i = 0; i < 3; ++i)
        frameList.push_back(make<SpriteFrame>("f" + std::to_string(i), texture.get(), Rect(16.0f * i, 0, 16, 16)));
    Sprite* sprite = Sprite::createWithSpriteFrame(frameList[0]);
    ASSERT_NE(sprite, nullptr);
    runScene()->addChild(sprite);
    sprite->runAction(Animate::create(Animation::create(frameList, 0.1f, 2)));  // 0.6 s
    std::vector<std::string> shown;
    frames(3);  // sample in the middle of each 0.1 s
    for (int i = 0; i < 6; ++i) {
        shown.push_back(sprite->getFrameName());
        frames(6);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"f0", "f1", "f2", "f0", "f1", "f2"}));
    frames(30);
    EXPECT_EQ(sprite->getFrameName(), "f2");
}

// A frame steps most actions without visiting the sequences around them, and
// reads a node's pause state from a copy: changes a callback makes part-way
// through the frame must still reach the entries after it.
TEST_F(engineActions, ACallbackPausingOrRestartingOtherNodesTakesEffectInItsFrame) {
    Scene* scene = runScene();
    Node* trigger = Node::create();
    Node* mover = Node::create();
    Node* frozen = Node::create();
    for (Node* n : {trigger, mover, frozen}) scene->addChild(n);
    const RefPtr<Action> route(Sequence::create({MoveBy::create(0.5, {30, 0}), MoveBy::create(0.5, {0, 30})}));
    int frozenTicks = 0;
    trigger->runAction(Sequence::create({DelayTime::create(0.6), CallFunc::create([&] {
                                             frozen->pauseSchedulerAndActions();
                                             mover->stopAction(route.get());
                                             mover->setPosition(0, 0);
                                             mover->runAction(route.get());
                                         })}));
    mover->runAction(route.get());
    frozen->runAction(MoveBy::create(1.0, {60, 0}));
    frozen->schedule("tick", [&](float) { ++frozenTicks; });

    frames(36);  // the callback runs in frame 36, before the other two nodes' turns
    EXPECT_EQ(mover->getPosition(), Vec2(0, 0));
    EXPECT_NEAR(frozen->getPositionX(), 35.0f, 1e-3f);
    EXPECT_EQ(frozenTicks, 35);

    frames(30);  // the route starts over from its first step
    EXPECT_NEAR(mover->getPositionX(), 30.0f, 1e-3f);
    EXPECT_NEAR(mover->getPositionY(), 0.0f, 1e-3f);
    frames(30);
    EXPECT_NEAR(mover->getPositionY(), 30.0f, 1e-3f);
    EXPECT_EQ(mover->numberOfRunningActions(), 0u);
    EXPECT_NEAR(frozen->getPositionX(), 35.0f, 1e-3f);
    EXPECT_EQ(frozenTicks, 35);
}

TEST_F(engineActions, StoppingByTagAndCleanupStopOnlyWhatTheyName) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    runScene()->addChild(parent);
    Action* tagged = MoveBy::create(1.0, {10, 0});
    tagged->setTag(7);
    parent->runAction(tagged);
    parent->runAction(RotateBy::create(1.0, 10));
    child->runAction(RotateBy::create(1.0, 10));
    parent->stopActionByTag(7);
    EXPECT_EQ(parent->numberOfRunningActions(), 1u);
    parent->cleanup();
    EXPECT_EQ(parent->numberOfRunningActions(), 0u);
    EXPECT_EQ(child->numberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace enginetest
