#pragma once
// The SDL window with its OpenGL ES 3 context: resizable, high-DPI aware, a phone's portrait shape
// by default.
#include <string>

struct SDL_Window;

namespace fi::desktop {

class DesktopWindow {
public:
    DesktopWindow() = default;
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Starts SDL video and audio, opens the window and makes its context current.
    static constexpr int kWindowSamples = 4;

    bool Open(const std::string& title, int width, int height, std::string& error);
    // The size of the drawing surface in pixels (larger than the window's points on high-DPI screens).
    void DrawableSize(int& width, int& height) const;
    // Pixels per window point, for turning mouse positions into pixels.
    float PixelsPerPointX() const;
    float PixelsPerPointY() const;
    void Swap();
    SDL_Window* handle() const { return window_; }
    std::string glDescription() const { return glDescription_; }
    // Samples per pixel of the window's own framebuffer (0 when the driver gave it none).
    int samples() const { return samples_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool sdlStarted_ = false;
    std::string glDescription_;
    int samples_ = 0;
};

}  // namespace fi::desktop
