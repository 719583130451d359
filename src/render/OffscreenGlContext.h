#pragma once
// An OpenGL ES 3 context with no window, through EGL: Mesa's surfaceless platform first (no display
// server needed), then the default display. Tests and benchmarks render into a RenderTarget on it.
#include <string>

namespace fi::render {

class OffscreenGlContext {
public:
    enum class Outcome {
        Ready,
        NoGlInEnvironment,  // no EGL display could be initialised at all
        Failed,             // EGL is there but would not give an ES 3 context
    };

    OffscreenGlContext() = default;
    ~OffscreenGlContext();
    OffscreenGlContext(const OffscreenGlContext&) = delete;
    OffscreenGlContext& operator=(const OffscreenGlContext&) = delete;

    Outcome Create(std::string& message);
    // "OpenGL ES 3.2 Mesa … / llvmpipe …" once created.
    std::string Description() const;

private:
    void* display_ = nullptr;
    void* context_ = nullptr;
    void* surface_ = nullptr;
};

}  // namespace fi::render
