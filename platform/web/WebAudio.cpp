#include "WebAudio.h"

#include <emscripten.h>

#include <string>

// The player lives in the page's script (shell/dunmarrow.js, `DunmarrowAudio`),
// which reads the sound files out of the packed assets itself.
// clang-format off
EM_JS(void, web_audio_call, (const char* method, const char* path, int id, int loop), {
    Module.dunmarrowAudio[UTF8ToString(method)](UTF8ToString(path), id, loop !== 0);
});
// clang-format on

namespace dunmarrow::web {

namespace {

class WebAudio final : public engine::AudioBackend {
public:
    explicit WebAudio(PageCallTime& calls) : calls_(calls) {}
    void preloadMusic(const std::string& path) override { call("preloadMusic", path); }
    void playMusic(const std::string& path, bool loop) override { call("playMusic", path, 0, loop); }
    void stopMusic() override { call("stopMusic"); }
    void pauseMusic() override { call("pauseMusic"); }
    void resumeMusic() override { call("resumeMusic"); }
    void playEffect(unsigned id, const std::string& path, bool loop) override {
        call("playEffect", path, static_cast<int>(id), loop);
    }
    void stopEffect(unsigned id) override { call("stopEffect", {}, static_cast<int>(id)); }
    void stopAllEffects() override { call("stopAllEffects"); }
    void shutdown() override { call("shutdown"); }

private:
    void call(const char* method, const std::string& path = {}, int id = 0, bool loop = false) {
        calls_.time([&] { web_audio_call(method, path.c_str(), id, loop ? 1 : 0); });
    }

    PageCallTime& calls_;
};

}  // namespace

std::unique_ptr<engine::AudioBackend> webAudio(PageCallTime& calls) { return std::make_unique<WebAudio>(calls); }

}  // namespace dunmarrow::web
