#include "Actions.h"

#include <algorithm>
#include <cmath>

#include "Node.h"
#include "Services.h"
#include "Sprite.h"
#include "TargetTable.h"
#include "Texture.h"

namespace engine {

namespace {

// Rounding slack: sixty frames of 1/60 s complete a one-second action.
constexpr double kTimeEpsilon = 1e-6;
// Restarts of a very short inner action within one frame are capped.
constexpr int kMaxRestartsPerStep = 1000;
constexpr std::ptrdiff_t kCacheLine = 64;

Vec2 cubicBezier(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
    const float u = 1.0f - t;
    return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
}

}  // namespace

// ---- base classes ----

Action::~Action() = default;

void Action::startWithTarget(Node* target) {
    target_ = target;
    // Called first by every start, while this action (a sequence, a repeat)
    // still leads to the leaf it ran before: that leaf is no longer stepped alone.
    if (ActionInterval* leaf = runningLeaf()) leaf->steppedBy_ = nullptr;
}

void Action::stop() {
    target_ = nullptr;
    steppedBy_ = nullptr;
}

bool ActionInterval::finishesAt(double elapsed) const { return elapsed >= duration_ - kTimeEpsilon; }

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
}

double ActionInterval::step(double dt) {
    if (done_) return dt;
    if (duration_ <= 0) {
        done_ = true;
        update(1.0f);
        return dt;
    }
    elapsed_ += dt;
    if (finishesAt(elapsed_)) {
        done_ = true;
        update(1.0f);
        return std::max(0.0, elapsed_ - duration_);
    }
    update(static_cast<float>(elapsed_ / duration_));
    return 0;
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

double ActionInstant::step(double dt) {
    if (!done_) {
        done_ = true;
        act();
    }
    return dt;
}

// ---- movement ----

MoveTo* MoveTo::create(double duration, Vec2 to) { return make<MoveTo>(duration, to); }

void MoveTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    from_ = start_ = previous_ = t->getPosition();
    delta_ = to_ - from_;
}

void MoveTo::update(float t) {
    // Whatever else moved the node since the last step is kept.
    start_ += target_->getPosition() - previous_;
    previous_ = start_ + delta_ * t;
    target_->setPosition(previous_);
}

MoveBy* MoveBy::create(double duration, Vec2 delta) { return make<MoveBy>(duration, delta); }

void MoveBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start_ = previous_ = t->getPosition();
}

void MoveBy::update(float t) {
    start_ += target_->getPosition() - previous_;
    previous_ = start_ + delta_ * t;
    target_->setPosition(previous_);
}

BezierTo* BezierTo::create(double duration, const BezierConfig& config) { return make<BezierTo>(duration, config); }

void BezierTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start_ = t->getPosition();
}

void BezierTo::update(float t) {
    target_->setPosition(cubicBezier(start_, config_.controlPoint1, config_.controlPoint2, config_.endPosition, t));
}

// ---- scale, rotation, opacity, visibility ----

ScaleTo* ScaleTo::create(double duration, float scale) { return make<ScaleTo>(duration, scale, scale); }

ScaleTo* ScaleTo::create(double duration, float sx, float sy) { return make<ScaleTo>(duration, sx, sy); }

void ScaleTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    startX_ = t->getScaleX();
    startY_ = t->getScaleY();
}

void ScaleTo::update(float t) {
    target_->setScaleX(startX_ + (endX_ - startX_) * t);
    target_->setScaleY(startY_ + (endY_ - startY_) * t);
}

RotateBy* RotateBy::create(double duration, float deltaDegrees) { return make<RotateBy>(duration, deltaDegrees); }

void RotateBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start_ = t->getRotation();
}

void RotateBy::update(float t) { target_->setRotation(start_ + delta_ * t); }

FadeOut* FadeOut::create(double duration) { return make<FadeOut>(duration); }

void FadeOut::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start_ = t->getOpacity();
}

void FadeOut::update(float t) {
    target_->setOpacity(static_cast<std::uint8_t>(static_cast<float>(start_) * (1.0f - t)));
}

Blink* Blink::create(double duration, unsigned blinks) { return make<Blink>(duration, blinks); }

void Blink::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    originalVisible_ = t->isVisible();
}

void Blink::update(float t) {
    if (t >= 1.0f || blinks_ == 0) {
        target_->setVisible(originalVisible_);
        return;
    }
    const float slice = 1.0f / static_cast<float>(blinks_);
    target_->setVisible(std::fmod(t, slice) > slice / 2.0f);
}

void Blink::stop() {
    if (target_ != nullptr) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

DelayTime* DelayTime::create(double duration) { return make<DelayTime>(duration); }

Show* Show::create() { return make<Show>(); }

void Show::act() { target_->setVisible(true); }

Hide* Hide::create() { return make<Hide>(); }

void Hide::act() { target_->setVisible(false); }

CallFunc* CallFunc::create(std::function<void()> fn) { return make<CallFunc>(std::move(fn)); }

void CallFunc::act() {
    if (fn_) fn_();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) { return make<CallFuncN>(std::move(fn)); }

void CallFuncN::act() {
    if (fn_) fn_(target_);
}

// ---- composition ----

Sequence* Sequence::create(std::initializer_list<Action*> actions) { return create(std::vector<Action*>(actions)); }

Sequence* Sequence::create(const std::vector<Action*>& actions) { return make<Sequence>(actions); }

Sequence::Sequence(const std::vector<Action*>& actions) {
    for (Action* a : actions)
        if (a != nullptr) actions_.emplace_back(a);
}

void Sequence::startWithTarget(Node* t) {
    Action::startWithTarget(t);
    started_ = true;
    startStep(0, t);
}

void Sequence::startStep(std::size_t index, Node* target) {
    current_ = index;
    currentAction_ = index < actions_.size() ? actions_[index].get() : nullptr;
    if (currentAction_ != nullptr) currentAction_->startWithTarget(target);
}

double Sequence::step(double dt) {
    // Each finished step hands its left-over time to the next one, so
    // everything that ends within this frame runs within this frame. What a
    // callback removes lives on until the frame ends (DeferDeletion).
    Node* const target = target_;
    while (currentAction_ != nullptr) {
        Action* action = currentAction_;
        dt = action->step(dt);
        // Stopped (or restarted) from inside a callback: nothing more this frame.
        if (target_ != target || !action->isDone() || currentAction_ != action) return 0;
        action->stop();
        startStep(current_ + 1, target);
    }
    return dt;
}

bool Sequence::isDone() const { return started_ && current_ >= actions_.size(); }

ActionInterval* Sequence::runningLeaf() { return currentAction_ == nullptr ? nullptr : currentAction_->runningLeaf(); }

void Sequence::stop() {
    if (started_ && current_ < actions_.size()) actions_[current_]->stop();
    Action::stop();
}

double Sequence::getDuration() const {
    double total = 0;
    for (const auto& a : actions_) total += a->getDuration();
    return total;
}

Spawn* Spawn::create(std::initializer_list<Action*> actions) { return make<Spawn>(std::vector<Action*>(actions)); }

Spawn::Spawn(const std::vector<Action*>& actions) {
    for (Action* a : actions)
        if (a != nullptr) actions_.emplace_back(a);
}

void Spawn::startWithTarget(Node* t) {
    Action::startWithTarget(t);
    for (auto& a : actions_) a->startWithTarget(t);
}

double Spawn::step(double dt) {
    double leftover = dt;
    Node* const target = target_;
    for (const RefPtr<Action>& action : actions_) {
        if (target_ != target) return 0;
        if (action->isDone()) continue;
        const double rest = action->step(dt);
        if (action->isDone()) {
            leftover = std::min(leftover, rest);
            action->stop();
        } else {
            leftover = 0;
        }
    }
    return isDone() ? leftover : 0;
}

bool Spawn::isDone() const {
    return std::all_of(actions_.begin(), actions_.end(), [](const auto& a) { return a->isDone(); });
}

void Spawn::stop() {
    for (auto& a : actions_)
        if (!a->isDone()) a->stop();
    Action::stop();
}

double Spawn::getDuration() const {
    double longest = 0;
    for (const auto& a : actions_) longest = std::max(longest, a->getDuration());
    return longest;
}

Repeat* Repeat::create(Action* action, unsigned times) {
    return action == nullptr ? nullptr : make<Repeat>(action, times);
}

void Repeat::startWithTarget(Node* t) {
    Action::startWithTarget(t);
    count_ = 0;
    if (times_ > 0) inner_->startWithTarget(t);
}

double Repeat::step(double dt) {
    if (isDone()) return dt;
    Node* const target = target_;
    double rest = inner_->step(dt);
    for (int restarts = 0; inner_->isDone() && target_ == target;) {
        inner_->stop();
        if (++count_ >= times_) return rest;
        inner_->startWithTarget(target);
        // An inner action that takes no time runs once per frame.
        if (inner_->getDuration() <= 0 || ++restarts > kMaxRestartsPerStep) return 0;
        rest = inner_->step(rest);
    }
    return 0;
}

void Repeat::stop() {
    if (!isDone()) inner_->stop();
    Action::stop();
}

RepeatForever* RepeatForever::create(Action* action) {
    return action == nullptr ? nullptr : make<RepeatForever>(action);
}

void RepeatForever::startWithTarget(Node* t) {
    Action::startWithTarget(t);
    inner_->startWithTarget(t);
}

double RepeatForever::step(double dt) {
    Node* const target = target_;
    double rest = inner_->step(dt);
    for (int restarts = 0; inner_->isDone() && target_ == target;) {
        inner_->stop();
        inner_->startWithTarget(target);
        // An inner action that takes no time runs once per frame.
        if (inner_->getDuration() <= 0 || ++restarts > kMaxRestartsPerStep) break;
        rest = inner_->step(rest);
    }
    return 0;
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

// ---- frame animation ----

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops) {
    return make<Animation>(frames, delayPerUnit, loops);
}

Animation* Animation::createWithFrameNames(const std::vector<std::string>& names, float delayPerUnit, unsigned loops) {
    std::vector<SpriteFrame*> frames;
    for (const std::string& name : names)
        if (SpriteFrame* frame = SpriteFrameCache::instance().spriteFrameByName(name)) frames.push_back(frame);
    return create(frames, delayPerUnit, loops);
}

Animation::Animation(const std::vector<SpriteFrame*>& frames, float delay, unsigned loops)
    : delay_(delay), loops_(loops) {
    for (SpriteFrame* f : frames)
        if (f != nullptr) frames_.emplace_back(f);
}

Animate* Animate::create(Animation* animation) { return animation == nullptr ? nullptr : make<Animate>(animation); }

Animate::Animate(Animation* a) : ActionInterval(a->getDuration()), animation_(a) {}

void Animate::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    lastFrame_ = -1;
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    const auto& frames = animation_->getFrames();
    if (sprite == nullptr || frames.empty()) return;
    const long count = static_cast<long>(frames.size());
    const long total = count * static_cast<long>(std::max(1u, animation_->getLoops()));
    const long index =
        std::min(total - 1, static_cast<long>(std::floor(static_cast<double>(t) * static_cast<double>(total)))) % count;
    if (index == lastFrame_) return;
    lastFrame_ = static_cast<int>(index);
    sprite->setDisplayFrame(frames[static_cast<std::size_t>(index)].get());
}

// ---- the manager ----

namespace {

struct ActionTargetState;

// Whether the node may run is copied in whenever it changes, so the walk
// need not visit the node's state.
struct ActionEntry {
    RefPtr<Action> action;
    // The timed action at the bottom of `action` that its next step reaches
    // first (see Action::runningLeaf), or null; retained through `action`.
    ActionInterval* leaf = nullptr;
    Node* target = nullptr;
    ActionTargetState* state = nullptr;  // valid only while !removed
    bool runnable = false;
    bool removed = false;
};

struct ActionTargetState : TargetRunState {
    std::vector<ActionEntry*> entries;  // live ones, in start order
};

}  // namespace

struct ActionManager::Impl {
    TargetTable<ActionTargetState> targets;
    OrderedEntries<ActionEntry> entries;  // in start order

    // Takes an entry out of its target's list; `stopIt` lets the action undo
    // what it must (a blink restores visibility).
    void remove(ActionEntry* entry, bool stopIt) {
        if (entry->removed) return;
        entries.markRemoved(*entry);
        std::erase(entry->state->entries, entry);
        if (stopIt && !entry->action->isDone()) entry->action->stop();
    }

    static void followLeaf(ActionEntry& entry) {
        entry.leaf = entry.action->runningLeaf();
        if (entry.leaf != nullptr) entry.leaf->steppedBy_ = &entry;
    }

    // In most frames an entry's step only advances the timed action at the
    // bottom of its sequences and repeats, which pass the step on and have
    // nothing to do until that action finishes. Those frames step it alone:
    // with tens of thousands of nodes, visiting the actions around it costs
    // more than everything else in the frame. Whatever starts or stops the
    // leaf, as moving on to a sequence's next step does, clears its mark.
    void step(ActionEntry& entry, double dt) {
        if (ActionInterval* leaf = entry.leaf; leaf != nullptr && leaf->steppedBy_ == &entry && leaf->runsOnAfter(dt)) {
            leaf->step(dt);
            return;
        }
        Action* action = entry.action.get();
        action->step(dt);
        if (entry.removed) return;
        if (action->isDone()) {
            remove(&entry, false);
            action->stop();
            return;
        }
        followLeaf(entry);
    }

    static void passRunState(ActionTargetState* state) {
        if (state == nullptr) return;
        for (ActionEntry* entry : state->entries) entry->runnable = state->runnable();
    }
};

ActionManager::ActionManager() : impl_(std::make_unique<Impl>()) {}

ActionManager::~ActionManager() = default;

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (action == nullptr || target == nullptr) return;
    ActionTargetState& state = impl_->targets.stateOf(target);
    ActionEntry* entry =
        impl_->entries.add(ActionEntry{RefPtr<Action>(action), nullptr, target, &state, state.runnable()});
    state.entries.push_back(entry);
    if (paused) Impl::passRunState(impl_->targets.pause(target));
    action->startWithTarget(target);
    Impl::followLeaf(*entry);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    ActionTargetState* state = impl_->targets.find(target);
    if (state == nullptr) return;
    // Stopping may run code that starts new actions; take the current ones only.
    const std::vector<ActionEntry*> current = state->entries;
    for (ActionEntry* entry : current) impl_->remove(entry, true);
}

void ActionManager::removeAction(Action* action) {
    if (action == nullptr) return;
    if (ActionEntry* entry =
            impl_->entries.findLive([action](const ActionEntry& e) { return e.action.get() == action; }))
        impl_->remove(entry, true);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    ActionTargetState* state = impl_->targets.find(target);
    if (state == nullptr) return;
    for (ActionEntry* entry : state->entries) {
        if (entry->action->getTag() == tag) {
            impl_->remove(entry, true);
            return;
        }
    }
}

std::size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    const ActionTargetState* state = impl_->targets.find(target);
    return state == nullptr ? 0 : state->entries.size();
}

void ActionManager::pauseTarget(Node* target) { Impl::passRunState(impl_->targets.pause(target)); }

void ActionManager::resumeTarget(Node* target) { Impl::passRunState(impl_->targets.resume(target)); }

void ActionManager::setTargetRunning(Node* target, bool running) {
    Impl::passRunState(impl_->targets.setRunning(target, running));
}

void ActionManager::forgetTarget(const Node* target) {
    impl_->targets.forget(target, [this](ActionTargetState& state) {
        const std::vector<ActionEntry*> current = state.entries;
        for (ActionEntry* entry : current) impl_->remove(entry, false);
    });
}

void ActionManager::tick(double dt) {
    // Actions started meanwhile step from the next frame.
    // A callback may remove the target, its parent or the action itself:
    // the target then lives on until the frame ends, and the entry, holding
    // the action, until the walk is over.
    const DeferDeletion frameEnd;
    impl_->entries.walk(
        [this, dt](ActionEntry& entry) {
            if (entry.runnable) impl_->step(entry, dt);
        },
        [](const ActionEntry& ahead) {
            // Only hints: what a removed entry points to may be gone. A timed
            // action's step reads about 80 bytes of it, two cache lines.
            const auto* first = reinterpret_cast<const char*>(ahead.leaf != nullptr ? ahead.leaf : ahead.action.get());
            __builtin_prefetch(first);
            __builtin_prefetch(first + kCacheLine);
            __builtin_prefetch(ahead.target);
        });
}

}  // namespace engine
