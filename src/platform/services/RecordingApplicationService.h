/*
 * Answers platform questions from stored values and notes addresses instead of opening them;
 * DesktopApplicationService builds on it with an OpenURL that starts a program.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/services/ApplicationService.h"

namespace fi {

/// Records every opened address; platform identity and reachability are whatever was set.
class RecordingApplicationService : public ApplicationService {
public:
    explicit RecordingApplicationService(RuntimePlatform platform = RuntimePlatform::Headless)
        : platform_(platform) {}

    // Accepts any address unchecked, even an empty one, and keeps duplicates in call order.
    bool OpenURL(const std::string& url) override {
        openedUrls_.push_back(url);
        return true;
    }
    RuntimePlatform Platform() const override { return platform_; }
    NetworkReachability InternetReachability() const override { return reachability_; }

    void SetPlatform(RuntimePlatform platform) { platform_ = platform; }
    void SetInternetReachability(NetworkReachability reachability) { reachability_ = reachability; }
    const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }

protected:
    // Protected so that a subclass overriding OpenURL can still add to the list OpenedUrls()
    // returns.
    std::vector<std::string> openedUrls_;

private:
    RuntimePlatform platform_;
    NetworkReachability reachability_ = NetworkReachability::ReachableViaLocalAreaNetwork;
};

}  // namespace fi
