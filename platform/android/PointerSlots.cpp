/*
 * Hands out touch ids by keeping each host pointer in the array place whose index is its id. Ids
 * are stable while held: with 0 and 1 down, releasing 0 makes the next press 0 again, and the
 * other finger stays 1.
 */
#include "PointerSlots.h"

namespace dunmarrow::android {

std::optional<int> PointerSlots::find(int pointer) const {
    for (int id = 0; id < kSlots; ++id)
        if (pointers_[static_cast<std::size_t>(id)] == pointer) return id;
    return std::nullopt;
}

std::optional<int> PointerSlots::press(int pointer) {
    if (find(pointer)) return std::nullopt;
    for (int id = 0; id < kSlots; ++id) {
        auto& slot = pointers_[static_cast<std::size_t>(id)];
        if (!slot) {
            slot = pointer;
            return id;
        }
    }
    return std::nullopt;
}

std::optional<int> PointerSlots::release(int pointer) {
    const auto id = find(pointer);
    // An unknown pointer changes nothing and returns nothing.
    if (id) pointers_[static_cast<std::size_t>(*id)].reset();
    return id;
}

std::vector<int> PointerSlots::releaseAll() {
    std::vector<int> held;
    for (int id = 0; id < kSlots; ++id) {
        auto& slot = pointers_[static_cast<std::size_t>(id)];
        if (slot) held.push_back(id);
        slot.reset();
    }
    return held;
}

}  // namespace dunmarrow::android
