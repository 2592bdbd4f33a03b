// The desktop has no host app: each status code goes to the event trace and
// the log. The Android build takes its bridge from platform/android instead.
#if !defined(__ANDROID__)
#include "LSAdHandler.h"

#include <string>

#include "engine/Services.h"

void LSAdHandler::callAndroidFunction(int code) {
    engine::Trace::emit("status", std::to_string(code));
    engine::log("LSAdHandler: status %d", code);
}
#endif
