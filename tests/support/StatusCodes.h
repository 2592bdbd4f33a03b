#pragma once
// The status codes the game reports to the host, as the tests compare them.
#include <vector>

#include "LSAdHandler.h"

// The codes that name screens and buttons, without the vibration codes that
// hits add between them: those follow the enemies' aim.
inline std::vector<int> screenCodes(const std::vector<int>& codes) {
    std::vector<int> screens;
    for (int code : codes)
        if (!isVibrationCode(code)) screens.push_back(code);
    return screens;
}
