#pragma once
// Draws mesh instances: one vertex array per unit shape, one instanced draw call per shape and
// opacity group.
#include <array>
#include <string>
#include <vector>

#include "render/DrawList.h"
#include "render/ShaderProgram.h"

namespace fi::render {

class MeshPass {
public:
    MeshPass() = default;
    ~MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;

    bool Init(std::string& error);
    // Returns the number of draw calls made.
    // `time` (seconds) moves the sea's waves.
    int Draw(const CameraView& view, const std::array<std::vector<MeshInstance>, kShapeCount>& groups, float time);

private:
    struct GpuShape {
        GLuint vao = 0, vertices = 0, indices = 0;
        GLsizei indexCount = 0;
    };
    ShaderProgram program_;
    std::array<GpuShape, kShapeCount> shapes_{};
    GLuint instances_ = 0;
    size_t instanceCapacity_ = 0;
    GLint viewProjection_ = -1, light_ = -1, viewForward_ = -1, time_ = -1, waves_ = -1;
};

}  // namespace fi::render
