#include "app/desktop/DesktopWindow.h"

#include <SDL.h>

#include "render/Gl.h"

namespace fi::desktop {

DesktopWindow::~DesktopWindow() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_Quit();
}

bool DesktopWindow::Open(const std::string& title, int width, int height, std::string& error) {
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    // Touch screens send real finger events; do not also turn them into a mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL video cannot start: ") + SDL_GetError();
        return false;
    }
    sdlStarted_ = true;
    // Sound is optional: without an audio device the game is silent.
    SDL_InitSubSystem(SDL_INIT_AUDIO);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // Anti-aliased edges: ask for a multisampled window first, and take a plain one where the driver
    // has none (the game then multisamples offscreen, or draws without).
    for (int samples : {kWindowSamples, 0}) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            error = std::string("the window cannot be opened: ") + SDL_GetError();
            continue;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (context_) break;
        error = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError();
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (!window_ || !context_) return false;
    error.clear();
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    // Vertical sync where the display has it; the frame pacer keeps 60 per second either way.
    SDL_GL_SetSwapInterval(1);
    auto text = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    samples_ = samples;
    glDescription_ = text(GL_VERSION) + " / " + text(GL_RENDERER) +
                     (samples_ > 1 ? " / " + std::to_string(samples_) + "x multisampled window" : "");
    return true;
}

void DesktopWindow::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

float DesktopWindow::PixelsPerPointX() const {
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    return w > 0 ? static_cast<float>(dw) / static_cast<float>(w) : 1.0f;
}

float DesktopWindow::PixelsPerPointY() const {
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    return h > 0 ? static_cast<float>(dh) / static_cast<float>(h) : 1.0f;
}

void DesktopWindow::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace fi::desktop
