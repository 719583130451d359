#pragma once
// Whether the window is where the player can play: the game pauses while the window has lost focus
// or is minimised (hidden), and resumes only once it is both shown and focused again.
namespace fi::desktop {

class WindowFocus {
public:
    enum class Event { FocusLost, FocusGained, Minimised, Restored };

    void On(Event e) {
        switch (e) {
            case Event::FocusLost: focusLost_ = true; break;
            case Event::FocusGained: focusLost_ = false; break;
            case Event::Minimised: minimised_ = true; break;
            case Event::Restored: minimised_ = false; break;
        }
    }
    bool wantsPause() const { return focusLost_ || minimised_; }

private:
    bool focusLost_ = false;
    bool minimised_ = false;
};

}  // namespace fi::desktop
