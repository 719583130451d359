#pragma once
// An offscreen framebuffer with colour and depth, for tests, benchmarks and screenshots taken
// without a window.
#include <cstdint>
#include <string>
#include <vector>

#include "render/Gl.h"

namespace fi::render {

class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    bool Create(int width, int height, std::string& error);
    void Bind() const;
    GLuint framebuffer() const { return framebuffer_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

// The bound framebuffer's pixels, RGBA, rows from the top (as image files store them).
std::vector<uint8_t> ReadPixelsTopDown(int width, int height);
// Writes the bound framebuffer to a PNG file; false with `error` naming the file on failure.
bool WritePng(const std::string& path, int width, int height, std::string& error);

}  // namespace fi::render
