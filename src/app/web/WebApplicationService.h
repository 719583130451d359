#pragma once
// The browser's application service: addresses open in a new tab, without handing the game's page
// to it (noopener), and only plain https:// addresses.
#include "platform/services/RecordingApplicationService.h"

namespace fi::web {

class WebApplicationService : public RecordingApplicationService {
public:
    WebApplicationService() : RecordingApplicationService(RuntimePlatform::Web) {}
    bool OpenURL(const std::string& url) override;
};

}  // namespace fi::web
