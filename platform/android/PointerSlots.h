#pragma once
// The host's pointer ids mapped to the engine's touch ids the way the desktop
// maps its fingers: each new pointer takes the lowest free id. The phone has
// no mouse, so its first finger is touch 0 as the desktop's mouse is, and a
// one-finger game plays the same on both.
#include <array>
#include <optional>
#include <vector>

namespace dunmarrow::android {

class PointerSlots {
public:
    static constexpr int kSlots = 10;
    // A pointer already down, or an eleventh one, gets nothing.
    std::optional<int> press(int pointer);
    std::optional<int> find(int pointer) const;
    std::optional<int> release(int pointer);
    // The touch ids of every pointer down, lowest first; all are released.
    std::vector<int> releaseAll();

private:
    std::array<std::optional<int>, kSlots> pointers_;  // host pointer id by touch id
};

}  // namespace dunmarrow::android
