#include "Scheduler.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "Node.h"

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

struct TargetState {
    bool running = false;
    bool paused = false;
    UpdateEntry* update = nullptr;
    std::vector<Timer*> timers;  // live ones only
    bool runnable() const { return running && !paused; }
};

}  // namespace

struct Scheduler::Impl {
    std::unordered_map<const Node*, std::unique_ptr<TargetState>> targets;
    std::vector<std::unique_ptr<UpdateEntry>> updates;  // in scheduling order
    std::vector<std::unique_ptr<Timer>> timers;         // in scheduling order
    bool garbage = false;
    int ticking = 0;

    TargetState& stateOf(const Node* target) {
        auto& slot = targets[target];
        if (!slot) slot = std::make_unique<TargetState>();
        return *slot;
    }

    TargetState* find(const Node* target) const {
        const auto it = targets.find(target);
        return it == targets.end() ? nullptr : it->second.get();
    }

    void removeUpdate(TargetState& state) {
        if (state.update == nullptr) return;
        state.update->removed = true;
        state.update = nullptr;
        garbage = true;
    }

    void removeTimers(TargetState& state) {
        for (Timer* t : state.timers) t->removed = true;
        if (!state.timers.empty()) garbage = true;
        state.timers.clear();
    }

    void collectGarbage() {
        if (!garbage || ticking > 0) return;
        garbage = false;
        std::erase_if(updates, [](const auto& u) { return u->removed; });
        std::erase_if(timers, [](const auto& t) { return t->removed; });
    }

    void runUpdates(double dt) {
        const std::size_t count = updates.size();  // entries added now start next frame
        for (std::size_t i = 0; i < count; ++i) {
            UpdateEntry* entry = updates[i].get();
            if (entry->removed || !entry->state->runnable()) continue;
            const RefPtr<Node> keep(entry->target);
            entry->target->update(static_cast<float>(dt));
        }
    }

    void runTimers(double dt) {
        const std::size_t count = timers.size();
        for (std::size_t i = 0; i < count; ++i) {
            Timer* timer = timers[i].get();
            if (timer->removed || !timer->state->runnable()) continue;
            timer->elapsed += dt;
            if (timer->elapsed + kTimeEpsilon < timer->interval) continue;
            const auto passed = static_cast<float>(timer->elapsed);
            timer->elapsed -= timer->interval;
            // A schedule faster than the frame fires once per frame, not in bursts.
            if (timer->elapsed >= timer->interval) timer->elapsed = 0;
            const RefPtr<Node> keep(timer->target);
            // A copy, so that the callback may reschedule or replace itself.
            const std::function<void(float)> callback = timer->callback;
            callback(passed);
        }
    }
};

Scheduler::Scheduler() : impl_(std::make_unique<Impl>()) {}

Scheduler::~Scheduler() = default;

void Scheduler::tick(double dt) {
    impl_->collectGarbage();
    ++impl_->ticking;
    impl_->runUpdates(dt);
    impl_->runTimers(dt);
    --impl_->ticking;
    impl_->collectGarbage();
}

void Scheduler::scheduleUpdate(Node* target) {
    if (target == nullptr) return;
    TargetState& state = impl_->stateOf(target);
    if (state.update != nullptr) return;
    impl_->updates.push_back(std::make_unique<UpdateEntry>(UpdateEntry{target, &state}));
    state.update = impl_->updates.back().get();
}

void Scheduler::unscheduleUpdate(Node* target) {
    if (TargetState* state = impl_->find(target)) impl_->removeUpdate(*state);
}

void Scheduler::schedule(Node* target, const std::string& key, std::function<void(float)> callback, double interval) {
    if (target == nullptr || !callback) return;
    TargetState& state = impl_->stateOf(target);
    for (Timer* t : state.timers) {
        if (t->key == key) {
            t->interval = interval;
            t->callback = std::move(callback);
            return;
        }
    }
    impl_->timers.push_back(std::make_unique<Timer>(Timer{target, &state, key, std::move(callback), interval}));
    state.timers.push_back(impl_->timers.back().get());
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    TargetState* state = impl_->find(target);
    if (state == nullptr) return;
    const auto it =
        std::find_if(state->timers.begin(), state->timers.end(), [&](const Timer* t) { return t->key == key; });
    if (it == state->timers.end()) return;
    (*it)->removed = true;
    state->timers.erase(it);
    impl_->garbage = true;
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    const TargetState* state = impl_->find(target);
    if (state == nullptr) return false;
    return std::any_of(state->timers.begin(), state->timers.end(), [&](const Timer* t) { return t->key == key; });
}

void Scheduler::unscheduleAll(Node* target) {
    TargetState* state = impl_->find(target);
    if (state == nullptr) return;
    impl_->removeUpdate(*state);
    impl_->removeTimers(*state);
}

void Scheduler::pauseTarget(Node* target) {
    if (target != nullptr) impl_->stateOf(target).paused = true;
}

void Scheduler::resumeTarget(Node* target) {
    if (TargetState* state = impl_->find(target)) state->paused = false;
}

bool Scheduler::isTargetPaused(const Node* target) const {
    const TargetState* state = impl_->find(target);
    return state != nullptr && state->paused;
}

void Scheduler::setTargetRunning(Node* target, bool running) {
    if (target != nullptr) impl_->stateOf(target).running = running;
}

void Scheduler::forgetTarget(const Node* target) {
    const auto it = impl_->targets.find(target);
    if (it == impl_->targets.end()) return;
    impl_->removeUpdate(*it->second);
    impl_->removeTimers(*it->second);
    impl_->targets.erase(it);
}

}  // namespace engine
