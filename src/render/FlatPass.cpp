/*
 * Owns the GL objects for flat drawing: a program, a vertex array, one vertex buffer and the atlas
 * texture. Init must succeed, with a GL context current, before Draw is used. Each Draw with
 * vertices replaces the contents of the shared buffer and issues one triangle-list call.
 */
#include "render/FlatPass.h"

#include <cstddef>

#include "render/Shaders.h"

namespace fi::render {

// The context that made these objects must still be current here. A name of 0 was not created and
// is skipped.
FlatPass::~FlatPass() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (buffer_) glDeleteBuffers(1, &buffer_);
    if (atlas_) glDeleteTextures(1, &atlas_);
}

bool FlatPass::Init(const FontAtlas& font, std::string& error) {
    if (!program_.Build("flat", shaders::kFlatVertex, shaders::kFlatFragment, error)) return false;
    transform_ = program_.Uniform("uTransform");
    atlasUniform_ = program_.Uniform("uAtlas");
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &buffer_);
    // The attribute calls below record the buffer bound at this moment in the vertex array, so it
    // must be bound first.
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const GLsizei stride = sizeof(FlatVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(FlatVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(FlatVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(FlatVertex, r)));
    glEnableVertexAttribArray(3);
    // Reads mode, w, h and radius as one four-part attribute, so they must stay adjacent floats in
    // that order.
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(FlatVertex, mode)));
    glBindVertexArray(0);

    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    // Rows are one byte per pixel without padding; the default alignment of 4 would misread widths
    // not divisible by 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (font.loaded())
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.width(), font.height(), 0, GL_RED, GL_UNSIGNED_BYTE, font.pixels().data());
    else {
        const uint8_t white = 255;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &white);
    }
    // The default minifying filter expects mipmaps, and with only level 0 uploaded the texture
    // would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

int FlatPass::Draw(const Mat4& transform, const std::vector<FlatVertex>& vertices) {
    if (vertices.empty()) return 0;
    program_.Use();
    glUniformMatrix4fv(transform_, 1, GL_FALSE, transform.m);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glUniform1i(atlasUniform_, 0);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    size_t bytes = vertices.size() * sizeof(FlatVertex);
    // Doubling spares a slowly growing list from reallocating each time: 1000 vertices of 52 bytes
    // need 52000 and reserve 104000. The buffer keeps its name, so the vertex array stays valid.
    if (bytes > capacity_) {
        capacity_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    glBindVertexArray(0);
    return 1;
}

}  // namespace fi::render
