/*
 * Synthesizes the cues once when a device opens, then queues those ready buffers on SDL's device;
 * a cue with no device, or one dropped, counts as raised but not played.
 */
#include "app/desktop/AudioOutput.h"

#include <SDL.h>

#include "app/shared/SoundSynth.h"
#include "platform/core/Log.h"

namespace fi::desktop {

AudioOutput::~AudioOutput() {
    if (device_) SDL_CloseAudioDevice(device_);
}

bool AudioOutput::Open() {
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    // One channel of 16-bit samples makes two bytes a sample, so the kSampleRate bytes allowed in
    // Play are half a second.
    want.channels = 1;
    want.samples = 512;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        Log::Warning(std::string("sound: no audio device (") + SDL_GetError() + "); the game plays silently");
        return false;
    }
    for (int i = 0; i < kSoundCueCount; ++i) samples_[static_cast<size_t>(i)] = SynthesizeCue(static_cast<SoundCue>(i));
    // SDL opens a device paused; it starts once the samples are ready.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioOutput::Play(SoundCue cue) {
    ++raised_;
    if (!device_) return;
    // Effects follow each other rather than mix; drop one if half a second is already waiting.
    if (SDL_GetQueuedAudioSize(device_) > static_cast<Uint32>(kSampleRate)) return;
    const auto& s = samples_[static_cast<size_t>(cue)];
    SDL_QueueAudio(device_, s.data(), static_cast<Uint32>(s.size() * sizeof(int16_t)));
    ++played_;
}

}  // namespace fi::desktop
