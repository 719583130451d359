/*
 * Provides a single-sampled framebuffer to draw into without a window, and reads or saves the
 * pixels of whichever framebuffer is bound for reading. Create leaves the new target bound. The
 * two free functions do not know about the class: the caller binds the source and passes its size,
 * and a multisampled source must be resolved first.
 */
#include "render/RenderTarget.h"

#include <cstring>

#include <stb/stb_image_write.h>

namespace fi::render {

RenderTarget::~RenderTarget() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (colour_) glDeleteRenderbuffers(1, &colour_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
}

bool RenderTarget::Create(int width, int height, std::string& error) {
    width_ = width;
    height_ = height;
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Names made before a failure stay stored, and the destructor deletes them.
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "offscreen framebuffer " + std::to_string(width) + "x" + std::to_string(height) +
                " is incomplete (status " + std::to_string(status) + ")";
        return false;
    }
    return true;
}

void RenderTarget::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_); }

std::vector<uint8_t> ReadPixelsTopDown(int width, int height) {
    std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // Rows are packed without padding, as the row size below assumes. The setting stays in force
    // afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> topDown(bottomUp.size());
    const size_t row = static_cast<size_t>(width) * 4;
    // GL returns the bottom row first. With height 3, output rows 0, 1 and 2 come from rows 2, 1
    // and 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(&topDown[static_cast<size_t>(y) * row], &bottomUp[static_cast<size_t>(height - 1 - y) * row], row);
    return topDown;
}

bool WritePng(const std::string& path, int width, int height, std::string& error) {
    std::vector<uint8_t> pixels = ReadPixelsTopDown(width, height);
    // Alpha is every fourth byte from index 3. Blending can leave it below 255, which would make
    // the image partly see-through.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // the window is opaque
    if (!stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4)) {
        error = "screenshot " + path + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace fi::render
