#include "SdlAudio.h"

#include <SDL.h>

#include <cctype>
#include <filesystem>

#include "QuietStderr.h"
#include "SdlPlatform.h"

namespace engine::sdl {

namespace {

// SDL_mixer and the decoders it brings with it (dozens of libraries) are
// loaded when a device is first opened, not as the program starts: a headless
// run plays no sound and does not pay for loading them. Once loaded, the
// library stays for the rest of the process, as a linked one would.
struct Mixer {
    decltype(&Mix_Init) Init = nullptr;
    decltype(&Mix_Quit) Quit = nullptr;
    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_LoadMUSType_RW) LoadMUSType_RW = nullptr;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&Mix_FreeMusic) FreeMusic = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_PlayMusic) PlayMusic = nullptr;
    decltype(&Mix_HaltMusic) HaltMusic = nullptr;
    decltype(&Mix_PauseMusic) PauseMusic = nullptr;
    decltype(&Mix_ResumeMusic) ResumeMusic = nullptr;
    decltype(&Mix_PausedMusic) PausedMusic = nullptr;
    decltype(&Mix_PlayingMusic) PlayingMusic = nullptr;
    decltype(&Mix_PlayChannel) PlayChannel = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;
};

template <typename Function>
bool find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(SDL_LoadFunction(library, name));
    return function != nullptr;
}

Mixer loadMixer() {
    Mixer m;
    void* library = SDL_LoadObject("libSDL2_mixer-2.0.so.0");
    if (!library) return {};
    const bool complete =
        find(library, "Mix_Init", m.Init) && find(library, "Mix_Quit", m.Quit) &&
        find(library, "Mix_OpenAudio", m.OpenAudio) && find(library, "Mix_CloseAudio", m.CloseAudio) &&
        find(library, "Mix_AllocateChannels", m.AllocateChannels) &&
        find(library, "Mix_LoadMUSType_RW", m.LoadMUSType_RW) && find(library, "Mix_LoadWAV_RW", m.LoadWAV_RW) &&
        find(library, "Mix_FreeMusic", m.FreeMusic) && find(library, "Mix_FreeChunk", m.FreeChunk) &&
        find(library, "Mix_PlayMusic", m.PlayMusic) && find(library, "Mix_HaltMusic", m.HaltMusic) &&
        find(library, "Mix_PauseMusic", m.PauseMusic) && find(library, "Mix_ResumeMusic", m.ResumeMusic) &&
        find(library, "Mix_PausedMusic", m.PausedMusic) && find(library, "Mix_PlayingMusic", m.PlayingMusic) &&
        find(library, "Mix_PlayChannel", m.PlayChannel) && find(library, "Mix_HaltChannel", m.HaltChannel) &&
        find(library, "Mix_Playing", m.Playing);
    return complete ? m : Mixer{};
}

// Null when SDL_mixer cannot be loaded (SDL says why).
const Mixer* mixer() {
    static const Mixer loaded = loadMixer();
    return loaded.Init ? &loaded : nullptr;
}

const Mixer& mix() { return *mixer(); }

bool openDevice(int& decoders) {
    const QuietStderr quiet;  // ALSA reports a missing card on stderr by itself
    if (!mixer()) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    decoders = mix().Init(MIX_INIT_MP3);
    if (mix().OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) == 0) return true;
    if (decoders) mix().Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

// By name first: an MP3 without a tag has little for SDL_mixer to sniff.
Mix_MusicType musicTypeOf(const std::string& file) {
    const auto dot = file.rfind('.');
    std::string ext = dot == std::string::npos ? "" : file.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == "mp3") return MUS_MP3;
    if (ext == "ogg") return MUS_OGG;
    if (ext == "wav") return MUS_WAV;
    return MUS_NONE;
}

}  // namespace

std::unique_ptr<AudioBackend> openAudio() { return MixerAudio::open(); }

std::unique_ptr<MixerAudio> MixerAudio::open() {
    int decoders = 0;
    if (!openDevice(decoders)) {
        log("no audio device: %s; playing silently", SDL_GetError());
        return nullptr;
    }
    if (!(decoders & MIX_INIT_MP3)) log("no MP3 decoder in SDL_mixer: music and effects stay silent");
    auto audio = std::make_unique<MixerAudio>();
    audio->open_ = true;
    mix().AllocateChannels(kChannels);
    return audio;
}

MixerAudio::~MixerAudio() { shutdown(); }

void MixerAudio::shutdown() {
    if (!open_) return;
    open_ = false;
    mix().HaltMusic();
    mix().HaltChannel(-1);
    music_.clear();
    chunks_.clear();
    mix().CloseAudio();
    mix().Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::reportOnce(const std::string& path, const char* what) {
    if (reported_.insert(path).second) log("cannot play %s: %s", path.c_str(), what);
}

std::string MixerAudio::locate(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) return path;
    return FileUtils::instance().fullPathForFilename(path);
}

void MixerAudio::FreeChunk::operator()(Mix_Chunk* c) const { mix().FreeChunk(c); }

MixerAudio::OpenMusic::~OpenMusic() {
    if (music) mix().FreeMusic(music);
    if (stream) SDL_RWclose(stream);
}

Mix_Music* MixerAudio::music(const std::string& path) {
    const auto known = music_.find(path);
    if (known != music_.end()) return known->second.music;
    const std::string file = locate(path);
    SDL_RWops* stream = file.empty() ? nullptr : SDL_RWFromFile(file.c_str(), "rb");
    Mix_Music* loaded = nullptr;
    if (stream) {
        const QuietStderr quiet;  // decoders describe broken files at length
        loaded = mix().LoadMUSType_RW(stream, musicTypeOf(file), 0);
    }
    if (!loaded) {
        reportOnce(path, file.empty() ? "no such file" : Mix_GetError());
        if (stream) SDL_RWclose(stream);
        stream = nullptr;
    }
    music_.emplace(path, OpenMusic(loaded, stream));
    return loaded;
}

Mix_Chunk* MixerAudio::chunk(const std::string& path) {
    const auto known = chunks_.find(path);
    if (known != chunks_.end()) return known->second.get();
    const std::string file = locate(path);
    SDL_RWops* stream = file.empty() ? nullptr : SDL_RWFromFile(file.c_str(), "rb");
    Mix_Chunk* loaded = nullptr;
    if (stream) {
        const QuietStderr quiet;
        loaded = mix().LoadWAV_RW(stream, 0);  // decodes the whole file now
        SDL_RWclose(stream);
    }
    if (!loaded) reportOnce(path, file.empty() ? "no such file" : Mix_GetError());
    chunks_[path].reset(loaded);
    return loaded;
}

void MixerAudio::preloadMusic(const std::string& path) {
    if (open_) music(path);
}

void MixerAudio::playMusic(const std::string& path, bool loop) {
    if (!open_) return;
    if (Mix_Music* m = music(path)) mix().PlayMusic(m, loop ? -1 : 0);
}

void MixerAudio::stopMusic() {
    if (open_) mix().HaltMusic();
}

void MixerAudio::pauseMusic() {
    if (open_) mix().PauseMusic();
}

void MixerAudio::resumeMusic() {
    if (open_) mix().ResumeMusic();
}

bool MixerAudio::isMusicPlaying() const { return open_ && mix().PlayingMusic() && !mix().PausedMusic(); }

void MixerAudio::playEffect(unsigned id, const std::string& path, bool loop) {
    if (!open_) return;
    Mix_Chunk* c = chunk(path);
    if (!c) return;
    const int channel = mix().PlayChannel(-1, c, loop ? -1 : 0);
    if (channel >= 0 && channel < kChannels) channelOwner_[static_cast<std::size_t>(channel)] = id;
    // No free channel: the effect is dropped, as on a busy phone mixer.
}

void MixerAudio::stopEffect(unsigned id) {
    if (!open_ || id == 0) return;
    // A channel that finished may already carry another effect; only the
    // one still owned by this id is stopped.
    for (int channel = 0; channel < kChannels; ++channel) {
        auto& owner = channelOwner_[static_cast<std::size_t>(channel)];
        if (owner != id) continue;
        if (mix().Playing(channel)) mix().HaltChannel(channel);
        owner = 0;
    }
}

void MixerAudio::stopAllEffects() {
    if (!open_) return;
    mix().HaltChannel(-1);
    std::fill(channelOwner_.begin(), channelOwner_.end(), 0u);
}

bool MixerAudio::isEffectPlaying(unsigned id) const {
    if (!open_ || id == 0) return false;
    for (int channel = 0; channel < kChannels; ++channel)
        if (channelOwner_[static_cast<std::size_t>(channel)] == id && mix().Playing(channel)) return true;
    return false;
}

}  // namespace engine::sdl
