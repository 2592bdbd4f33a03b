/*
 * Turns platform touch and back-key input into calls on registered delegates, in an order that
 * survives delegates being added or removed by the very handlers being called. A "began" event
 * creates a retained touch object and records who claimed it and whether it was swallowed; later
 * events with that id are routed from those records, which "ended" or "cancelled" erases. Dispatch
 * loops walk copies of the delegate lists, while removal flags and the lists of delegates removed
 * meanwhile keep stale entries from being called. Nested dispatches share this bookkeeping, so it
 * is cleared when the outermost one finishes.
 */
#include "Touch.h"

#include <algorithm>
#include <set>

#include "Director.h"
#include "Layer.h"

namespace engine {

namespace {

enum class Phase { Began, Moved, Ended, Cancelled };

// One registration. Exactly one of the two delegate pointers is set, and node() relies on that.
// Lists and their copies share the same object, so setting `removed` is seen at once by a dispatch
// already looping over a copy.
struct Handler {
    StandardTouchDelegate* standard = nullptr;
    TargetedTouchDelegate* targeted = nullptr;
    int priority = 0;
    bool swallows = false;
    bool removed = false;
    std::set<int> claimed;                // touch ids this targeted handler took on "began"
    std::weak_ptr<Handler> reregistered;  // where the claims went when re-added mid-dispatch

    Node* node() const { return standard != nullptr ? standard->touchNode() : targeted->touchNode(); }
};

using HandlerList = std::vector<std::shared_ptr<Handler>>;

// Follows a handler that was removed and added again during the dispatch.
Handler* current(Handler* h) {
    while (h->removed) {
        // The raw pointer outlives this temporary lock because a live handler is held by its list,
        // and one removed mid-dispatch by removedDuringDispatch.
        const auto next = h->reregistered.lock();
        // Removed and not added again, so there is nobody left to record a claim for.
        if (!next) return nullptr;
        h = next.get();
    }
    return h;
}

}  // namespace

struct TouchDispatcher::Impl {
    HandlerList targeted, standard;  // by priority, then most recent first
    std::map<int, RefPtr<Touch>> touches;
    std::set<int> swallowed;  // touches hidden from the standard handlers
    HandlerList removedDuringDispatch;
    int dispatching = 0;

    static void insert(HandlerList& list, std::shared_ptr<Handler> h) {
        // lower_bound stops at the first entry whose priority is not lower, which puts a newcomer
        // ahead of its equals. With priorities -1, 0, 0 in the list, a new 0 goes in at index 1.
        const auto at = std::lower_bound(list.begin(), list.end(), h->priority,
                                         [](const auto& other, int p) { return other->priority < p; });
        list.insert(at, std::move(h));
    }

    template <class Delegate>
    static std::shared_ptr<Handler> take(HandlerList& list, Delegate* d) {
        for (auto it = list.begin(); it != list.end(); ++it) {
            if ((*it)->standard == static_cast<void*>(d) || (*it)->targeted == static_cast<void*>(d)) {
                // Copied before the erase, which would otherwise drop what may be the last
                // reference.
                auto h = *it;
                list.erase(it);
                h->removed = true;
                return h;
            }
        }
        return nullptr;
    }

    void noteRemoved(std::shared_ptr<Handler> h) {
        // Outside a dispatch no loop can still be holding the handler, so it is simply let go. The
        // null check lets callers pass the result of take() directly when nothing was registered.
        if (h && dispatching > 0) removedDuringDispatch.push_back(std::move(h));
    }

    // A delegate taken out and put back during one dispatch keeps its touches.
    void inheritClaims(Handler& fresh, const void* delegate, HandlerList& old) {
        for (auto& h : old) {
            // An entry that already has a living successor is skipped, because its claims are out
            // of date. After remove, add, remove, add in one dispatch, the second add therefore
            // copies from the first replacement rather than from the original.
            if (h->targeted == delegate && !h->reregistered.lock()) {
                fresh.claimed = h->claimed;
                return;
            }
        }
    }

    void forgetTouch(int id) {
        // Claims must go along with the touch, since platform ids are used again: a claim left on
        // id 0 would route the next touch 0 to a handler that never accepted it.
        for (auto& h : targeted) h->claimed.erase(id);
        swallowed.erase(id);
        touches.erase(id);
    }
};

TouchDispatcher::TouchDispatcher() : impl_(std::make_unique<Impl>()) {}

TouchDispatcher::~TouchDispatcher() = default;

void TouchDispatcher::addStandardDelegate(StandardTouchDelegate* d, int priority) {
    if (d == nullptr) return;
    // Adding a delegate twice moves it instead of duplicating it: the old entry is taken out and
    // the new one sorted in by its new priority.
    impl_->noteRemoved(Impl::take(impl_->standard, d));
    auto h = std::make_shared<Handler>();
    h->standard = d;
    h->priority = priority;
    Impl::insert(impl_->standard, std::move(h));
}

void TouchDispatcher::addTargetedDelegate(TargetedTouchDelegate* d, int priority, bool swallowsTouches) {
    if (d == nullptr) return;
    auto previous = Impl::take(impl_->targeted, d);
    auto h = std::make_shared<Handler>();
    h->targeted = d;
    h->priority = priority;
    h->swallows = swallowsTouches;
    if (previous) {
        // Re-adding just to change the priority or swallowing must not lose touches in progress,
        // so the claims move to the new entry even outside a dispatch.
        h->claimed = previous->claimed;
        impl_->noteRemoved(previous);
    } else if (impl_->dispatching > 0) {
        impl_->inheritClaims(*h, d, impl_->removedDuringDispatch);
    }
    // All earlier entries of this delegate are pointed at the newest one, so a claim returned by a
    // call that began on any of them lands on the entry now in the list.
    for (auto& old : impl_->removedDuringDispatch)
        if (old->targeted == d) old->reregistered = h;
    if (previous) previous->reregistered = h;
    Impl::insert(impl_->targeted, std::move(h));
}

void TouchDispatcher::removeDelegate(StandardTouchDelegate* d) { impl_->noteRemoved(Impl::take(impl_->standard, d)); }

void TouchDispatcher::removeDelegate(TargetedTouchDelegate* d) { impl_->noteRemoved(Impl::take(impl_->targeted, d)); }

void TouchDispatcher::removeDelegate(Layer* layer) {
    if (layer == nullptr) return;
    // The casts select the other two overloads; passing the layer itself would match this one
    // again and recurse without end.
    removeDelegate(static_cast<StandardTouchDelegate*>(layer));
    removeDelegate(static_cast<TargetedTouchDelegate*>(layer));
}

void TouchDispatcher::removeAllDelegates() {
    for (auto* list : {&impl_->standard, &impl_->targeted}) {
        for (auto& h : *list) {
            // Clearing the lists alone would not stop a running dispatch, which loops over its own
            // copy and checks this flag.
            h->removed = true;
            impl_->noteRemoved(h);
        }
        list->clear();
    }
}

namespace {

// Calls one delegate with its node retained, so a handler may remove its own layer.
template <class Call>
void callRetained(Handler& h, Call&& call) {
    // The node may be destroyed when `keep` goes out of scope, so after this returns callers use
    // the Handler's own fields and check `removed` before calling its delegate again.
    const RefPtr<Node> keep(h.node());
    call();
}

void deliverTargeted(Handler& h, Phase phase, Touch* touch) {
    callRetained(h, [&] {
        switch (phase) {
            case Phase::Moved:
                h.targeted->onTouchMoved(touch);
                break;
            case Phase::Ended:
                h.targeted->onTouchEnded(touch);
                break;
            case Phase::Cancelled:
                h.targeted->onTouchCancelled(touch);
                break;
            // "Began" needs the delegate's answer, so touchesBegan makes that call itself.
            case Phase::Began:
                break;
        }
    });
}

void deliverStandard(Handler& h, Phase phase, const TouchList& touches) {
    callRetained(h, [&] {
        switch (phase) {
            case Phase::Began:
                h.standard->onTouchesBegan(touches);
                break;
            case Phase::Moved:
                h.standard->onTouchesMoved(touches);
                break;
            case Phase::Ended:
                h.standard->onTouchesEnded(touches);
                break;
            case Phase::Cancelled:
                h.standard->onTouchesCancelled(touches);
                break;
        }
    });
}

}  // namespace

// One event: targeted handlers touch by touch, then the standard ones with
// whatever no swallowing handler took. Both lists are copied first, so
// handlers added meanwhile wait for the next event.
void TouchDispatcher::touchesBegan(const std::vector<TouchInput>& inputs) {
    observe(TouchPhase::Began, inputs);
    // No touch is created while dispatch is off, so the later events of such a touch find no entry
    // and are ignored even if dispatch is back on by then.
    if (!enabled_) return;
    Impl& d = *impl_;
    std::vector<RefPtr<Touch>> touches;
    for (const TouchInput& in : inputs) {
        d.forgetTouch(in.id);  // a repeated "began" replaces the old touch
        RefPtr<Touch> touch(allocate<Touch>(in.id, in.location));
        // Gives up the reference from creation, leaving ownership to the RefPtrs here and in the
        // map.
        touch->release();
        d.touches[in.id] = touch;
        touches.push_back(touch);
    }
    if (touches.empty()) return;

    ++d.dispatching;
    const HandlerList targeted = d.targeted;
    TouchList forStandard;
    for (const RefPtr<Touch>& touch : touches) {
        bool swallowed = false;
        for (const auto& h : targeted) {
            if (h->removed) continue;
            bool claimed = false;
            callRetained(*h, [&] { claimed = h->targeted->onTouchBegan(touch.get()); });
            if (!claimed) continue;
            // The handler may have been removed or re-added inside onTouchBegan, so the claim goes
            // to its current entry. If it is gone for good, no claim is stored, yet a swallowing
            // handler still hides the touch below.
            if (Handler* owner = current(h.get())) owner->claimed.insert(touch->getID());
            if (h->swallows) {
                swallowed = true;
                break;
            }
        }
        // Remembered by id so that later events stay hidden too. If touches 0 and 1 begin and 0 is
        // swallowed, standard handlers get only 1 now, and only 1 again when both move.
        if (swallowed)
            d.swallowed.insert(touch->getID());
        else
            forStandard.push_back(touch.get());
    }
    if (!forStandard.empty()) {
        const HandlerList standard = d.standard;
        for (const auto& h : standard)
            if (!h->removed) deliverStandard(*h, Phase::Began, forStandard);
    }
    // An inner dispatch must leave the list alone, because the outer loop may still need its
    // handlers and their links to replacements.
    if (--d.dispatching == 0) d.removedDuringDispatch.clear();
}

namespace {

// A template because Impl is a private nested type that a free function cannot name; the type is
// deduced from the argument instead.
template <class Impl>
void dispatchLater(Impl& d, Phase phase, const std::vector<TouchInput>& inputs, bool deliver) {
    std::vector<RefPtr<Touch>> touches;
    for (const TouchInput& in : inputs) {
        const auto it = d.touches.find(in.id);
        if (it == d.touches.end()) continue;  // never began (or already ended): ignored
        // Positions are updated for the whole set before any delivery, so a handler looking at
        // several touches sees them all at their new places.
        it->second->moveTo(in.location);
        touches.push_back(it->second);
    }
    if (touches.empty()) return;
    const bool finishing = phase == Phase::Ended || phase == Phase::Cancelled;

    if (deliver) {
        ++d.dispatching;
        const HandlerList targeted = d.targeted;
        TouchList forStandard;
        for (const RefPtr<Touch>& touch : touches) {
            const int id = touch->getID();
            for (const auto& h : targeted) {
                if (h->removed || h->claimed.count(id) == 0) continue;
                deliverTargeted(*h, phase, touch.get());
            }
            if (d.swallowed.count(id) == 0) forStandard.push_back(touch.get());
        }
        if (!forStandard.empty()) {
            const HandlerList standard = d.standard;
            for (const auto& h : standard)
                if (!h->removed) deliverStandard(*h, phase, forStandard);
        }
        if (--d.dispatching == 0) d.removedDuringDispatch.clear();
    }
    // Done after delivery, which still reads the claims and the swallowed set, and done even when
    // nothing was delivered.
    if (finishing)
        for (const RefPtr<Touch>& touch : touches) d.forgetTouch(touch->getID());
}

}  // namespace

void TouchDispatcher::touchesMoved(const std::vector<TouchInput>& touches) {
    observe(TouchPhase::Moved, touches);
    // While dispatch is off the stored location stays put. A touch at (10, 10) that moves unseen
    // to (50, 50) and then, with dispatch on, to (60, 60) reports (10, 10) as its previous
    // location.
    if (enabled_) dispatchLater(*impl_, Phase::Moved, touches, true);
}

void TouchDispatcher::touchesEnded(const std::vector<TouchInput>& touches) {
    observe(TouchPhase::Ended, touches);
    // Dropped while disabled, but the touch is still forgotten.
    dispatchLater(*impl_, Phase::Ended, touches, enabled_);
}

void TouchDispatcher::touchesCancelled(const std::vector<TouchInput>& touches) {
    observe(TouchPhase::Cancelled, touches);
    dispatchLater(*impl_, Phase::Cancelled, touches, enabled_);
}

TouchDispatcher& TouchDispatcher::instance() { return Director::instance().getTouchDispatcher(); }

// ---- back key ----

void KeypadDispatcher::addDelegate(KeypadDelegate* d) {
    // A delegate already present keeps its place in the order.
    if (d == nullptr || std::find(delegates_.begin(), delegates_.end(), d) != delegates_.end()) return;
    delegates_.push_back(d);
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* d) {
    const auto it = std::find(delegates_.begin(), delegates_.end(), d);
    if (it == delegates_.end()) return;
    delegates_.erase(it);
    // Noted so that a delegate removed and added back during a dispatch still waits for the next
    // back key.
    if (dispatching_) removedDuringDispatch_.push_back(d);
}

void KeypadDispatcher::dispatchBackKey() {
    if (observer_) observer_();
    // A handler may trigger another back key; the inner call then leaves the flag and the removed
    // list for the outer one to reset.
    const bool outermost = !dispatching_;
    dispatching_ = true;
    const std::vector<KeypadDelegate*> snapshot = delegates_;
    for (KeypadDelegate* d : snapshot) {
        const bool removed =
            std::find(removedDuringDispatch_.begin(), removedDuringDispatch_.end(), d) != removedDuringDispatch_.end();
        // Pointers are only compared up to here, so a delegate destroyed after its removal is
        // never dereferenced.
        if (removed || std::find(delegates_.begin(), delegates_.end(), d) == delegates_.end()) continue;
        // Holds the node through the call, so a handler may remove its own layer.
        const RefPtr<Node> keep(d->keypadNode());
        d->onBackKey();
    }
    if (outermost) {
        dispatching_ = false;
        removedDuringDispatch_.clear();
    }
}

KeypadDispatcher& KeypadDispatcher::instance() { return Director::instance().getKeypadDispatcher(); }

}  // namespace engine
