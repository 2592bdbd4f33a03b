#pragma once
// The bookkeeping the scheduler and the action manager share (internal to the
// engine): a table of per-node run state, and entries kept in start order
// that may be removed while they are being walked.
#include <algorithm>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Node;

// Whatever is kept for a node runs only while the node is in the running
// scene and not paused. Owners derive their per-node state from this.
struct TargetRunState {
    bool running = false;
    bool paused = false;
    bool runnable() const { return running && !paused; }
};

template <class State>
class TargetTable {
public:
    State& stateOf(const Node* target) {
        auto& slot = states_[target];
        if (!slot) slot = std::make_unique<State>();
        return *slot;
    }
    State* find(const Node* target) const {
        const auto it = states_.find(target);
        return it == states_.end() ? nullptr : it->second.get();
    }
    void pause(const Node* target) {
        if (target != nullptr) stateOf(target).paused = true;
    }
    void resume(const Node* target) {
        if (State* state = find(target)) state->paused = false;
    }
    bool isPaused(const Node* target) const {
        const State* state = find(target);
        return state != nullptr && state->paused;
    }
    void setRunning(const Node* target, bool running) {
        if (target != nullptr) stateOf(target).running = running;
    }
    // Drops a node's state after `release` has let go of what it holds.
    template <class Release>
    void forget(const Node* target, Release release) {
        const auto it = states_.find(target);
        if (it == states_.end()) return;
        release(*it->second);
        states_.erase(it);
    }

private:
    std::unordered_map<const Node*, std::unique_ptr<State>> states_;
};

// Entries in the order they were added. A removed entry is only marked while
// a walk is under way and dropped between walks, so a callback may remove
// any entry, itself included, or add new ones (which wait for the next walk).
// `Entry` has a `bool removed`.
template <class Entry>
class OrderedEntries {
public:
    Entry* add(Entry entry) {
        items_.push_back(std::make_unique<Entry>(std::move(entry)));
        return items_.back().get();
    }
    void markRemoved(Entry& entry) {
        entry.removed = true;
        garbage_ = true;
    }
    // Calls `visit` on every entry present when the walk starts and not removed since.
    template <class Visit>
    void walk(Visit visit) {
        collectGarbage();
        ++walking_;
        const std::size_t count = items_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Entry* entry = items_[i].get();
            if (!entry->removed) visit(*entry);
        }
        --walking_;
        collectGarbage();
    }
    template <class Predicate>
    Entry* findLive(Predicate matches) const {
        for (const auto& entry : items_)
            if (!entry->removed && matches(*entry)) return entry.get();
        return nullptr;
    }

private:
    void collectGarbage() {
        if (!garbage_ || walking_ > 0) return;
        garbage_ = false;
        std::erase_if(items_, [](const auto& entry) { return entry->removed; });
    }
    std::vector<std::unique_ptr<Entry>> items_;
    bool garbage_ = false;
    int walking_ = 0;
};

}  // namespace engine
