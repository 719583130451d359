/*
 * Uploads each unit shape once, then draws lists of instances of those shapes with one instanced
 * call per non-empty list. Init needs a current GL context and must succeed before Draw; it
 * records the buffer layouts in one vertex array per shape, so Draw only refills the instance
 * buffer and binds an array. That single instance buffer is shared by every shape and by
 * successive Draw calls. Blending, depth and viewport state are left to the caller.
 */
#include "render/MeshPass.h"

#include <cmath>
#include <cstddef>

#include "render/ContactShadows.h"
#include "render/Shaders.h"

namespace fi::render {

// Needs the GL context still current. Names that are still 0, as after an Init that failed to
// build the program, are skipped.
MeshPass::~MeshPass() {
    for (auto& s : shapes_) {
        if (s.vao) glDeleteVertexArrays(1, &s.vao);
        if (s.vertices) glDeleteBuffers(1, &s.vertices);
        if (s.indices) glDeleteBuffers(1, &s.indices);
    }
    if (instances_) glDeleteBuffers(1, &instances_);
}

bool MeshPass::Init(std::string& error) {
    if (!program_.Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, error)) return false;
    viewProjection_ = program_.Uniform("uViewProjection");
    light_ = program_.Uniform("uLightDirection");
    viewForward_ = program_.Uniform("uViewForward");
    time_ = program_.Uniform("uTime");
    waves_ = program_.Uniform("uWaves");
    // Made before the loop because glVertexAttribPointer records the buffer bound at that moment
    // in each vertex array.
    glGenBuffers(1, &instances_);
    for (int i = 0; i < kShapeCount; ++i) {
        ShapeMesh mesh = BuildShapeMesh(static_cast<Shape>(i));
        GpuShape& s = shapes_[static_cast<size_t>(i)];
        glGenVertexArrays(1, &s.vao);
        glBindVertexArray(s.vao);
        glGenBuffers(1, &s.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, s.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                     mesh.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glGenBuffers(1, &s.indices);
        // The index buffer binding is part of the bound vertex array, which is why Draw never
        // binds indices itself.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint16_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        s.indexCount = static_cast<GLsizei>(mesh.indices.size());
        // Per-instance attributes come from the shared instance buffer.
        glBindBuffer(GL_ARRAY_BUFFER, instances_);
        // Five vec4 attributes at locations 2 to 6, at byte offsets 0, 16, 32, 48 and 64 of a
        // MeshInstance. Its leading fields and the vertex shader's inputs must keep this layout.
        for (int k = 0; k < 5; ++k) {
            GLuint loc = static_cast<GLuint>(2 + k);
            glEnableVertexAttribArray(loc);
            glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                                  reinterpret_cast<void*>(static_cast<uintptr_t>(k * 4 * sizeof(float))));
            // A divisor of 1 advances the attribute once per instance rather than once per vertex.
            glVertexAttribDivisor(loc, 1);
        }
    }
    glBindVertexArray(0);
    return true;
}

int MeshPass::Draw(const CameraView& view, const std::array<std::vector<MeshInstance>, kShapeCount>& groups,
                   float time) {
    int calls = 0;
    program_.Use();
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, view.viewProjection.m);
    // Sunlight from above, a little from the camera's side, so box tops are brightest.
    Vector3 light = SunDirection(view);
    glUniform3f(light_, light.x, light.y, light.z);
    glUniform3f(viewForward_, view.forward.x, view.forward.y, view.forward.z);
    // A day's worth of seconds keeps the wave phase precise in single precision.
    glUniform1f(time_, static_cast<float>(std::fmod(static_cast<double>(time), 86400.0)));
    for (int i = 0; i < kShapeCount; ++i) {
        const auto& list = groups[static_cast<size_t>(i)];
        if (list.empty()) continue;
        glBindBuffer(GL_ARRAY_BUFFER, instances_);
        size_t bytes = list.size() * sizeof(MeshInstance);
        if (bytes > instanceCapacity_) {
            // Doubling keeps reallocation rare: a list of 1000 bytes reserves 2000, so a later one
            // of 1500 fits. The buffer keeps its name, so the vertex arrays' recorded pointers
            // stay valid.
            instanceCapacity_ = bytes * 2;
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_DYNAMIC_DRAW);
        }
        // Each list overwrites the buffer from the start. GL runs commands in order, so earlier
        // draws still see their own instances.
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), list.data());
        const GpuShape& s = shapes_[static_cast<size_t>(i)];
        glUniform1f(waves_, static_cast<Shape>(i) == Shape::Water ? 1.0f : 0.0f);
        glBindVertexArray(s.vao);
        glDrawElementsInstanced(GL_TRIANGLES, s.indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(list.size()));
        ++calls;
    }
    glBindVertexArray(0);
    return calls;
}

}  // namespace fi::render
