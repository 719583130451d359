#pragma once

#include <functional>

namespace fi {

/// The social platform's service: initialised once, then told that the app was activated.
class SocialService {
public:
    virtual ~SocialService() = default;
    virtual bool IsInitialized() const = 0;
    /// Starts initialisation; `onInitialized` runs on the game thread once it has finished.
    virtual void Initialize(std::function<void()> onInitialized) = 0;
    virtual void ActivateApp() = 0;
    /// Delivers finished work on the game thread; called once per frame.
    virtual void Tick(float dt) {}
};

}  // namespace fi
