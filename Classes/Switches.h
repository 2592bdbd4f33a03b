#pragma once
// The player's three switches (music, sound effects, vibration): booleans in
// the engine's settings store, read and written here only. The launch stores
// every missing switch as on; a reader that finds none anyway (a store that
// could not be read) counts it as off, except for showing its button.
#include "LSAdHandler.h"
#include "engine/Engine.h"

namespace switches {

inline constexpr const char* kMusic = "hasMusic";
inline constexpr const char* kEffect = "hasEffect";
inline constexpr const char* kVibration = "hasVibration";

inline bool isOn(const char* key, bool ifMissing = false) {
    return engine::UserDefault::instance().getBoolForKey(key, ifMissing);
}

inline bool musicOn() { return isOn(kMusic); }
inline bool effectsOn() { return isOn(kEffect); }
inline bool vibrationOn() { return isOn(kVibration); }

// Written through at once, so that a switch survives the app being killed.
inline void store(const char* key, bool value) {
    auto& settings = engine::UserDefault::instance();
    settings.setBoolForKey(key, value);
    settings.flush();
}

// A vibration code (kStatusHitVibration, kStatusBlastVibration) for the host,
// while the player has vibration on.
inline void vibrate(int code) {
    if (vibrationOn()) LSAdHandler::callAndroidFunction(code);
}

}  // namespace switches
