#pragma once
// The time the game spends in calls out to the page's script: console lines,
// trace lines, Web Audio. That is the browser's work (a console line costs
// tens of microseconds, and over a hundred while developer tools listen),
// not the game's, so the benchmark keeps it apart as it keeps WebGL calls
// apart; the native build logs nowhere and plays silently there.
#include <emscripten.h>

namespace dunmarrow::web {

class PageCallTime {
public:
    template <typename Call>
    void time(Call&& call) {
        const double start = emscripten_get_now();
        call();
        ms_ += emscripten_get_now() - start;
    }
    double ms() const { return ms_; }

private:
    double ms_ = 0;
};

}  // namespace dunmarrow::web
