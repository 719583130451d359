#include "app/web/WebHapticsService.h"

#include <emscripten.h>

namespace {

// Buzz, pause, buzz, … in milliseconds; quietly nothing where vibration is missing or refused.
EM_JS(void, freight_vibrate, (int on1, int off, int on2), {
    if (typeof navigator === 'undefined' || typeof navigator.vibrate !== 'function') return;
    try {
        navigator.vibrate(off > 0 ? [on1, off, on2] : on1);
    } catch (e) {
    }
});

}  // namespace

namespace fi::web {

void WebHapticsService::SelectionTick() {
    RecordingHapticsService::SelectionTick();
    freight_vibrate(kTickMillis, 0, 0);
}

void WebHapticsService::SuccessPattern() {
    RecordingHapticsService::SuccessPattern();
    freight_vibrate(40, 60, 40);
}

}  // namespace fi::web
