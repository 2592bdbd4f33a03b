#pragma once
// Intrusive reference counting. Every engine object starts with one reference
// owned by whoever constructed it; `autorelease()` hands that reference to the
// per-frame pool, which drops it after the frame. Containers (children lists,
// RefPtr members, the pool) retain what they hold.
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();      // deletes the object when the count reaches zero
    Ref* autorelease();  // released when the current frame's pool drains
    unsigned referenceCount() const { return refs_; }

    // Engine objects come from the engine's own heap (RefHeap.h), whose
    // blocks are aligned for anything but over-aligned types.
    static void* operator new(std::size_t size);
    static void operator delete(void* object, std::size_t size);
    static void* operator new(std::size_t size, std::align_val_t alignment) = delete;

protected:
    Ref() = default;

private:
    unsigned refs_ = 1;
};

// Drained by the Director after every frame (and by tests between steps).
class AutoreleasePool {
public:
    static void add(Ref* object);
    static void drain();
    static std::size_t size();
};

// While one is alive (the frame's actions and timers run), an object losing
// its last reference goes to the pool instead of being deleted at once, so
// it lives until the frame's pool drains: a callback may remove its own node
// and go on using it, and the walks need not take a reference on every node
// and action they call (that alone was a cache miss per node and frame).
class DeferDeletion {
public:
    DeferDeletion();
    ~DeferDeletion();
    DeferDeletion(const DeferDeletion&) = delete;
    DeferDeletion& operator=(const DeferDeletion&) = delete;
};

// A retaining pointer for members documented as "retained".
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) {
        if (p_) p_->retain();
    }  // NOLINT(google-explicit-constructor)
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ~RefPtr() {
        if (p_) p_->release();
    }
    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    void reset(T* p = nullptr) { RefPtr(p).swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const RefPtr& o) const { return p_ == o.p_; }
    bool operator==(const T* o) const { return p_ == o; }

private:
    T* p_ = nullptr;
};

// The one place where reference-counted objects are allocated.
//   create<T>()            : new T(), then init(); autoreleased, or null when init() fails
//   createWith<T>(init)    : new T(), then init(T&) -> bool; autoreleased or null
//   make<T>(args...)       : new T(args...), autoreleased (no initialiser)
//   allocate<T>(args...)   : new T(args...), NOT autoreleased: the caller owns the reference
template <class T, class... Args>
T* allocate(Args&&... args) {
    return new T(std::forward<Args>(args)...);
}

template <class T, class Init>
T* createWith(Init&& init) {
    T* object = allocate<T>();
    if (!init(*object)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

template <class T>
T* create() {
    return createWith<T>([](T& o) { return o.init(); });
}

template <class T, class... Args>
T* make(Args&&... args) {
    T* object = allocate<T>(std::forward<Args>(args)...);
    object->autorelease();
    return object;
}

// A retained array of Ref objects, for members such as `npcs` and `rooms`.
template <class T>
class RefArray {
public:
    void push_back(T* o) { items_.emplace_back(o); }
    void erase(std::size_t i) { items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i)); }
    bool removeObject(T* o) {
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (items_[i].get() == o) {
                erase(i);
                return true;
            }
        return false;
    }
    void clear() { items_.clear(); }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    T* operator[](std::size_t i) const { return items_[i].get(); }
    T* at(std::size_t i) const { return i < items_.size() ? items_[i].get() : nullptr; }
    T* back() const { return items_.empty() ? nullptr : items_.back().get(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<RefPtr<T>> items_;
};

}  // namespace engine
