#include "engine/platform/sdl/SdlAudio.h"

#include <algorithm>
#include <cmath>
#include <sys/stat.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/Log.h"

namespace tarvex {

// Static because the mixer's callback is a plain function without an object, so the flags are
// shared by all SdlAudio objects.
std::array<std::atomic<bool>, SdlAudio::kChannels> SdlAudio::finished_{};

SdlAudio::~SdlAudio() { close(); }

void SdlAudio::onChannelFinished(int channel) {
    // The audio thread: only a flag is set here.
    if (channel >= 0 && channel < kChannels) finished_[static_cast<size_t>(channel)].store(true);
}

bool SdlAudio::open() {
    if (open_) return true;
    if (!subsystem_) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::error(std::string("No audio device (") + SDL_GetError() + "): the game goes on without sound");
            return false;
        }
        subsystem_ = true;
    }
    Mix_Init(MIX_INIT_OGG);  // WAV needs nothing; without OGG support those files report when loaded
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // SDL's audio is left up for the rest of the program: shutting it down
        // costs about 100 ms with some of its back ends (ALSA's among them), a wait
        // for nothing at the start, or at the end with the window still shown.
        Log::error(std::string("No audio device (") + Mix_GetError() + "): the game goes on without sound");
        subsystem_ = false;
        return false;
    }
    Mix_AllocateChannels(kChannels);
    for (auto& f : finished_) f.store(false);
    Mix_ChannelFinished(&SdlAudio::onChannelFinished);
    open_ = true;
    return true;
}

void SdlAudio::close() {
    if (open_) {
        // The callback goes first, so the halts below set no flags; channels stop before their
        // chunks are freed.
        Mix_ChannelFinished(nullptr);
        Mix_HaltChannel(-1);
        for (auto& [path, c] : chunks_)
            if (c) Mix_FreeChunk(c);
        chunks_.clear();
        Mix_CloseAudio();
        Mix_Quit();
        open_ = false;
    }
    if (subsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
    }
}

Mix_Chunk* SdlAudio::chunk(const std::string& path) {
    auto it = chunks_.find(path);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* c = nullptr;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        Log::warn("Missing asset: " + path);
    } else {
        // SDL_mixer tells WAV from OGG by the file's contents.
        c = Mix_LoadWAV(path.c_str());
        if (!c) Log::warn("Unreadable sound " + path + ": " + Mix_GetError());
    }
    // A failed load is stored as null too, so its file is tried and warned about once.
    chunks_[path] = c;
    return c;
}

void SdlAudio::play(const SoundDef& sound, int channel, bool loop, double volume) {
    if (!open_ || channel < 0 || channel >= kChannels) return;
    Mix_Chunk* c = chunk(sound.path());
    // Stopping first reports the old sound as finished now, so the flag can be
    // cleared before the new sound starts and only its own end is reported.
    Mix_HaltChannel(channel);
    finished_[static_cast<size_t>(channel)].store(false);
    // A sound that could not be loaded still silences the channel, and no end is reported for it.
    if (!c) return;
    setVolume(channel, volume);
    if (Mix_PlayChannel(channel, c, loop ? -1 : 0) < 0) Log::once(std::string("Could not play a sound: ") + Mix_GetError());
}

void SdlAudio::stop(int channel) {
    if (!open_ || channel < 0 || channel >= kChannels) return;
    Mix_HaltChannel(channel);
    finished_[static_cast<size_t>(channel)].store(false);  // the engine knows it stopped
}

void SdlAudio::setVolume(int channel, double volume) {
    if (!open_ || channel < 0 || channel >= kChannels) return;
    // clamp() lets NaN through, and rounding NaN gives no usable number. A volume of 0.5 becomes
    // 64 of 128.
    if (std::isnan(volume)) volume = 0;
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME)));
}

void SdlAudio::takeFinished(std::vector<int>& out) {
    out.clear();
    if (!open_) return;
    for (int ch = 0; ch < kChannels; ++ch)
        if (finished_[static_cast<size_t>(ch)].exchange(false)) out.push_back(ch);
}

}  // namespace tarvex
