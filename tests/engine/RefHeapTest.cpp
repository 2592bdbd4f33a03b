// The heap engine objects live in: blocks side by side, reuse, and the
// faults it catches (a block released twice; under AddressSanitizer a block
// used after its release).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "engine/RefHeap.h"

using engine::RefHeap;

namespace {

std::uintptr_t address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

TEST(engineRefHeap, BlocksOfOneSizeClassLieSideBySideAndAreReused) {
    RefHeap heap;
    // 72 and 80 bytes share the 80-byte class; 40 bytes has a class of its own.
    void* first = heap.allocate(80);
    void* second = heap.allocate(72);
    void* other = heap.allocate(40);
    void* third = heap.allocate(80);
    EXPECT_EQ(address(second), address(first) + 80);
    EXPECT_EQ(address(third), address(second) + 80);
    for (const void* p : {first, second, other, third}) EXPECT_EQ(address(p) % RefHeap::kGranule, 0u);
    EXPECT_TRUE(address(other) + 40 <= address(first) || address(other) >= address(third) + 80);

    heap.release(second, 72);
    EXPECT_EQ(heap.allocate(80), second);
    // Too large for a class: the general heap's, and no chunk taken for it.
    void* large = heap.allocate(RefHeap::kLargest + 1);
    std::memset(large, 1, RefHeap::kLargest + 1);
    heap.release(large, RefHeap::kLargest + 1);
    EXPECT_EQ(heap.chunks(), 1u);
    for (void* p : {first, second, other, third}) heap.release(p, p == other ? 40 : 80);
}

TEST(engineRefHeap, ABlockReleasedTwiceEndsTheProgram) {
    EXPECT_DEATH(
        {
            RefHeap heap;
            void* block = heap.allocate(64);
            heap.release(block, 64);
            heap.release(block, 64);
        },
        "released twice");
}

TEST(engineRefHeap, ABlockUsedAfterItsReleaseIsCaughtUnderAddressSanitizer) {
    if (!RefHeap::kUnderAddressSanitizer) GTEST_SKIP() << "only AddressSanitizer sees the poisoned block";
    EXPECT_DEATH(
        {
            RefHeap heap;
            auto* block = static_cast<volatile unsigned char*>(heap.allocate(48));
            block[40] = 7;
            heap.release(const_cast<unsigned char*>(block), 48);
            heap.allocate(96);  // another class's block does not give it back
            block[40] = 8;
        },
        "use-after-poison");
}

// Each thread fills its blocks with its own byte and checks them before it
// lets them go: a block handed to two threads at once shows up as the other's byte.
TEST(engineRefHeap, ThreadsSharingItNeverHoldTheSameBlock) {
    RefHeap heap;
    constexpr int kThreads = 4, kRounds = 2000, kHeld = 8;
    std::vector<int> faults(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&heap, &faults, t] {
            std::mt19937 random(static_cast<unsigned>(t));
            std::uniform_int_distribution<std::size_t> sizes(16, RefHeap::kLargest);
            const auto mine = static_cast<unsigned char>(t + 1);
            for (int round = 0; round < kRounds; ++round) {
                std::pair<unsigned char*, std::size_t> held[kHeld];
                for (auto& [block, size] : held) {
                    size = sizes(random);
                    block = static_cast<unsigned char*>(heap.allocate(size));
                    std::memset(block, mine, size);
                }
                for (auto& [block, size] : held) {
                    for (std::size_t i = 0; i < size; ++i) faults[t] += block[i] != mine ? 1 : 0;
                    heap.release(block, size);
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(faults[t], 0) << "thread " << t;
}

}  // namespace
