#pragma once
// The notification centre: observers by name, delivered synchronously.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Ref.h"

namespace engine {

// Observers by name, delivered synchronously inside the post, in registration
// order. An observer removed during a post is not called afterwards.
class NotificationCenter {
public:
    using Handler = std::function<void(Ref* object)>;
    void addObserver(Ref* target, const std::string& name, Handler handler);
    void removeObserver(Ref* target, const std::string& name);
    int removeAllObservers(Ref* target);
    void postNotification(const std::string& name, Ref* object = nullptr);
    static NotificationCenter& instance();

private:
    struct Observer {
        Ref* target;
        std::string name;
        Handler handler;
        bool removed = false;
        std::uint64_t serial;
    };
    std::vector<std::shared_ptr<Observer>> observers_;
    std::uint64_t serial_ = 0;
};

}  // namespace engine
