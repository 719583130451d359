#pragma once
// Draws flat vertices (lines, particles, glyphs, UI shapes) with the font atlas bound.
#include <string>
#include <vector>

#include "render/FlatVertex.h"
#include "render/FontAtlas.h"
#include "render/Mat4.h"
#include "render/ShaderProgram.h"

namespace fi::render {

class FlatPass {
public:
    FlatPass() = default;
    ~FlatPass();
    FlatPass(const FlatPass&) = delete;
    FlatPass& operator=(const FlatPass&) = delete;

    bool Init(const FontAtlas& font, std::string& error);
    // One draw call; none for an empty list.
    int Draw(const Mat4& transform, const std::vector<FlatVertex>& vertices);

private:
    ShaderProgram program_;
    GLuint vao_ = 0, buffer_ = 0, atlas_ = 0;
    size_t capacity_ = 0;
    GLint transform_ = -1, atlasUniform_ = -1;
};

}  // namespace fi::render
