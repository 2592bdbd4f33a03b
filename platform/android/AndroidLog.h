#pragma once
// The engine's log lines on the platform log (logcat), tag "Dunmarrow";
// the assertion message box's lines as errors.
namespace dunmarrow::android {

inline constexpr const char* kLogTag = "Dunmarrow";

void routeLogToPlatform();

}  // namespace dunmarrow::android
