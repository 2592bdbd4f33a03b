// Touch and back-key dispatch: order, claims, swallowing, changes mid-dispatch.
#include <functional>

#include "EngineFixture.h"

using namespace engine;

namespace enginetest {
namespace {

// A layer that records what it receives; its behaviour on "began" is set per test.
class Probe : public Layer {
public:
    std::string id;
    std::vector<std::string>* log = nullptr;
    std::function<bool(Touch*)> began = [](Touch*) { return true; };
    std::function<void(Touch*)> moved = [](Touch*) {};

    bool onTouchBegan(Touch* t) override {
        note("began", t);
        return began(t);
    }
    void onTouchMoved(Touch* t) override {
        note("moved", t);
        moved(t);
    }
    void onTouchEnded(Touch* t) override { note("ended", t); }
    void onTouchesBegan(const TouchList& ts) override { noteAll("began", ts); }
    void onTouchesMoved(const TouchList& ts) override { noteAll("moved", ts); }
    void onTouchesEnded(const TouchList& ts) override { noteAll("ended", ts); }
    void onBackKey() override { log->push_back(id + ".back"); }

private:
    void note(const char* what, Touch* t) { log->push_back(id + "." + what + std::to_string(t->getID())); }
    void noteAll(const char* what, const TouchList& ts) {
        std::string ids;
        for (Touch* t : ts) ids += std::to_string(t->getID());
        log->push_back(id + "." + what + ids);
    }
};

class engineTouch : public EngineTest {
protected:
    Probe* probe(const std::string& id) {
        auto* p = create<Probe>();
        p->id = id;
        p->log = &log_;
        runningScene()->addChild(p);
        return p;
    }
    Scene* runningScene() {
        if (Director::instance().getRunningScene() == nullptr) runScene();
        return Director::instance().getRunningScene();
    }
    static TouchDispatcher& touches() { return TouchDispatcher::instance(); }
    std::vector<std::string> take() { return std::exchange(log_, {}); }
    std::vector<std::string> log_;
};

TEST_F(engineTouch, TargetedByPriorityAndRecencyThenStandardWithTheUnswallowedTouches) {
    Probe* low = probe("low");        // priority 0, registered first
    Probe* recent = probe("recent");  // priority 0, registered later: before `low`
    Probe* urgent = probe("urgent");  // priority -5: first of all
    Probe* picky = probe("picky");    // priority 3, swallows touch 1 only
    Probe* wide = probe("wide");      // standard, registered first
    Probe* wider = probe("wider");    // standard, registered later
    touches().addTargetedDelegate(low, 0, false);
    touches().addTargetedDelegate(recent, 0, false);
    touches().addTargetedDelegate(urgent, -5, false);
    touches().addTargetedDelegate(picky, 3, true);
    touches().addStandardDelegate(wide, 0);
    touches().addStandardDelegate(wider, 0);
    recent->began = [](Touch*) { return false; };  // claims nothing
    picky->began = [](Touch* t) { return t->getID() == 1; };

    touches().touchesBegan({{0, {1, 1}}, {1, {2, 2}}});
    EXPECT_EQ(take(),
              (std::vector<std::string>{"urgent.began0", "recent.began0", "low.began0", "picky.began0", "urgent.began1",
                                        "recent.began1", "low.began1", "picky.began1", "wider.began0", "wide.began0"}));
    touches().touchesMoved({{0, {3, 3}}, {1, {4, 4}}});
    EXPECT_EQ(take(), (std::vector<std::string>{"urgent.moved0", "low.moved0", "urgent.moved1", "low.moved1",
                                                "picky.moved1", "wider.moved0", "wide.moved0"}));
    touches().touchesEnded({{1, {4, 4}}});
    EXPECT_EQ(take(), (std::vector<std::string>{"urgent.ended1", "low.ended1", "picky.ended1"}));
}

TEST_F(engineTouch, ASwallowedTouchReachesNoLowerTargetedHandlerEither) {
    Probe* overlay = probe("overlay");  // priority -10, swallows touch 0 only
    Probe* under = probe("under");      // priority 0, claims everything
    Probe* wide = probe("wide");        // standard
    touches().addTargetedDelegate(overlay, -10, true);
    touches().addTargetedDelegate(under, 0, false);
    touches().addStandardDelegate(wide, 0);
    overlay->began = [](Touch* t) { return t->getID() == 0; };

    touches().touchesBegan({{0, {1, 1}}, {1, {2, 2}}});
    EXPECT_EQ(take(), (std::vector<std::string>{"overlay.began0", "overlay.began1", "under.began1", "wide.began1"}));
    touches().touchesMoved({{0, {3, 3}}, {1, {4, 4}}});
    EXPECT_EQ(take(), (std::vector<std::string>{"overlay.moved0", "under.moved1", "wide.moved1"}));
    touches().touchesEnded({{0, {3, 3}}, {1, {4, 4}}});
    EXPECT_EQ(take(), (std::vector<std::string>{"overlay.ended0", "under.ended1", "wide.ended1"}));
}

TEST_F(engineTouch, HandlersSwitchedDuringADispatchTakeEffectSafely) {
    Probe* first = probe("first");
    Probe* second = probe("second");
    Probe* later = probe("later");
    touches().addTargetedDelegate(second, 1, false);
    touches().addTargetedDelegate(first, 0, false);
    first->began = [&](Touch*) {
        touches().removeDelegate(second);
        touches().addTargetedDelegate(later, 2, false);
        return true;
    };
    touches().touchesBegan({{0, {0, 0}}});
    EXPECT_EQ(take(), std::vector<std::string>{"first.began0"});
    first->began = [](Touch*) { return true; };
    touches().touchesBegan({{1, {0, 0}}});
    EXPECT_EQ(take(), (std::vector<std::string>{"first.began1", "later.began1"}));
}

TEST_F(engineTouch, ADelegateReRegisteredInsideItsOwnHandlerKeepsItsTouches) {
    Probe* table = probe("table");
    Probe* below = probe("below");
    touches().addTargetedDelegate(table, 0, false);
    touches().addStandardDelegate(below, 0);
    // Like the lobby on every scroll: out of the dispatcher and back in at -128.
    const auto reRegister = [&](Touch*) {
        touches().removeDelegate(table);
        touches().addTargetedDelegate(table, -128, false);
    };
    table->began = [&](Touch* t) {
        reRegister(t);
        return true;
    };
    table->moved = reRegister;
    touches().touchesBegan({{0, {5, 5}}});
    touches().touchesMoved({{0, {5, 25}}});
    touches().touchesMoved({{0, {5, 45}}});
    touches().touchesEnded({{0, {5, 45}}});
    EXPECT_EQ(take(), (std::vector<std::string>{"table.began0", "below.began0", "table.moved0", "below.moved0",
                                                "table.moved0", "below.moved0", "table.ended0", "below.ended0"}));
}

TEST_F(engineTouch, UnknownTouchesAndDisabledDispatchAreIgnored) {
    Probe* p = probe("p");
    touches().addTargetedDelegate(p, 0, false);
    touches().touchesMoved({{7, {1, 1}}});
    touches().touchesEnded({{7, {1, 1}}});
    touches().touchesCancelled({{8, {1, 1}}});
    EXPECT_TRUE(take().empty());

    touches().setDispatchEnabled(false);
    touches().touchesBegan({{0, {1, 1}}});
    touches().touchesEnded({{0, {1, 1}}});
    touches().setDispatchEnabled(true);
    touches().touchesMoved({{0, {2, 2}}});
    EXPECT_TRUE(take().empty());
}

// A layer that registers itself as a swallowing targeted handler, as game overlays do.
class Overlay : public Probe {
public:
    void registerWithTouchDispatcher() override { TouchDispatcher::instance().addTargetedDelegate(this, -1, true); }
};

TEST_F(engineTouch, LayersRegisterWhenEnabledAndRunningThroughTheirOverridableHook) {
    auto* base = create<Probe>();
    base->id = "base";
    base->log = &log_;
    base->setTouchEnabled(true);  // not running yet: registers on entering
    auto* overlay = create<Overlay>();
    overlay->id = "overlay";
    overlay->log = &log_;
    overlay->setTouchEnabled(true);
    runningScene()->addChild(base);
    touches().touchesBegan({{0, {1, 1}}});
    touches().touchesEnded({{0, {1, 1}}});
    EXPECT_EQ(take(), (std::vector<std::string>{"base.began0", "base.ended0"}));

    base->addChild(overlay);  // enters at once and swallows from now on
    touches().touchesBegan({{1, {1, 1}}});
    touches().touchesEnded({{1, {1, 1}}});
    EXPECT_EQ(take(), (std::vector<std::string>{"overlay.began1", "overlay.ended1"}));

    overlay->removeFromParentAndCleanup(true);
    base->setTouchEnabled(false);
    touches().touchesBegan({{2, {1, 1}}});
    EXPECT_TRUE(take().empty());
    base->setTouchEnabled(true);
    touches().touchesMoved({{2, {1, 1}}});
    touches().touchesBegan({{3, {1, 1}}});
    EXPECT_EQ(take(), (std::vector<std::string>{"base.moved2", "base.began3"}));
}

TEST_F(engineTouch, BackKeyReachesEveryEnabledLayerInOrderAndSurvivesChangesDuringDispatch) {
    Probe* a = probe("a");
    Probe* b = probe("b");
    Probe* c = probe("c");
    b->setKeypadEnabled(true);
    a->setKeypadEnabled(true);
    c->setKeypadEnabled(true);
    KeypadDispatcher::instance().dispatchBackKey();
    EXPECT_EQ(take(), (std::vector<std::string>{"b.back", "a.back", "c.back"}));

    // `b` switches `a` off and a new layer on while the key is being delivered.
    class Switcher : public Probe {
    public:
        std::function<void()> onBack;
        void onBackKey() override {
            Probe::onBackKey();
            onBack();
        }
    };
    auto* s = create<Switcher>();
    s->id = "s";
    s->log = &log_;
    runningScene()->addChild(s);
    Probe* d = probe("d");
    s->onBack = [&] {
        a->setKeypadEnabled(false);
        d->setKeypadEnabled(true);
    };
    for (Probe* p : {a, b, c}) p->setKeypadEnabled(false);
    for (Probe* p : {static_cast<Probe*>(s), a, c}) p->setKeypadEnabled(true);
    KeypadDispatcher::instance().dispatchBackKey();
    EXPECT_EQ(take(), (std::vector<std::string>{"s.back", "c.back"}));
    KeypadDispatcher::instance().dispatchBackKey();
    EXPECT_EQ(take(), (std::vector<std::string>{"s.back", "c.back", "d.back"}));
}

}  // namespace
}  // namespace enginetest
