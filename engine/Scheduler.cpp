#include "Scheduler.h"

#include <algorithm>
#include <vector>

#include "Node.h"
#include "TargetTable.h"

namespace engine {

namespace {

// Rounding slack: sixty frames of 1/60 s must count as one full second.
constexpr double kTimeEpsilon = 1e-6;

// What a frame's walk reads of a timer, and nothing else: with tens of
// thousands of timers the walk streams through them, one cache line each.
// Whether the node may run is copied in whenever it changes, so the walk
// need not visit the node's state.
struct Timer {
    std::function<void(float)> callback;
    double interval;
    double elapsed = 0;
    bool runnable;
    bool removed = false;
};

struct UpdateEntry {
    Node* target;
    bool runnable;
    bool removed = false;
};

struct KeyedTimer {
    std::string key;
    Timer* timer;
};

struct TargetState : TargetRunState {
    UpdateEntry* update = nullptr;
    std::vector<KeyedTimer> timers;  // live ones only
};

}  // namespace

struct Scheduler::Impl {
    TargetTable<TargetState> targets;
    OrderedEntries<UpdateEntry> updates;  // in scheduling order
    OrderedEntries<Timer> timers;         // in scheduling order

    void removeUpdate(TargetState& state) {
        if (state.update == nullptr) return;
        updates.markRemoved(*state.update);
        state.update = nullptr;
    }

    void removeTimers(TargetState& state) {
        for (const KeyedTimer& t : state.timers) timers.markRemoved(*t.timer);
        state.timers.clear();
    }

    static void passRunState(TargetState* state) {
        if (state == nullptr) return;
        const bool runnable = state->runnable();
        if (state->update != nullptr) state->update->runnable = runnable;
        for (const KeyedTimer& t : state->timers) t.timer->runnable = runnable;
    }

    static auto findKey(TargetState& state, const std::string& key) {
        return std::find_if(state.timers.begin(), state.timers.end(),
                            [&](const KeyedTimer& t) { return t.key == key; });
    }

    void runUpdates(double dt) {
        updates.walk([dt](UpdateEntry& entry) {
            if (!entry.runnable) return;
            entry.target->update(static_cast<float>(dt));
        });
    }

    void runTimers(double dt) {
        timers.walk([dt](Timer& timer) {
            if (!timer.runnable) return;
            timer.elapsed += dt;
            if (timer.elapsed + kTimeEpsilon < timer.interval) return;
            const auto passed = static_cast<float>(timer.elapsed);
            timer.elapsed -= timer.interval;
            // A schedule faster than the frame fires once per frame, not in bursts.
            if (timer.elapsed >= timer.interval) timer.elapsed = 0;
            // A copy, so that the callback may reschedule or replace itself.
            const std::function<void(float)> callback = timer.callback;
            callback(passed);
        });
    }
};

Scheduler::Scheduler() : impl_(std::make_unique<Impl>()) {}

Scheduler::~Scheduler() = default;

void Scheduler::tick(double dt) {
    // A callback may remove its own node and go on using it until the frame ends.
    const DeferDeletion frameEnd;
    impl_->runUpdates(dt);
    impl_->runTimers(dt);
}

void Scheduler::scheduleUpdate(Node* target) {
    if (target == nullptr) return;
    TargetState& state = impl_->targets.stateOf(target);
    if (state.update != nullptr) return;
    state.update = impl_->updates.add(UpdateEntry{target, state.runnable()});
}

void Scheduler::unscheduleUpdate(Node* target) {
    if (TargetState* state = impl_->targets.find(target)) impl_->removeUpdate(*state);
}

void Scheduler::schedule(Node* target, const std::string& key, std::function<void(float)> callback, double interval) {
    if (target == nullptr || !callback) return;
    TargetState& state = impl_->targets.stateOf(target);
    if (const auto it = Impl::findKey(state, key); it != state.timers.end()) {
        it->timer->interval = interval;
        it->timer->callback = std::move(callback);
        return;
    }
    Timer* timer = impl_->timers.add(Timer{std::move(callback), interval, 0, state.runnable()});
    state.timers.push_back(KeyedTimer{key, timer});
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    TargetState* state = impl_->targets.find(target);
    if (state == nullptr) return;
    const auto it = Impl::findKey(*state, key);
    if (it == state->timers.end()) return;
    impl_->timers.markRemoved(*it->timer);
    state->timers.erase(it);
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    TargetState* state = impl_->targets.find(target);
    return state != nullptr && Impl::findKey(*state, key) != state->timers.end();
}

void Scheduler::unscheduleAll(Node* target) {
    TargetState* state = impl_->targets.find(target);
    if (state == nullptr) return;
    impl_->removeUpdate(*state);
    impl_->removeTimers(*state);
}

void Scheduler::pauseTarget(Node* target) { Impl::passRunState(impl_->targets.pause(target)); }

void Scheduler::resumeTarget(Node* target) { Impl::passRunState(impl_->targets.resume(target)); }

bool Scheduler::isTargetPaused(const Node* target) const { return impl_->targets.isPaused(target); }

void Scheduler::setTargetRunning(Node* target, bool running) {
    Impl::passRunState(impl_->targets.setRunning(target, running));
}

void Scheduler::forgetTarget(const Node* target) {
    impl_->targets.forget(target, [this](TargetState& state) {
        impl_->removeUpdate(state);
        impl_->removeTimers(state);
    });
}

}  // namespace engine
