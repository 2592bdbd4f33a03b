#pragma once
// Where reference-counted objects live (internal to the engine). A frame's
// walks visit every moving node and its running action; from the general
// heap tens of thousands of them lie scattered over tens of megabytes of
// small pages, and the walk waits on memory for nearly every one. Here
// objects of one size are carved side by side, in the order they are made,
// from large chunks that Linux may back with huge pages.
#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define DUNMARROW_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DUNMARROW_ASAN 1
#endif
#endif

namespace engine {

class RefHeap {
public:
    // Blocks come in steps of this many bytes, aligned to it; larger objects
    // go to the general heap.
    static constexpr std::size_t kGranule = 16;
    static constexpr std::size_t kLargest = 1024;
#if defined(DUNMARROW_ASAN)
    static constexpr bool kUnderAddressSanitizer = true;
#else
    static constexpr bool kUnderAddressSanitizer = false;
#endif

    RefHeap() = default;
    ~RefHeap();  // gives the chunks back: every block must be released by then
    RefHeap(const RefHeap&) = delete;
    RefHeap& operator=(const RefHeap&) = delete;

    // What the engine's objects are made in: one heap for the whole program,
    // never destroyed (an object released while the program ends still has
    // somewhere to go). Under AddressSanitizer the general heap instead, so
    // that its every check on engine objects stays on: a use after release
    // long after, an overrun into a neighbour, a leak.
    static void* allocateObject(std::size_t size);
    static void releaseObject(void* block, std::size_t size);

    // Any thread may call these; `size` must be the same in both calls. A
    // block released twice ends the program with a log line. Under
    // AddressSanitizer a released block is poisoned until it is handed out again.
    void* allocate(std::size_t size);
    void release(void* block, std::size_t size);

    // Chunks taken from the system so far.
    std::size_t chunks() const { return chunkCount_; }

private:
    static constexpr std::size_t kClasses = kLargest / kGranule;
    struct Chunk;
    struct SizeClass {
        void* free = nullptr;  // released blocks, the latest first
        char* next = nullptr;  // what is left of its latest run
        char* end = nullptr;
    };

    static RefHeap& shared();
    void* carve(SizeClass& sizeClass, std::size_t blockSize);
    bool takeRun(SizeClass& sizeClass);
    void lock();
    void unlock();

    SizeClass classes_[kClasses] = {};
    Chunk* chunks_ = nullptr;  // the latest first
    char* nextRun_ = nullptr;  // what is left of the latest chunk
    char* chunkEnd_ = nullptr;
    std::size_t chunkCount_ = 0;
    std::atomic_flag busy_ = ATOMIC_FLAG_INIT;
};

// For the buffers of engine objects' own lists that a frame reads (a
// sequence's steps), so that they lie beside the objects.
template <class T>
struct RefHeapAllocator {
    static_assert(alignof(T) <= RefHeap::kGranule);
    using value_type = T;
    RefHeapAllocator() = default;
    template <class U>
    RefHeapAllocator(const RefHeapAllocator<U>&) noexcept {}  // NOLINT(google-explicit-constructor)
    T* allocate(std::size_t n) { return static_cast<T*>(RefHeap::allocateObject(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { RefHeap::releaseObject(p, n * sizeof(T)); }
    bool operator==(const RefHeapAllocator&) const = default;
};

}  // namespace engine
