#pragma once
// The page's canvas: a WebGL2 context on it, and its drawing buffer kept at the size the canvas
// shows times the device's pixel ratio, so a phone's screen gets one buffer pixel per screen pixel.
#include <string>

#include "platform/core/Math.h"
#include "platform/ui/Input.h"

namespace fi::web {

class WebCanvas {
public:
    static constexpr const char* kSelector = "#canvas";

    bool Open(std::string& error);
    /// Follows the page's layout and pixel ratio; true when the buffer size changed.
    bool Sync();
    /// The browser's safe-area insets (notch, rounded corners, home bar) in buffer pixels, as the
    /// page's "#safe-area" element carries them in its padding.
    Input::Insets SafeInsets() const;

    int width() const { return width_; }
    int height() const { return height_; }
    /// A point in CSS pixels from the canvas's top left, in buffer pixels from its bottom left (the
    /// game's screen coordinates).
    Vector2 CssToPixels(double x, double y) const;
    /// The other way, for tests that press where the game shows something.
    void PixelsToCss(Vector2 px, double& x, double& y) const;

private:
    int width_ = 1, height_ = 1;
    double cssWidth_ = 1, cssHeight_ = 1;
};

}  // namespace fi::web
