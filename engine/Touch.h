#pragma once
// Touch input. Locations are design points, origin bottom-left; ids start at 0.
//
// Dispatch of one event (began, moved, ended or cancelled):
//   1. targeted handlers, ordered by priority (lower first) and, among equal
//      priorities, the one switched on most recently first. On "began" each
//      handler may claim each touch; a swallowing claim hides that touch from
//      every handler after it. Later events of a touch go to the handlers
//      that claimed it.
//   2. standard (multi-touch) handlers, in the same order, with the touches
//      no swallowing handler took, as one set.
// Handlers switched on during a dispatch take part from the next event;
// handlers switched off during a dispatch are not called afterwards.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "Ref.h"
#include "Types.h"

namespace engine {

class Node;
class Layer;

class Touch : public Ref {
public:
    Touch(int id, Vec2 location) : id_(id), location_(location), previous_(location), start_(location) {}
    int getID() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    void moveTo(Vec2 p) {
        previous_ = location_;
        location_ = p;
    }

private:
    int id_;
    Vec2 location_, previous_, start_;
};

using TouchList = std::vector<Touch*>;

class StandardTouchDelegate {
public:
    virtual ~StandardTouchDelegate() = default;
    virtual void onTouchesBegan(const TouchList&) {}
    virtual void onTouchesMoved(const TouchList&) {}
    virtual void onTouchesEnded(const TouchList&) {}
    virtual void onTouchesCancelled(const TouchList&) {}
    virtual Node* touchNode() = 0;  // retained while it is being called
};

class TargetedTouchDelegate {
public:
    virtual ~TargetedTouchDelegate() = default;
    virtual bool onTouchBegan(Touch*) { return false; }  // true claims the touch
    virtual void onTouchMoved(Touch*) {}
    virtual void onTouchEnded(Touch*) {}
    virtual void onTouchCancelled(Touch*) {}
    virtual Node* touchNode() = 0;
};

struct TouchInput {
    int id;
    Vec2 location;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };
// Sees every touch event the platform hands in, before dispatch (and also
// while dispatch is off), e.g. to record a game.
using TouchObserver = std::function<void(TouchPhase, const std::vector<TouchInput>&)>;

class TouchDispatcher {
public:
    TouchDispatcher();
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    void addStandardDelegate(StandardTouchDelegate* d, int priority);
    void addTargetedDelegate(TargetedTouchDelegate* d, int priority, bool swallowsTouches);
    void removeDelegate(StandardTouchDelegate* d);
    void removeDelegate(TargetedTouchDelegate* d);
    // A layer is both kinds of delegate; this removes whichever is registered
    // (and lets `removeDelegate(this)` compile inside a layer).
    void removeDelegate(Layer* layer);
    void removeAllDelegates();
    bool isDispatchEnabled() const { return enabled_; }
    void setDispatchEnabled(bool e) { enabled_ = e; }  // off during scene transitions

    // Input from the platform.
    void touchesBegan(const std::vector<TouchInput>& touches);
    void touchesMoved(const std::vector<TouchInput>& touches);
    void touchesEnded(const std::vector<TouchInput>& touches);
    void touchesCancelled(const std::vector<TouchInput>& touches);
    void setObserver(TouchObserver observer) { observer_ = std::move(observer); }

    static TouchDispatcher& instance();

private:
    void observe(TouchPhase phase, const std::vector<TouchInput>& touches) const {
        if (observer_) observer_(phase, touches);
    }
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool enabled_ = true;
    TouchObserver observer_;
};

// The device's back key, delivered to every layer whose keypad is on, in the
// order they were switched on.
class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    virtual void onBackKey() {}
    virtual Node* keypadNode() = 0;
};

class KeypadDispatcher {
public:
    void addDelegate(KeypadDelegate* d);
    void removeDelegate(KeypadDelegate* d);
    void dispatchBackKey();
    // Sees every back key before it is dispatched.
    void setObserver(std::function<void()> observer) { observer_ = std::move(observer); }
    static KeypadDispatcher& instance();

private:
    std::function<void()> observer_;
    std::vector<KeypadDelegate*> delegates_;
    std::vector<KeypadDelegate*> removedDuringDispatch_;
    bool dispatching_ = false;
};

}  // namespace engine
