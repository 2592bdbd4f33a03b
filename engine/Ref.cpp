#include "Ref.h"

#include <cassert>
#include <utility>

#include "RefHeap.h"

namespace engine {

namespace {
std::vector<Ref*>& pendingReleases() {
    static std::vector<Ref*> pool;
    return pool;
}
int& deferringDepth() {
    static int depth = 0;
    return depth;
}
}  // namespace

Ref::~Ref() = default;

void* Ref::operator new(std::size_t size) { return RefHeap::allocateObject(size); }

void Ref::operator delete(void* object, std::size_t size) { RefHeap::releaseObject(object, size); }

void Ref::retain() { ++refs_; }

void Ref::release() {
    assert(refs_ > 0);
    if (--refs_ != 0) return;
    if (deferringDepth() > 0) {
        refs_ = 1;  // the pool's
        AutoreleasePool::add(this);
        return;
    }
    delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::add(this);
    return this;
}

void AutoreleasePool::add(Ref* object) { pendingReleases().push_back(object); }

void AutoreleasePool::drain() {
    // Destructors may autorelease more objects; keep going until nothing is left.
    auto& pool = pendingReleases();
    // Draining deletes for real, even from inside a callback.
    const int deferring = std::exchange(deferringDepth(), 0);
    while (!pool.empty()) {
        std::vector<Ref*> batch;
        batch.swap(pool);
        for (Ref* object : batch) object->release();
    }
    deferringDepth() = deferring;
}

DeferDeletion::DeferDeletion() { ++deferringDepth(); }

DeferDeletion::~DeferDeletion() { --deferringDepth(); }

std::size_t AutoreleasePool::size() { return pendingReleases().size(); }

}  // namespace engine
