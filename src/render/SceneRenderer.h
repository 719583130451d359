#pragma once
// Draws a scene as its main camera sees it, with its screen UI and the advert overlay on top, into
// whatever framebuffer is bound. Needs a current OpenGL ES 3 (or WebGL2) context.
#include <string>

#include "render/DrawList.h"
#include "render/FlatPass.h"
#include "render/FontAtlas.h"
#include "render/MeshPass.h"

namespace fi {
class Scene;
struct AdOverlay;
}  // namespace fi

namespace fi::render {

struct RenderStats {
    int drawCalls = 0;
    size_t meshInstances = 0;
    size_t flatVertices = 0;
};

// Fills `list` with everything the scene shows on a target of this size (CPU only).
void BuildFrame(const Scene& scene, const FontAtlas& font, int width, int height, const AdOverlay* overlay, DrawList& list);

class SceneRenderer {
public:
    // Compiles the shaders and rasterises the font. A font that cannot be read is reported with a
    // warning and the game goes on without text; shader failures fail.
    bool Init(std::string& error, const std::string& fontPath = FontAtlas::kDefaultFontPath);

    RenderStats Render(const Scene& scene, int width, int height, const AdOverlay* overlay);
    // The two halves of Render, for measuring them apart.
    void Build(const Scene& scene, int width, int height, const AdOverlay* overlay);
    RenderStats Draw();

    const DrawList& drawList() const { return list_; }
    const FontAtlas& font() const { return font_; }

private:
    FontAtlas font_;
    MeshPass meshes_;
    FlatPass flat_;
    DrawList list_;
};

}  // namespace fi::render
