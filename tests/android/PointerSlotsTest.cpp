// The host's pointer ids become the engine's touch ids as the desktop's
// fingers do: the lowest free id, kept for the pointer's whole life.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "PointerSlots.h"

using dunmarrow::android::PointerSlots;

namespace {

struct Step {
    char what;  // 'p' press, 'r' release
    int pointer;
    std::optional<int> touch;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
};

class PhoneTouchIds : public ::testing::TestWithParam<Case> {};

TEST_P(PhoneTouchIds, FollowTheDesktopsRule) {
    PointerSlots slots;
    int n = 0;
    for (const Step& s : GetParam().steps) {
        SCOPED_TRACE(::testing::Message() << "step " << n++);
        EXPECT_EQ(s.what == 'p' ? slots.press(s.pointer) : slots.release(s.pointer), s.touch);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PhoneTouchIds,
    ::testing::Values(
        Case{"OneFingerIsTouchZero", {{'p', 0, 0}, {'r', 0, 0}, {'p', 0, 0}}},
        // Android reuses small pointer ids but not in order: ids follow fingers, not pointers.
        Case{"ASecondFingerTakesTheNextId", {{'p', 5, 0}, {'p', 2, 1}, {'r', 5, 0}, {'p', 7, 0}, {'r', 2, 1}}},
        Case{"APressRepeatedIsNoNewTouch", {{'p', 3, 0}, {'p', 3, std::nullopt}, {'r', 3, 0}}},
        Case{"AnUnknownPointerEndsNothing", {{'r', 9, std::nullopt}, {'p', 9, 0}, {'r', 9, 0}, {'r', 9, std::nullopt}}},
        Case{"AnEleventhFingerIsIgnored",
             {{'p', 0, 0},
              {'p', 1, 1},
              {'p', 2, 2},
              {'p', 3, 3},
              {'p', 4, 4},
              {'p', 5, 5},
              {'p', 6, 6},
              {'p', 7, 7},
              {'p', 8, 8},
              {'p', 9, 9},
              {'p', 10, std::nullopt},
              {'r', 10, std::nullopt},
              {'r', 4, 4},
              {'p', 10, 4}}}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST(PhoneTouchIds, ReleasingAllGivesEveryHeldIdOnce) {
    PointerSlots slots;
    slots.press(4);
    slots.press(8);
    slots.press(1);
    slots.release(8);
    EXPECT_EQ(slots.releaseAll(), (std::vector<int>{0, 2}));
    EXPECT_TRUE(slots.releaseAll().empty());
    EXPECT_EQ(slots.press(8), 0);
}

}  // namespace
