#pragma once
// Actions: timed changes of a node. Durations of 0 or less finish at once. A
// sequence hands the time left over by a finished step to the next one, so a
// call back at the end of a sequence runs in the frame the last step ends.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Ref.h"
#include "RefHeap.h"
#include "Types.h"

namespace engine {

class ActionInterval;
class Node;
class SpriteFrame;

class Action : public Ref {
public:
    ~Action() override;
    virtual void startWithTarget(Node* target);
    // Advances by dt seconds; returns the part of dt not used because the
    // action finished (0 while it runs on).
    virtual double step(double dt) = 0;
    virtual bool isDone() const = 0;
    virtual void stop();
    virtual double getDuration() const { return 0; }
    // The timed action this one's next step reaches first and only, as long
    // as that step does not finish it (a sequence's running step, a repeat's
    // inner action, a timed action itself), or null when there is none.
    virtual ActionInterval* runningLeaf() { return nullptr; }
    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int t) { tag_ = t; }

protected:
    friend class ActionManager;
    int tag_ = -1;
    Node* target_ = nullptr;  // not retained: removed while stepping, it lives until the frame ends
    // The manager's entry that steps this action directly while it is the
    // running leaf of the entry's action; cleared whenever it stops or it or
    // an action leading to it starts.
    const void* steppedBy_ = nullptr;
};

// Actions with a duration; update(t) with t in [0, 1].
class ActionInterval : public Action {
public:
    // Final: the manager steps a running leaf alone on what runsOnAfter says.
    double step(double dt) final;
    ActionInterval* runningLeaf() override { return this; }
    // Whether a step of dt leaves the action running: the frames in which
    // the actions around it only pass the step on.
    bool runsOnAfter(double dt) const { return !done_ && duration_ > 0 && !finishesAt(elapsed_ + dt); }
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    double getDuration() const override { return duration_; }

protected:
    explicit ActionInterval(double duration) : duration_(duration) {}
    bool finishesAt(double elapsed) const;
    virtual void update(float t) = 0;
    double duration_;
    double elapsed_ = 0;
    bool done_ = false;
};

// Instant actions act once and are done.
class ActionInstant : public Action {
public:
    double step(double dt) override;
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;

protected:
    virtual void act() = 0;
    bool done_ = false;
};

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(double duration, Vec2 to);
    MoveTo(double d, Vec2 to) : ActionInterval(d), to_(to) {}
    void startWithTarget(Node* t) override;

protected:
    void update(float t) override;
    Vec2 from_, to_;
    Vec2 delta_, start_, previous_;  // stackable like MoveBy
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(double duration, Vec2 delta);
    MoveBy(double d, Vec2 delta) : ActionInterval(d), delta_(delta) {}
    void startWithTarget(Node* t) override;

protected:
    void update(float t) override;
    Vec2 delta_, start_, previous_;
};

// Cubic Bezier from the current position through two control points to the
// end point; all three are absolute.
struct BezierConfig {
    Vec2 controlPoint1, controlPoint2, endPosition;
};
class BezierTo : public ActionInterval {
public:
    static BezierTo* create(double duration, const BezierConfig& config);
    BezierTo(double d, const BezierConfig& c) : ActionInterval(d), config_(c) {}
    void startWithTarget(Node* t) override;

protected:
    void update(float t) override;
    BezierConfig config_;
    Vec2 start_;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(double duration, float scale);
    static ScaleTo* create(double duration, float sx, float sy);
    ScaleTo(double d, float sx, float sy) : ActionInterval(d), endX_(sx), endY_(sy) {}
    void startWithTarget(Node* t) override;

protected:
    void update(float t) override;
    float startX_ = 1, startY_ = 1, endX_, endY_;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(double duration, float deltaDegrees);
    RotateBy(double d, float delta) : ActionInterval(d), delta_(delta) {}
    void startWithTarget(Node* t) override;

protected:
    void update(float t) override;
    float delta_, start_ = 0;
};

class FadeOut : public ActionInterval {
public:
    static FadeOut* create(double duration);
    explicit FadeOut(double d) : ActionInterval(d) {}
    void startWithTarget(Node* t) override;

protected:
    void update(float t) override;
    std::uint8_t start_ = 255;
};

// Toggles visibility `blinks` times over the duration; restores the original
// visibility when stopped or done.
class Blink : public ActionInterval {
public:
    static Blink* create(double duration, unsigned blinks);
    Blink(double d, unsigned blinks) : ActionInterval(d), blinks_(blinks) {}
    void startWithTarget(Node* t) override;
    void stop() override;

protected:
    void update(float t) override;
    unsigned blinks_;
    bool originalVisible_ = true;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(double duration);
    explicit DelayTime(double d) : ActionInterval(d) {}

protected:
    void update(float) override {}
};

class Show : public ActionInstant {
public:
    static Show* create();

protected:
    void act() override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();

protected:
    void act() override;
};

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}

protected:
    void act() override;
    std::function<void()> fn_;
};

// Calls back with the node that runs the action.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    explicit CallFuncN(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}

protected:
    void act() override;
    std::function<void(Node*)> fn_;
};

// The steps of a sequence or a spawn, kept in the engine's heap beside the
// actions themselves: a frame in which a step ends reads the list.
using ActionList = std::vector<RefPtr<Action>, RefHeapAllocator<RefPtr<Action>>>;

class Sequence : public Action {
public:
    static Sequence* create(std::initializer_list<Action*> actions);
    static Sequence* create(const std::vector<Action*>& actions);
    explicit Sequence(const std::vector<Action*>& actions);
    void startWithTarget(Node* t) override;
    double step(double dt) override;
    bool isDone() const override;
    ActionInterval* runningLeaf() override;
    void stop() override;
    double getDuration() const override;

private:
    void startStep(std::size_t index, Node* target);
    ActionList actions_;
    // The running step, kept beside the index so a frame's step need not
    // fetch the list's separate buffer (null once the last step is done).
    Action* currentAction_ = nullptr;
    std::size_t current_ = 0;
    bool started_ = false;
};

class Spawn : public Action {
public:
    static Spawn* create(std::initializer_list<Action*> actions);
    explicit Spawn(const std::vector<Action*>& actions);
    void startWithTarget(Node* t) override;
    double step(double dt) override;
    bool isDone() const override;
    void stop() override;
    double getDuration() const override;

private:
    ActionList actions_;
};

class Repeat : public Action {
public:
    static Repeat* create(Action* action, unsigned times);
    Repeat(Action* a, unsigned times) : inner_(a), times_(times) {}
    void startWithTarget(Node* t) override;
    double step(double dt) override;
    bool isDone() const override { return count_ >= times_; }
    ActionInterval* runningLeaf() override { return isDone() ? nullptr : inner_->runningLeaf(); }
    void stop() override;
    double getDuration() const override { return inner_->getDuration() * times_; }

private:
    RefPtr<Action> inner_;
    unsigned times_, count_ = 0;
};

class RepeatForever : public Action {
public:
    static RepeatForever* create(Action* action);
    explicit RepeatForever(Action* a) : inner_(a) {}
    void startWithTarget(Node* t) override;
    double step(double dt) override;
    bool isDone() const override { return false; }
    ActionInterval* runningLeaf() override { return inner_->runningLeaf(); }
    void stop() override;

private:
    RefPtr<Action> inner_;
};

// A list of sprite frames shown one after another, `delayPerUnit` seconds each,
// `loops` times (the last frame stays when done).
class Animation : public Ref {
public:
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops = 1);
    // Frames by name from the sprite-frame cache; missing names are skipped (and logged once).
    static Animation* createWithFrameNames(const std::vector<std::string>& names, float delayPerUnit,
                                           unsigned loops = 1);
    Animation(const std::vector<SpriteFrame*>& frames, float delay, unsigned loops);
    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames_; }
    float getDelayPerUnit() const { return delay_; }
    unsigned getLoops() const { return loops_; }
    void setLoops(unsigned l) { loops_ = l; }
    double getDuration() const { return static_cast<double>(delay_) * frames_.size() * loops_; }

private:
    std::vector<RefPtr<SpriteFrame>> frames_;
    float delay_;
    unsigned loops_;
};

// Plays an animation on a Sprite target.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    explicit Animate(Animation* a);
    void startWithTarget(Node* t) override;

protected:
    void update(float t) override;
    RefPtr<Animation> animation_;
    int lastFrame_ = -1;
};

// Steps every running action once per frame (driven by the Director).
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    std::size_t numberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    void setTargetRunning(Node* target, bool running);
    // Drops a destroyed node's actions without stopping them.
    void forgetTarget(const Node* target);
    void tick(double dt);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
