#pragma once
// The bookkeeping the scheduler and the action manager share (internal to the
// engine): a table of per-node run state, and entries kept in start order
// that may be removed while they are being walked.
#include <algorithm>
#include <array>
#include <cstddef>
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

// Objects with stable addresses, made side by side in the order they are
// asked for, freed slots reused. A frame's walk visits entries in that order,
// so with tens of thousands of nodes it reads memory nearly in sequence
// instead of one cache miss per separately allocated entry and state.
template <class T>
class SlotPool {
public:
    T* make(T value) {
        T* slot = nullptr;
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
        } else {
            if (usedInLast_ == kBlock) {
                blocks_.push_back(std::make_unique<std::array<T, kBlock>>());
                usedInLast_ = 0;
            }
            slot = &(*blocks_.back())[usedInLast_++];
        }
        *slot = std::move(value);
        return slot;
    }
    // What the slot holds is let go of now (an entry's action, a state's lists).
    void release(T* slot) {
        *slot = T{};
        free_.push_back(slot);
    }

private:
    static constexpr std::size_t kBlock = 256;
    std::vector<std::unique_ptr<std::array<T, kBlock>>> blocks_;
    std::size_t usedInLast_ = kBlock;
    std::vector<T*> free_;
};

template <class State>
class TargetTable {
public:
    State& stateOf(const Node* target) {
        auto& slot = states_[target];
        if (!slot) slot = pool_.make(State{});
        return *slot;
    }
    State* find(const Node* target) const {
        const auto it = states_.find(target);
        return it == states_.end() ? nullptr : it->second;
    }
    // These three hand back the state they changed (null when none), so
    // that its owner can pass the new run state on to the node's entries.
    State* pause(const Node* target) {
        if (target == nullptr) return nullptr;
        State& state = stateOf(target);
        state.paused = true;
        return &state;
    }
    State* resume(const Node* target) {
        State* state = find(target);
        if (state != nullptr) state->paused = false;
        return state;
    }
    bool isPaused(const Node* target) const {
        const State* state = find(target);
        return state != nullptr && state->paused;
    }
    State* setRunning(const Node* target, bool running) {
        if (target == nullptr) return nullptr;
        State& state = stateOf(target);
        state.running = running;
        return &state;
    }
    // Drops a node's state after `release` has let go of what it holds.
    template <class Release>
    void forget(const Node* target, Release release) {
        const auto it = states_.find(target);
        if (it == states_.end()) return;
        release(*it->second);
        pool_.release(it->second);
        states_.erase(it);
    }

private:
    SlotPool<State> pool_;  // first: the map's pointers go before their slots
    std::unordered_map<const Node*, State*> states_;
};

// Entries in the order they were added. A removed entry is only marked while
// a walk is under way and dropped between walks, so a callback may remove
// any entry, itself included, or add new ones (which wait for the next walk).
// `Entry` has a `bool removed`.
template <class Entry>
class OrderedEntries {
public:
    Entry* add(Entry entry) {
        items_.push_back(pool_.make(std::move(entry)));
        return items_.back();
    }
    void markRemoved(Entry& entry) {
        entry.removed = true;
        garbage_ = true;
    }
    // Calls `visit` on every entry present when the walk starts and not
    // removed since. `lookAhead` is handed an entry some places ahead, to
    // ask for the memory its visit will read (a node, an action) while the
    // entries before it run: with tens of thousands of nodes each visit
    // would otherwise wait for that memory in turn. The entry itself is
    // asked for twice as far ahead, so that reading it there does not wait.
    template <class Visit, class LookAhead>
    void walk(Visit visit, LookAhead lookAhead) {
        collectGarbage();
        ++walking_;
        const std::size_t count = items_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (i + 2 * kLookAhead < count) __builtin_prefetch(items_[i + 2 * kLookAhead]);
            if (i + kLookAhead < count) lookAhead(*items_[i + kLookAhead]);
            Entry* entry = items_[i];
            if (!entry->removed) visit(*entry);
        }
        --walking_;
        collectGarbage();
    }
    template <class Visit>
    void walk(Visit visit) {
        walk(visit, [](const Entry&) {});
    }
    template <class Predicate>
    Entry* findLive(Predicate matches) const {
        for (Entry* entry : items_)
            if (!entry->removed && matches(*entry)) return entry;
        return nullptr;
    }

private:
    void collectGarbage() {
        if (!garbage_ || walking_ > 0) return;
        garbage_ = false;
        std::erase_if(items_, [this](Entry* entry) {
            if (!entry->removed) return false;
            pool_.release(entry);
            return true;
        });
    }
    static constexpr std::size_t kLookAhead = 64;
    SlotPool<Entry> pool_;  // first: destroyed after the list of its entries
    std::vector<Entry*> items_;
    bool garbage_ = false;
    int walking_ = 0;
};

}  // namespace engine
