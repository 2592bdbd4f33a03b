#pragma once
// The status codes the game reports to the host, as the tests compare them.
#include <vector>

// The codes that name screens and buttons (below 100), without the vibration
// codes that hits add between them: those follow the enemies' aim.
inline std::vector<int> screenCodes(const std::vector<int>& codes) {
    std::vector<int> screens;
    for (int code : codes)
        if (code < 100) screens.push_back(code);
    return screens;
}
