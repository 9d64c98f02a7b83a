#pragma once
// Sound through SDL_mixer: 32 channels, a sound on a busy channel replaces what
// played there, loops repeat until stopped, channel volumes 0..1. Decoded sounds
// are kept per file. When no audio device opens, one message says so and every
// call does nothing from then on; SDL's audio subsystem is then left up.
//
// SDL_mixer tells from its audio thread when a channel has finished; that only
// sets a flag here. takeFinished() hands the finished channels to the caller on
// the main thread.

#include <array>
#include <atomic>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Devices.h"

struct Mix_Chunk;

namespace tarvex {

class SdlAudio : public AudioDevice {
public:
    static constexpr int kChannels = 32;

    SdlAudio() = default;
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the audio device; false (with one log line) when there is none.
    bool open();
    void close();
    bool isOpen() const { return open_; }

    void play(const SoundDef& sound, int channel, bool loop, double volume) override;
    void stop(int channel) override;
    void setVolume(int channel, double volume) override;

    // Channels whose one-shot sound has ended since the last call.
    void takeFinished(std::vector<int>& out);

private:
    Mix_Chunk* chunk(const std::string& path);
    static void onChannelFinished(int channel);

    bool open_ = false;
    bool subsystem_ = false;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;  // nothing for files that could not be read
    static std::array<std::atomic<bool>, kChannels> finished_;
};

}  // namespace tarvex
