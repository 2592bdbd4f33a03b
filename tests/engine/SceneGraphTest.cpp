// Geometry, child order, entry and exit, scene replacement, the tree dump and
// the traced services.
#include <nlohmann/json.hpp>

#include <cstdint>

#include "EngineFixture.h"

using namespace engine;

namespace enginetest {
namespace {

class engineSceneGraph : public EngineTest {
protected:
    std::vector<std::string> hooks;  // outlives the scenes, which exit at tear-down
};

struct GeometryCase {
    const char* label;
    Vec2 position, anchor;
    Size size;
    float scaleX, scaleY, rotation;
    bool ignoreAnchor;
    Rect expectedBox;
    Vec2 localPoint, expectedParentPoint;
};
void PrintTo(const GeometryCase& c, std::ostream* os) { *os << c.label; }

class engineGeometry : public EngineTest, public ::testing::WithParamInterface<GeometryCase> {};

TEST_P(engineGeometry, TransformBoundingBoxAndConversionsAgree) {
    const GeometryCase c = GetParam();
    Node* parent = Node::create();
    parent->setPosition(10, 20);
    Node* n = Node::create();
    parent->addChild(n);
    n->setPosition(c.position);
    n->setAnchorPoint(c.anchor);
    n->setContentSize(c.size);
    n->setScaleX(c.scaleX);
    n->setScaleY(c.scaleY);
    n->setRotation(c.rotation);
    n->ignoreAnchorPointForPosition(c.ignoreAnchor);
    const Rect box = n->boundingBox();
    EXPECT_NEAR(box.origin.x, c.expectedBox.origin.x, 1e-3f);
    EXPECT_NEAR(box.origin.y, c.expectedBox.origin.y, 1e-3f);
    EXPECT_NEAR(box.size.width, c.expectedBox.size.width, 1e-3f);
    EXPECT_NEAR(box.size.height, c.expectedBox.size.height, 1e-3f);
    const Vec2 world = n->convertToWorldSpace(c.localPoint);
    EXPECT_NEAR(world.x, c.expectedParentPoint.x + 10, 1e-3f);
    EXPECT_NEAR(world.y, c.expectedParentPoint.y + 20, 1e-3f);
    const Vec2 back = n->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, c.localPoint.x, 1e-3f);
    EXPECT_NEAR(back.y, c.localPoint.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Nodes, engineGeometry,
    ::testing::Values(
        GeometryCase{"plain", {5, 6}, {0, 0}, {10, 20}, 1, 1, 0, false, {5, 6, 10, 20}, {1, 1}, {6, 7}},
        GeometryCase{
            "centred", {200, 100}, {0.5f, 0.5f}, {100, 50}, 1, 1, 0, false, {150, 75, 100, 50}, {0, 0}, {150, 75}},
        GeometryCase{
            "scaled", {200, 100}, {0.5f, 0.5f}, {100, 50}, 2, 3, 0, false, {100, 25, 200, 150}, {100, 50}, {300, 175}},
        GeometryCase{
            "quarterTurnClockwise", {0, 0}, {0, 0}, {10, 4}, 1, 1, 90, false, {0, -10, 4, 10}, {10, 0}, {0, -10}},
        GeometryCase{"layerZoomedAboutItsCentre",
                     {0, 0},
                     {0.5f, 0.5f},
                     {800, 480},
                     3,
                     3,
                     0,
                     true,
                     {-800, -480, 2400, 1440},
                     {410, 240},
                     {430, 240}}),
    [](const auto& tc) { return std::string(tc.param.label); });

TEST_F(engineSceneGraph, LayersAndScenesCoverTheWindowPlacedByTheirCorner) {
    Layer* layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(800, 480));
    EXPECT_EQ(layer->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    layer->setPosition(0, 0);
    EXPECT_EQ(layer->boundingBox(), Rect(0, 0, 800, 480));
    EXPECT_EQ(Label::create("Hello", "Arial", 20)->getContentSize(), Size(60, 24));
    EXPECT_EQ(Label::create("ab\nabcd", "Arial", 10)->getContentSize(), Size(24, 24));
    EXPECT_EQ(Label::create("x", "Arial", 10, {300, 90}, TextAlignment::Left)->getContentSize(), Size(300, 90));
}

// Records entry and exit in one shared log.
class Hooked : public Node {
public:
    std::string id;
    std::vector<std::string>* log = nullptr;
    std::function<void(Hooked*)> onEntered;
    void onEnter() override {
        log->push_back(id + ".enter");
        Node::onEnter();
        if (onEntered) onEntered(this);
    }
    void onExit() override {
        log->push_back(id + ".exit");
        Node::onExit();
    }
};

Hooked* hooked(const std::string& id, std::vector<std::string>& log) {
    auto* h = create<Hooked>();
    h->id = id;
    h->log = &log;
    return h;
}

TEST_F(engineSceneGraph, ChildrenKeepZThenArrivalOrderAndEnterParentFirst) {
    Hooked* parent = hooked("p", hooks);
    Hooked* a = hooked("a", hooks);
    Hooked* b = hooked("b", hooks);
    Hooked* c = hooked("c", hooks);
    parent->addChild(a, 1);
    parent->addChild(b, -1);
    parent->addChild(c, 1);
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, a, c}));
    a->setZOrder(1);  // same z again: now the newest of its z
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, c, a}));
    // An entry hook that adds a child: the child enters at once, after its parent.
    b->onEntered = [&](Hooked* self) { self->addChild(hooked("late", hooks)); };
    runScene()->addChild(parent);
    EXPECT_EQ(hooks, (std::vector<std::string>{"p.enter", "b.enter", "late.enter", "c.enter", "a.enter"}));
    hooks.clear();
    parent->removeChild(b, true);
    EXPECT_EQ(hooks, (std::vector<std::string>{"b.exit", "late.exit"}));
    EXPECT_EQ(b->getParent(), nullptr);
}

class NamedLayer : public Layer {
public:
    NamedLayer() { setName("LSTestViewLayer"); }
};

TEST_F(engineSceneGraph, ReplacingASceneHappensAtTheNextFrameOldExitingFirst) {
    Scene* first = runScene();
    first->addChild(hooked("old", hooks));
    Scene* second = Scene::create();
    second->addChild(hooked("new", hooks));
    second->addChild(create<NamedLayer>());
    hooks.clear();
    Director::instance().replaceScene(second);
    EXPECT_EQ(Director::instance().getRunningScene(), first);
    EXPECT_TRUE(hooks.empty());
    frames(1);
    EXPECT_EQ(hooks, (std::vector<std::string>{"old.exit", "new.enter"}));
    EXPECT_EQ(Director::instance().getRunningScene(), second);
    EXPECT_EQ(trace_, (std::vector<std::string>{"scene Scene", "scene LSTestViewLayer"}));
}

TEST_F(engineSceneGraph, TheShrinkGrowTransitionBlocksTouchesAndHandsOverWhenDone) {
    runScene();
    Scene* incoming = Scene::create();
    incoming->addChild(create<NamedLayer>());
    Director::instance().replaceScene(TransitionShrinkGrow::create(1.0, incoming));
    frames(1);
    EXPECT_TRUE(incoming->isRunning());
    EXPECT_FALSE(TouchDispatcher::instance().isDispatchEnabled());
    EXPECT_EQ(Director::instance().getRunningScene(), incoming);  // what a dump shows
    frames(58);
    EXPECT_EQ(traced("scene"), 1u);
    frames(1);
    EXPECT_TRUE(TouchDispatcher::instance().isDispatchEnabled());
    EXPECT_EQ(trace_.back(), "scene LSTestViewLayer");
}

TEST_F(engineSceneGraph, TheDumpDescribesEveryNodeOnTheScreen) {
    Scene* scene = runScene();
    Layer* layer = create<NamedLayer>();
    scene->addChild(layer);
    Label* label = Label::create("Score", "Arial", 10);
    label->setPosition(100, 50);
    label->setTag(4);
    label->setVisible(false);
    layer->addChild(label, 2);
    const auto tree = nlohmann::json::parse(dumpTree(scene, false));
    EXPECT_EQ(tree["kind"], "Scene");
    EXPECT_FALSE(tree.contains("name"));
    const auto& l = tree["children"][0];
    EXPECT_EQ(l["kind"], "Layer");
    EXPECT_EQ(l["name"], "LSTestViewLayer");
    EXPECT_EQ(l["position"], nlohmann::json({400, 240}));
    const auto& text = l["children"][0];
    EXPECT_EQ(text["text"], "Score");
    EXPECT_EQ(text["tag"], 4);
    EXPECT_EQ(text["z"], 2);
    EXPECT_EQ(text["visible"], false);
    EXPECT_EQ(text["box"], nlohmann::json({85, 44, 30, 12}));
    EXPECT_EQ(text["position"], nlohmann::json({100, 50}));
    EXPECT_EQ(text["children"], nlohmann::json::array());
    EXPECT_EQ(dumpTree(scene, true).find('\n') != std::string::npos, true);
}

TEST_F(engineSceneGraph, AudioCallsAreTracedAndMissingFilesLoggedOnce) {
    FileUtils::instance().setResourceRoot(dataDir_.string());
    AudioEngine& audio = AudioEngine::instance();
    audio.setBackend(headless::silentAudio());
    audio.playBackgroundMusic("bkMusic.mp3", true);
    audio.pauseBackgroundMusic();
    audio.resumeBackgroundMusic();
    audio.stopBackgroundMusic();
    EXPECT_EQ(audio.playEffect("AWP1.mp3"), 1u);
    EXPECT_EQ(audio.playEffect("AWP1.mp3"), 2u);
    EXPECT_EQ(trace_, (std::vector<std::string>{"music bkMusic.mp3", "log missing sound file bkMusic.mp3",
                                                "music pause", "music resume", "music stop", "effect AWP1.mp3",
                                                "log missing sound file AWP1.mp3", "effect AWP1.mp3"}));
}

TEST_F(engineSceneGraph, LogLinesHaveNoLengthLimit) {
    const std::string longText(5000, 'x');
    log("%s-%d", longText.c_str(), 7);
    messageBox("bad level", "assert");
    ASSERT_EQ(trace_.size(), 2u);
    EXPECT_EQ(trace_[0], "log " + longText + "-7");
    EXPECT_EQ(trace_[1], "log assert: bad level");
    Clock::setMicros(1500);
    frames(60);
    EXPECT_EQ(Clock::processorMicros(), 1001500);
}

TEST_F(engineSceneGraph, TheProcessorClockGoesOnPastAnHourOfPlay) {
    // 2^31 microseconds (36 minutes) is where a 32-bit clock turns negative.
    const std::int64_t past = std::int64_t{1} << 31;
    Clock::setMicros(past - 500000);
    frames(60);
    EXPECT_EQ(Clock::processorMicros(), past + 500000);
    Clock::setMicros(std::int64_t{3} * 3600 * 1000000);
    EXPECT_EQ(Clock::processorMicros(), std::int64_t{3} * 3600 * 1000000);
}

}  // namespace
}  // namespace enginetest
