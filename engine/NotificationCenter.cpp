#include "NotificationCenter.h"

#include "Director.h"

namespace engine {

void NotificationCenter::addObserver(Ref* target, const std::string& name, Handler handler) {
    if (!handler) return;
    for (const auto& o : observers_)
        if (o->target == target && o->name == name) return;  // already observing
    observers_.push_back(std::make_shared<Observer>(Observer{target, name, std::move(handler), false, serial_++}));
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name) {
    for (auto it = observers_.begin(); it != observers_.end(); ++it) {
        if ((*it)->target == target && (*it)->name == name) {
            (*it)->removed = true;
            observers_.erase(it);
            return;
        }
    }
}

int NotificationCenter::removeAllObservers(Ref* target) {
    int removed = 0;
    std::erase_if(observers_, [&](const std::shared_ptr<Observer>& o) {
        if (o->target != target) return false;
        o->removed = true;
        ++removed;
        return true;
    });
    return removed;
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    // A copy: handlers may add or remove observers (or destroy their target).
    const auto snapshot = observers_;
    for (const auto& o : snapshot) {
        if (o->removed || o->name != name) continue;
        const RefPtr<Ref> keep(o->target);
        o->handler(object);
    }
}

NotificationCenter& NotificationCenter::instance() { return Director::instance().getNotificationCenter(); }

}  // namespace engine
