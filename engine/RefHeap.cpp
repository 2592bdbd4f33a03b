#include "RefHeap.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <thread>

#include "Log.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(DUNMARROW_ASAN)
#include <sanitizer/asan_interface.h>
#endif

namespace engine {

namespace {

#if defined(__linux__)
// The size and alignment of a huge page, so that the system can back each
// chunk with one page instead of 512.
constexpr std::size_t kChunkSize = std::size_t{2} << 20;
#else
// No huge pages to be had (the browser's memory, for one): small chunks
// from the general heap.
constexpr std::size_t kChunkSize = std::size_t{256} << 10;
#endif
// Each size class carves runs of this much at a time from a chunk.
constexpr std::size_t kRunSize = std::size_t{64} << 10;

// A released block's first word links it to the next free one. Its second
// holds a mark that a live object never has there (it is an object's
// reference count, 0 or 1 when it goes), so a block released twice is
// caught instead of being handed out twice.
struct FreeBlock {
    FreeBlock* next;
    std::uintptr_t mark;
};

void poison([[maybe_unused]] const void* p, [[maybe_unused]] std::size_t size) {
#if defined(DUNMARROW_ASAN)
    ASAN_POISON_MEMORY_REGION(p, size);
#endif
}

void unpoison([[maybe_unused]] const void* p, [[maybe_unused]] std::size_t size) {
#if defined(DUNMARROW_ASAN)
    ASAN_UNPOISON_MEMORY_REGION(p, size);
#endif
}

bool isPoisoned([[maybe_unused]] const void* p) {
#if defined(DUNMARROW_ASAN)
    return __asan_address_is_poisoned(p) != 0;
#else
    return false;
#endif
}

[[noreturn]] void releasedTwice(const void* block) {
    log("engine object at %p released twice", block);
    std::abort();
}

std::size_t blockSizeOf(std::size_t size) {
    return std::max<std::size_t>(1, (size + RefHeap::kGranule - 1) / RefHeap::kGranule) * RefHeap::kGranule;
}

void* systemChunk() {
#if defined(__linux__)
    // Twice the size, trimmed to the aligned part.
    void* mapped = mmap(nullptr, 2 * kChunkSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    auto* start = static_cast<char*>(mapped);
    const std::size_t lead = (kChunkSize - reinterpret_cast<std::uintptr_t>(start) % kChunkSize) % kChunkSize;
    char* chunk = start + lead;
    if (lead > 0) munmap(start, lead);
    munmap(chunk + kChunkSize, kChunkSize - lead);
    // Only a hint: a kernel without transparent huge pages (most phones')
    // says no, and the chunk stays in small pages.
    madvise(chunk, kChunkSize, MADV_HUGEPAGE);
    return chunk;
#else
    return std::malloc(kChunkSize);
#endif
}

void returnChunk(void* chunk) {
#if defined(__linux__)
    munmap(chunk, kChunkSize);
#else
    std::free(chunk);
#endif
}

// Made on first use and never destroyed.
union SharedHeap {
    RefHeap heap;
    SharedHeap() : heap() {}
    ~SharedHeap() {}
    SharedHeap(const SharedHeap&) = delete;
    SharedHeap& operator=(const SharedHeap&) = delete;
};

}  // namespace

// The head of every chunk, linking it to the one taken before.
struct RefHeap::Chunk {
    Chunk* previous;
};

RefHeap& RefHeap::shared() {
    static SharedHeap shared;
    return shared.heap;
}

void* RefHeap::allocateObject(std::size_t size) {
#if defined(DUNMARROW_ASAN)
    return ::operator new(size);
#else
    return shared().allocate(size);
#endif
}

void RefHeap::releaseObject(void* block, [[maybe_unused]] std::size_t size) {
#if defined(DUNMARROW_ASAN)
    ::operator delete(block);
#else
    shared().release(block, size);
#endif
}

RefHeap::~RefHeap() {
    while (chunks_ != nullptr) {
        Chunk* chunk = chunks_;
        unpoison(chunk, kChunkSize);
        chunks_ = chunk->previous;
        returnChunk(chunk);
    }
}

void RefHeap::lock() {
    // Engine objects are made and released on the main thread: the lock is
    // for the odd one that is not, and is otherwise never waited for.
    while (busy_.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
}

void RefHeap::unlock() { busy_.clear(std::memory_order_release); }

bool RefHeap::takeRun(SizeClass& sizeClass) {
    if (nextRun_ == chunkEnd_) {
        auto* base = static_cast<char*>(systemChunk());
        if (base == nullptr) return false;
        chunks_ = new (base) Chunk{chunks_};
        ++chunkCount_;
        nextRun_ = base + blockSizeOf(sizeof(Chunk));
        chunkEnd_ = base + kChunkSize;
        // Nothing in it is handed out yet.
        poison(base, kChunkSize);
    }
    sizeClass.next = nextRun_;
    nextRun_ += std::min(kRunSize, static_cast<std::size_t>(chunkEnd_ - nextRun_));
    sizeClass.end = nextRun_;
    return true;
}

void* RefHeap::carve(SizeClass& sizeClass, std::size_t blockSize) {
    // The end of a run too short for one more block is left unused.
    if (static_cast<std::size_t>(sizeClass.end - sizeClass.next) < blockSize && !takeRun(sizeClass)) return nullptr;
    void* block = sizeClass.next;
    sizeClass.next += blockSize;
    return block;
}

void* RefHeap::allocate(std::size_t size) {
    if (size > kLargest) return ::operator new(size);
    const std::size_t blockSize = blockSizeOf(size);
    SizeClass& sizeClass = classes_[blockSize / kGranule - 1];
    lock();
    void* block = sizeClass.free;
    if (block != nullptr) {
        unpoison(block, sizeof(FreeBlock));
        auto* free = static_cast<FreeBlock*>(block);
        sizeClass.free = free->next;
        free->mark = 0;
        poison(block, sizeof(FreeBlock));
    } else {
        block = carve(sizeClass, blockSize);
    }
    unlock();
    if (block == nullptr) throw std::bad_alloc();
    unpoison(block, size);
    return block;
}

void RefHeap::release(void* block, std::size_t size) {
    if (size > kLargest) {
        ::operator delete(block);
        return;
    }
    const auto mark = reinterpret_cast<std::uintptr_t>(this);
    if (isPoisoned(block)) releasedTwice(block);
    unpoison(block, sizeof(FreeBlock));  // an object smaller than that leaves its end poisoned
    auto* free = static_cast<FreeBlock*>(block);
    if (free->mark == mark) releasedTwice(block);
    const std::size_t blockSize = blockSizeOf(size);
    SizeClass& sizeClass = classes_[blockSize / kGranule - 1];
    lock();
    free->next = static_cast<FreeBlock*>(sizeClass.free);
    free->mark = mark;
    sizeClass.free = free;
    // Poisoned before another thread may take it again.
    poison(block, blockSize);
    unlock();
}

}  // namespace engine
