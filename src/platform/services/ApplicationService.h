#pragma once

#include <functional>
#include <string>

namespace fi {

/// The platform the game runs on; analytics are sent only on phones.
enum class RuntimePlatform { Android, IPhone, Desktop, Web, Headless };

/// Whether the internet can be reached, and how.
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

const char* RuntimePlatformName(RuntimePlatform platform);

/// True for "https://" followed by printable characters without spaces, at most 2048 in all: the only
/// addresses the game hands to a browser.
bool IsPlainHttpsAddress(const std::string& url);

/// The application's place in its platform: opening addresses, platform identity, reachability, and the
/// pause notification that the front end raises when the game is hidden or shown again.
class ApplicationService {
public:
    virtual ~ApplicationService() = default;

    /// Hands an address to the platform's browser; false if it was refused.
    virtual bool OpenURL(const std::string& url) = 0;
    virtual RuntimePlatform Platform() const = 0;
    virtual NetworkReachability InternetReachability() const = 0;

    /// Who hears about pauses (the scene); one handler.
    void SetPauseHandler(std::function<void(bool paused)> handler) { pauseHandler_ = std::move(handler); }
    /// Called by the front end when the game is paused (true) or resumed (false).
    void NotifyPause(bool paused) {
        if (pauseHandler_) pauseHandler_(paused);
    }

private:
    std::function<void(bool)> pauseHandler_;
};

}  // namespace fi
