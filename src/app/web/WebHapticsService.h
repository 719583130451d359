#pragma once
// Haptics in the browser: navigator.vibrate where the browser has it (phones' Chrome and Firefox),
// nothing elsewhere. Every call is also recorded, so the state dump lists them as on other platforms.
#include "platform/services/RecordingHapticsService.h"

namespace fi::web {

class WebHapticsService : public RecordingHapticsService {
public:
    static constexpr int kTickMillis = 12;

    void SelectionTick() override;
    void SuccessPattern() override;
};

}  // namespace fi::web
