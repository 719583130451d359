#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/services/RecordingApplicationService.h"

namespace fi {

/// The desktop's application service: opens https:// addresses with the desktop's opener (xdg-open),
/// started directly with the address as its one argument, never through a shell.
class DesktopApplicationService : public RecordingApplicationService {
public:
    explicit DesktopApplicationService(std::string opener = "xdg-open");
    ~DesktopApplicationService() override;

    /// Opens the address if it is a plain https:// address; anything else is refused with a warning.
    bool OpenURL(const std::string& url) override;

    /// Whether OpenURL accepts the address (IsPlainHttpsAddress).
    static bool IsOpenableAddress(const std::string& url);

    /// Waits for every opener started so far to finish (tests use it; the game never waits).
    void WaitForOpeners();

private:
    void ReapFinishedOpeners();

    std::string opener_;
    std::vector<pid_t> running_;
};

}  // namespace fi
