/*
 * Synthesises the samples of each cue once, in the constructor, and hands them to an object on the
 * page that holds samples, cue names, the audio context and a list of what was played. Listeners
 * for touch, mouse and key input create or resume that context. Play records the cue on the C++
 * side, then asks the page to start it, which does nothing unless the context is running and the
 * cue number has samples.
 */
#include "app/web/WebSoundService.h"

#include <emscripten.h>

#include <vector>

#include "app/shared/SoundSynth.h"

namespace {

// Keeps one cue's samples on the page (as floats, the form Web Audio takes) and, the first time,
// listens for the touch that lets the page make sound.
EM_JS(void, freight_sound_define, (int cue, const char* name, const short* samples, int count, int rate), {
    const audio = Module.freightAudio || (Module.freightAudio = {samples : [], names : [], buffers : [], context : null, played : []});
    const data = new Float32Array(count);
    const first = samples >> 1;
    for (let i = 0; i < count; ++i) data[i] = HEAP16[first + i] / 32768;
    audio.samples[cue] = {data : data, rate : rate};
    audio.names[cue] = UTF8ToString(name);
    if (audio.listening) return;
    audio.listening = true;
    const kinds = [ 'touchstart', 'touchend', 'pointerdown', 'mousedown', 'keydown' ];
    const unlock = function() {
        const Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return;
        if (!audio.context) {
            // If the constructor throws, the listeners stay in place and the next touch or key
            // tries again.
            try {
                audio.context = new Context();
            } catch (e) {
                return;
            }
        }
        const done = function() {
            // The listeners go only once the context is really running; removal needs the same
            // function and the same capture flag as when they were added.
            if (audio.context.state !== 'running') return;
            for (const k of kinds) window.removeEventListener(k, unlock, true);
        };
        if (audio.context.state === 'running') done();
        else audio.context.resume().then(done, function() {});
    };
    for (const k of kinds) window.addEventListener(k, unlock, true);
    if (window.freight) window.freight.soundsPlayed = function() { return audio.played.slice(); };
});

// Starts one cue on the unlocked audio context; quietly nothing before the first touch.
EM_JS(void, freight_sound_play, (int cue), {
    const audio = Module.freightAudio;
    if (!audio || !audio.context || audio.context.state !== 'running' || !audio.samples[cue]) return;
    const ctx = audio.context;
    let buffer = audio.buffers[cue];
    if (!buffer) {
        // Buffers are made at a cue's first play, because createBuffer needs the context, which
        // may not exist yet when the samples arrive. Later plays reuse them.
        const s = audio.samples[cue];
        buffer = audio.buffers[cue] = ctx.createBuffer(1, s.data.length, s.rate);
        buffer.getChannelData(0).set(s.data);
    }
    const source = ctx.createBufferSource();
    source.buffer = buffer;
    source.connect(ctx.destination);
    source.start();
    audio.played.push(audio.names[cue]);
});

}  // namespace

namespace fi::web {

WebSoundService::WebSoundService() {
    for (int i = 0; i < kSoundCueCount; ++i) {
        const auto cue = static_cast<SoundCue>(i);
        std::vector<int16_t> samples = desktop::SynthesizeCue(cue);
        // The page copies the samples during this call, so the vector may be freed at the end of
        // each pass.
        freight_sound_define(i, SoundCueName(cue), samples.data(), static_cast<int>(samples.size()), desktop::kSampleRate);
    }
}

void WebSoundService::Play(SoundCue cue) {
    RecordingSoundService::Play(cue);
    freight_sound_play(static_cast<int>(cue));
}

}  // namespace fi::web
