/*
 * Keeps a multisampled colour and depth framebuffer at the requested size and copies its averaged
 * colour into an ordinary one. A frame calls Ensure, then Bind, draws, and ends with ResolveInto.
 * Ensure rebuilds only when the request changes, and a rebuild leaves framebuffer 0 bound, so Bind
 * has to follow it.
 */
#include "render/MultisampleTarget.h"

#include <algorithm>

namespace fi::render {

MultisampleTarget::~MultisampleTarget() { Release(); }

void MultisampleTarget::Release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (colour_) glDeleteRenderbuffers(1, &colour_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    // Zeroed names make a repeated release harmless and make the next Ensure rebuild.
    framebuffer_ = colour_ = depth_ = 0;
    samples_ = 0;
}

bool MultisampleTarget::Ensure(int width, int height, int samples, std::string& error) {
    // Compares with the count asked for, not the one granted: asking for 8 where the driver gives
    // 4 would otherwise rebuild on every call. After a failure framebuffer_ is 0, so the next call
    // tries again.
    if (framebuffer_ && width == width_ && height == height_ && samples == asked_) return true;
    Release();
    width_ = width, height_ = height, asked_ = samples;
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    const int take = std::min(samples, static_cast<int>(most));
    if (take < 2) {
        error = "the driver offers no multisampling (GL_MAX_SAMPLES " + std::to_string(most) + ")";
        return false;
    }
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, take, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, take, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "multisampled framebuffer " + std::to_string(width) + "x" + std::to_string(height) + " with " +
                std::to_string(take) + " samples is incomplete (status " + std::to_string(status) + ")";
        Release();
        return false;
    }
    samples_ = take;
    return true;
}

void MultisampleTarget::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_); }

void MultisampleTarget::ResolveInto(GLuint framebuffer) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    // A multisample resolve needs equal source and destination rectangles, so the destination
    // should match this size. Depth is not copied.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Points both reading and drawing at the destination, so later drawing or pixel reads use the
    // resolved frame.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

}  // namespace fi::render
