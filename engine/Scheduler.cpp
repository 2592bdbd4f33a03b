#include "Scheduler.h"

#include <algorithm>
#include <vector>

#include "Node.h"
#include "TargetTable.h"

namespace engine {

namespace {

// Rounding slack: sixty frames of 1/60 s must count as one full second.
constexpr double kTimeEpsilon = 1e-6;

struct TargetState;

struct Timer {
    Node* target;
    TargetState* state;  // valid only while !removed
    std::string key;
    std::function<void(float)> callback;
    double interval;
    double elapsed = 0;
    bool removed = false;
};

struct UpdateEntry {
    Node* target;
    TargetState* state;  // valid only while !removed
    bool removed = false;
};

struct TargetState : TargetRunState {
    UpdateEntry* update = nullptr;
    std::vector<Timer*> timers;  // live ones only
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
        for (Timer* t : state.timers) timers.markRemoved(*t);
        state.timers.clear();
    }

    void runUpdates(double dt) {
        updates.walk([dt](UpdateEntry& entry) {
            if (!entry.state->runnable()) return;
            entry.target->update(static_cast<float>(dt));
        });
    }

    void runTimers(double dt) {
        timers.walk(
            [dt](Timer& timer) {
                if (!timer.state->runnable()) return;
                timer.elapsed += dt;
                if (timer.elapsed + kTimeEpsilon < timer.interval) return;
                const auto passed = static_cast<float>(timer.elapsed);
                timer.elapsed -= timer.interval;
                // A schedule faster than the frame fires once per frame, not in bursts.
                if (timer.elapsed >= timer.interval) timer.elapsed = 0;
                // A copy, so that the callback may reschedule or replace itself.
                const std::function<void(float)> callback = timer.callback;
                callback(passed);
            },
            [](const Timer& ahead) { __builtin_prefetch(ahead.state); });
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
    state.update = impl_->updates.add(UpdateEntry{target, &state});
}

void Scheduler::unscheduleUpdate(Node* target) {
    if (TargetState* state = impl_->targets.find(target)) impl_->removeUpdate(*state);
}

void Scheduler::schedule(Node* target, const std::string& key, std::function<void(float)> callback, double interval) {
    if (target == nullptr || !callback) return;
    TargetState& state = impl_->targets.stateOf(target);
    for (Timer* t : state.timers) {
        if (t->key == key) {
            t->interval = interval;
            t->callback = std::move(callback);
            return;
        }
    }
    state.timers.push_back(impl_->timers.add(Timer{target, &state, key, std::move(callback), interval}));
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    TargetState* state = impl_->targets.find(target);
    if (state == nullptr) return;
    const auto it =
        std::find_if(state->timers.begin(), state->timers.end(), [&](const Timer* t) { return t->key == key; });
    if (it == state->timers.end()) return;
    impl_->timers.markRemoved(**it);
    state->timers.erase(it);
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    const TargetState* state = impl_->targets.find(target);
    if (state == nullptr) return false;
    return std::any_of(state->timers.begin(), state->timers.end(), [&](const Timer* t) { return t->key == key; });
}

void Scheduler::unscheduleAll(Node* target) {
    TargetState* state = impl_->targets.find(target);
    if (state == nullptr) return;
    impl_->removeUpdate(*state);
    impl_->removeTimers(*state);
}

void Scheduler::pauseTarget(Node* target) { impl_->targets.pause(target); }

void Scheduler::resumeTarget(Node* target) { impl_->targets.resume(target); }

bool Scheduler::isTargetPaused(const Node* target) const { return impl_->targets.isPaused(target); }

void Scheduler::setTargetRunning(Node* target, bool running) { impl_->targets.setRunning(target, running); }

void Scheduler::forgetTarget(const Node* target) {
    impl_->targets.forget(target, [this](TargetState& state) {
        impl_->removeUpdate(state);
        impl_->removeTimers(state);
    });
}

}  // namespace engine
