#include "render/SceneRenderer.h"

#include "platform/physics/Camera.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/services/AdsService.h"
#include "render/ScreenDrawBuilder.h"
#include "render/WorldDrawBuilder.h"
#include "render/WorldLabelPlacement.h"

namespace fi::render {

void BuildFrame(const Scene& scene, const FontAtlas& font, int width, int height, const AdOverlay* overlay,
                DrawList& list) {
    list.Clear();
    if (const Camera* cam = scene.physics().mainCamera()) {
        list.view = CameraView::FromCamera(*cam, width, height);
        list.background = cam->backgroundColor;
    } else {
        list.view = CameraView::Fallback(width, height);
    }
    list.time = static_cast<float>(scene.time());
    // World labels are placed first (a label group's marks are drawn where its labels go), and go
    // on the screen first, under the UI and clear of it.
    static thread_local std::vector<ScreenRect> screenUi;  // kept between frames
    ScreenUiRectsInto(scene, screenUi);
    PlaceWorldLabelsInto(scene, font, list.view, screenUi, list.labels, list.labelGroups);
    BuildWorldDrawList(scene, list);
    AppendWorldLabels(list.screen, font, list.labels);
    BuildScreenDrawList(scene, font, width, height, list);
    if (overlay) BuildAdOverlay(*overlay, font, width, height, list);
}

bool SceneRenderer::Init(std::string& error, const std::string& fontPath) {
    std::string fontError;
    if (!font_.LoadFile(fontPath, fontError)) Log::Warning(fontError + "; texts are not drawn");
    return meshes_.Init(error) && flat_.Init(font_, error);
}

RenderStats SceneRenderer::Render(const Scene& scene, int width, int height, const AdOverlay* overlay) {
    Build(scene, width, height, overlay);
    return Draw();
}

void SceneRenderer::Build(const Scene& scene, int width, int height, const AdOverlay* overlay) {
    BuildFrame(scene, font_, width, height, overlay, list_);
}

RenderStats SceneRenderer::Draw() {
    RenderStats stats;
    const CameraView& view = list_.view;
    glViewport(0, 0, view.width, view.height);
    glClearColor(list_.background.r, list_.background.g, list_.background.b, 1);
    glDepthMask(GL_TRUE);
    glClearDepthf(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    stats.drawCalls += meshes_.Draw(view, list_.opaqueMeshes, list_.time);

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    stats.drawCalls += meshes_.Draw(view, list_.transparentMeshes, list_.time);

    // Lines lie on the ground they run over: pull them forward a little so they win the depth test.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-2, -4);
    stats.drawCalls += flat_.Draw(view.viewProjection, list_.worldLines);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Shadows after the roads, so a carrier's shadow falls on the road it runs on.
    stats.drawCalls += flat_.Draw(view.viewProjection, list_.worldShadows);
    stats.drawCalls += flat_.Draw(view.viewProjection, list_.worldOverlays);

    glDisable(GL_DEPTH_TEST);
    stats.drawCalls += flat_.Draw(Mat4::ScreenPixels(static_cast<float>(view.width), static_cast<float>(view.height)),
                                  list_.screen);
    glDepthMask(GL_TRUE);

    stats.meshInstances = list_.MeshInstanceCount();
    stats.flatVertices =
        list_.worldLines.size() + list_.worldShadows.size() + list_.worldOverlays.size() + list_.screen.size();
    return stats;
}

}  // namespace fi::render
