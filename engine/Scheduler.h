#pragma once
// Frame-driven timers. Order within one frame (documented so that a replay with
// the same inputs and seed gives the same game):
//   1. actions, in the order they were started;
//   2. per-frame updates (Node::scheduleUpdate), in the order they were scheduled;
//   3. interval schedules, in the order they were scheduled.
// Items added during a frame start in the next one; items removed during a
// frame are not called afterwards. A target whose last reference goes while
// it is called lives on until the frame ends (DeferDeletion), so nothing is
// retained per call.
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Node;

class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void tick(double dt);

    void scheduleUpdate(Node* target);
    void unscheduleUpdate(Node* target);
    // An interval of 0 (or less than a frame) fires once per frame. N ticks of
    // interval I fire within one frame of N x I.
    void schedule(Node* target, const std::string& key, std::function<void(float)> callback, double interval);
    void unschedule(Node* target, const std::string& key);
    bool isScheduled(const Node* target, const std::string& key) const;
    void unscheduleAll(Node* target);  // update and every key
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;
    // Called by Node::onEnter/onExit: schedules of a node outside the running
    // scene do not run, whatever its own pause state.
    void setTargetRunning(Node* target, bool running);
    // Drops everything known about a node that is being destroyed.
    void forgetTarget(const Node* target);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
