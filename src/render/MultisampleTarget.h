#pragma once
// A multisampled offscreen framebuffer the frame is drawn into and then resolved (blitted) into
// another framebuffer: anti-aliased edges where the window itself has no multisampling. It asks
// for up to `samples` and takes what the driver offers; with none offered it refuses, and the
// caller draws straight into its target instead.
#include <string>

#include "render/Gl.h"

namespace fi::render {

class MultisampleTarget {
public:
    MultisampleTarget() = default;
    ~MultisampleTarget();
    MultisampleTarget(const MultisampleTarget&) = delete;
    MultisampleTarget& operator=(const MultisampleTarget&) = delete;

    // (Re)makes the buffers for this size when it changed. False, with `error`, when the driver
    // offers no multisampling or the framebuffer cannot be made.
    bool Ensure(int width, int height, int samples, std::string& error);
    void Bind() const;
    // Resolves the drawn frame into `framebuffer` (0: the window).
    void ResolveInto(GLuint framebuffer) const;
    int samples() const { return samples_; }

private:
    void Release();
    GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0, samples_ = 0, asked_ = 0;
};

}  // namespace fi::render
