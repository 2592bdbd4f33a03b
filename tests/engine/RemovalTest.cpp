// A node removing itself or its parent from inside its own callbacks. Run
// under AddressSanitizer, any touch of freed memory fails the test.
#include "EngineFixture.h"

using namespace engine;

namespace enginetest {
namespace {

// Which engine callback does the removing: arm() registers a node for it and trigger() sets it
// off.
enum class Where { Action, Schedule, Update, Touch, Notification, BackKey };
enum class Whom { Self, Parent };

// Counts destructor runs of Victim and Container. It is global, so each parameter case has to zero
// it before building its nodes.
int destroyed = 0;

class Victim : public Layer {
public:
    Whom whom = Whom::Self;
    // Points at a counter in the test body, which can still be read after the node is gone.
    int* calls = nullptr;
    bool touchedAfterRemoval = false;

    // The observer's lambda captures `this`, so it must not stay registered once the node is
    // destroyed; the second trigger() posts the same notification again.
    ~Victim() override {
        NotificationCenter::instance().removeAllObservers(this);
        ++destroyed;
    }

    // What every callback does: count, remove, then keep using `this`, as game code does.
    void strike() {
        ++*calls;
        // The parent is null once the node has been taken out of its container, and then there is
        // nothing to remove.
        Node* doomed = whom == Whom::Self ? static_cast<Node*>(this) : getParent();
        if (doomed != nullptr) doomed->removeFromParentAndCleanup(true);
        // This write and the setPosition call are the probe: had the removal freed the node at
        // once, both would touch freed memory. The engine therefore has to keep the node alive
        // until its callback returns, also when it is the parent that was removed.
        touchedAfterRemoval = true;
        setPosition(1, 1);
    }

    void arm(Where where) {
        switch (where) {
            case Where::Action:
                // The node reaches strike() as the callback's argument, after a delay of 0.1 s
                // that fits within the ten frames trigger() runs.
                runAction(Sequence::create(
                    {DelayTime::create(0.1), CallFuncN::create([](Node* n) { static_cast<Victim*>(n)->strike(); })}));
                break;
            case Where::Schedule:
                schedule(
                    "strike", [this](float) { strike(); }, 0.1f);
                break;
            case Where::Update:
                scheduleUpdate();
                break;
            case Where::Touch:
                setTouchEnabled(true);
                break;
            case Where::Notification:
                NotificationCenter::instance().addObserver(this, "Strike", [this](Ref*) { strike(); });
                break;
            case Where::BackKey:
                setKeypadEnabled(true);
                break;
        }
    }

    // Update, touch and back key arrive through virtual methods and not through a stored function,
    // so arm() only switches them on.
    void update(float) override { strike(); }
    void onTouchesBegan(const TouchList&) override { strike(); }
    void onBackKey() override { strike(); }
};

class Container : public Node {
public:
    ~Container() override { ++destroyed; }
};

struct RemovalCase {
    const char* label;
    Where where;
    Whom whom;
};
// gtest finds this overload by argument type and prints the label in failure messages instead of
// the raw bytes of the struct.
void PrintTo(const RemovalCase& c, std::ostream* os) { *os << c.label; }

class engineRemoval : public EngineTest, public ::testing::WithParamInterface<RemovalCase> {};

// Sets off the chosen callback directly where an event is needed; actions, schedules and updates
// need only the frames stepped at the end.
void trigger(Where where) {
    switch (where) {
        case Where::Touch:
            TouchDispatcher::instance().touchesBegan({{0, {10, 10}}});
            // Ending the touch leaves none held down, so the second trigger() begins a new one.
            TouchDispatcher::instance().touchesEnded({{0, {10, 10}}});
            break;
        case Where::Notification:
            NotificationCenter::instance().postNotification("Strike");
            break;
        case Where::BackKey:
            KeypadDispatcher::instance().dispatchBackKey();
            break;
        default:
            break;
    }
    // Ten frames of 1/60 s make about 0.167 s, enough for the 0.1 s action and schedule to come
    // due on the sixth.
    headless::stepFrames(10);
}

TEST_P(engineRemoval, RemovingDuringTheCallbackIsSafeAndFinal) {
    const RemovalCase c = GetParam();
    destroyed = 0;
    int calls = 0;
    auto* container = create<Container>();
    runScene()->addChild(container);
    for (int i = 0; i < 2; ++i) {
        auto* v = create<Victim>();
        v->whom = c.whom;
        v->calls = &calls;
        container->addChild(v);
        v->arm(c.where);
    }
    AutoreleasePool::drain();  // the scene graph holds the only references now
    trigger(c.where);
    trigger(c.where);  // nothing is left to call

    // Removing the parent takes the sibling out before its turn; removing
    // oneself leaves the sibling to do the same.
    EXPECT_EQ(calls, c.whom == Whom::Self ? 2 : 1);
    // Two victims make 2; with Parent the container is destroyed as well, making 3.
    EXPECT_EQ(destroyed, c.whom == Whom::Self ? 2 : 3);
    // The container may be read only in the Self cases, since in the others it has been destroyed
    // by now.
    if (c.whom == Whom::Self) {
        EXPECT_EQ(container->getChildrenCount(), 0u);
    }
}

// Six callbacks times two targets. The label becomes part of the test name, so it must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Callbacks, engineRemoval,
                         ::testing::Values(RemovalCase{"actionSelf", Where::Action, Whom::Self},
                                           RemovalCase{"actionParent", Where::Action, Whom::Parent},
                                           RemovalCase{"scheduleSelf", Where::Schedule, Whom::Self},
                                           RemovalCase{"scheduleParent", Where::Schedule, Whom::Parent},
                                           RemovalCase{"updateSelf", Where::Update, Whom::Self},
                                           RemovalCase{"updateParent", Where::Update, Whom::Parent},
                                           RemovalCase{"touchSelf", Where::Touch, Whom::Self},
                                           RemovalCase{"touchParent", Where::Touch, Whom::Parent},
                                           RemovalCase{"notificationSelf", Where::Notification, Whom::Self},
                                           RemovalCase{"notificationParent", Where::Notification, Whom::Parent},
                                           RemovalCase{"backKeySelf", Where::BackKey, Whom::Self},
                                           RemovalCase{"backKeyParent", Where::BackKey, Whom::Parent}),
                         [](const auto& tc) { return std::string(tc.param.label); });

class engineNotifications : public EngineTest {};

TEST_F(engineNotifications, DeliveredInRegistrationOrderAndNotToObserversRemovedDuringThePost) {
    NotificationCenter& centre = NotificationCenter::instance();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    std::vector<std::string> log;
    // Changes the observer list while the post is going through it: b is removed before its turn
    // and c is added too late for this post, so the first log holds only "a".
    centre.addObserver(a, "Shoot", [&](Ref*) {
        log.push_back("a");
        centre.removeObserver(b, "Shoot");
        centre.addObserver(c, "Shoot", [&](Ref*) { log.push_back("c"); });  // from the next post on
    });
    centre.addObserver(b, "Shoot", [&](Ref*) { log.push_back("b"); });
    centre.addObserver(b, "Other", [&](Ref*) { log.push_back("other"); });
    centre.postNotification("Shoot");
    EXPECT_EQ(log, std::vector<std::string>{"a"});
    log.clear();
    // Here a runs once more and adds c again, yet c may appear just once in this post.
    centre.postNotification("Shoot");
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
    // The "Shoot" entry of b went during the first post, so only "Other" is left to remove and the
    // returned count is 1.
    EXPECT_EQ(centre.removeAllObservers(b), 1);
}

}  // namespace
}  // namespace enginetest
