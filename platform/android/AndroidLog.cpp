#include "AndroidLog.h"

#include <android/log.h>

#include "engine/Log.h"

namespace dunmarrow::android {

void routeLogToPlatform() {
    engine::setLogOutput([](engine::LogPriority priority, const std::string& line) {
        const int level = priority == engine::LogPriority::Alert ? ANDROID_LOG_ERROR : ANDROID_LOG_INFO;
        // The line is an argument, never the format: a '%' in a name is text.
        __android_log_print(level, kLogTag, "%s", line.c_str());
    });
}

}  // namespace dunmarrow::android
