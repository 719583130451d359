#include "render/WorldLabelPlacement.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/world/Render.h"
#include "render/ScreenDrawBuilder.h"
#include "render/TextLayout.h"

namespace fi::render {

namespace {

struct Candidate {
    WorldLabel label;
    float priority = 0;
    size_t order = 0;
};

// The layout size that gives a line `linePixels` tall.
float LayoutSizeFor(const FontAtlas& font, float linePixels) {
    return font.lineHeight() > 0 ? linePixels * FontAtlas::kBakedPixelHeight / font.lineHeight() : linePixels;
}

bool Visible(const ScreenRect& r, const CameraView& view) {
    return r.x + r.w > 0 && r.y + r.h > 0 && r.x < static_cast<float>(view.width) && r.y < static_cast<float>(view.height);
}

void CollectUi(const GameObject* obj, std::vector<ScreenRect>& out) {
    if (!obj->activeInHierarchy()) return;
    if (auto* rect = obj->GetComponent<UIRect>()) {
        auto* image = obj->GetComponent<Image>();
        // A see-through touch blocker hides nothing.
        if (image && image->color.a > 0.05f) {
            ScreenRect r = rect->ScreenRectangle();
            if (r.w > 0 && r.h > 0) out.push_back(r);
        }
    }
    for (const Transform* c : obj->transform()->children()) CollectUi(c->gameObject(), out);
}

}  // namespace

float MinLabelPixels(int width, int height) {
    return std::max(16.0f, 0.028f * static_cast<float>(std::min(width, height)));
}

bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0.5f && h > 0.5f;
}

std::vector<ScreenRect> ScreenUiRects(const Scene& scene) {
    std::vector<ScreenRect> out;
    scene.ForEachObject([&](GameObject* o) {
        if (!o->GetComponent<Canvas>()) return;
        const Transform* p = o->transform()->parent();
        if (p && UI::CanvasOf(p->gameObject())) return;
        CollectUi(o, out);
    });
    return out;
}

std::vector<WorldLabel> PlaceWorldLabels(const Scene& scene, const FontAtlas& font, const CameraView& view,
                                         const std::vector<ScreenRect>& screenUi) {
    std::vector<Candidate> candidates;
    if (!font.loaded()) return {};
    const float pixelsPerUnit = static_cast<float>(view.height) / (2.0f * view.halfHeight);
    const float minPixels = MinLabelPixels(view.width, view.height);
    scene.ForEachObject([&](GameObject* obj) {
        if (!obj->activeInHierarchy()) return;
        const auto* tm = obj->GetComponent<TextMesh>();
        if (!tm || tm->text.empty() || tm->color.a <= 0) return;
        const Vector3 at = view.WorldToPixels(obj->transform()->position());
        if (at.z < view.nearClip || at.z > view.farClip) return;
        // A line is characterSize * fontSize / 10 world units tall, times the object's scale.
        const float lineWorld = tm->characterSize * tm->fontSize * 0.1f * obj->transform()->lossyScale().y;
        const float wanted = lineWorld * pixelsPerUnit;
        if (wanted <= 0) return;
        Candidate c;
        c.label.object = obj;
        c.label.text = tm->text;
        c.label.color = tm->color;
        c.label.pixelSize = std::max(wanted, minPixels);
        const TextBlock block = LayoutText(font, tm->text, LayoutSizeFor(font, c.label.pixelSize), 0, TextAlign::Center);
        const float padX = 0.3f * c.label.pixelSize, padY = 0.06f * c.label.pixelSize;
        const float w = block.width + 2 * padX, h = block.height + 2 * padY;
        c.label.backing = {std::round(at.x - w * 0.5f), std::round(at.y - h * 0.5f), std::round(w), std::round(h)};
        if (!Visible(c.label.backing, view)) return;
        c.priority = wanted;
        c.order = candidates.size();
        candidates.push_back(std::move(c));
    });
    // Larger text first; among equals, the scene's order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.priority > b.priority; });
    std::vector<WorldLabel> placed;
    placed.reserve(candidates.size());
    for (Candidate& c : candidates) {
        bool clear = true;
        for (const ScreenRect& ui : screenUi) clear = clear && !Overlap(c.label.backing, ui);
        for (const WorldLabel& other : placed) clear = clear && !(other.shown && Overlap(c.label.backing, other.backing));
        c.label.shown = clear;
        placed.push_back(std::move(c.label));
    }
    return placed;
}

void AppendWorldLabels(std::vector<FlatVertex>& out, const FontAtlas& font, const std::vector<WorldLabel>& labels) {
    for (const WorldLabel& l : labels) {
        if (!l.shown) continue;
        FlatQuad q;
        const ScreenRect& r = l.backing;
        q.corner[0] = {r.x, r.y, 0};
        q.corner[1] = {r.x + r.w, r.y, 0};
        q.corner[2] = {r.x + r.w, r.y + r.h, 0};
        q.corner[3] = {r.x, r.y + r.h, 0};
        q.color = kLabelBacking;
        q.mode = FlatMode::RoundRect;
        q.w = r.w;
        q.h = r.h;
        q.radius = std::min(r.h * 0.3f, 12.0f);
        AppendQuad(out, q);
        AppendTextInRect(out, font, l.text, LayoutSizeFor(font, l.pixelSize), r, TextAlign::Center, l.color, false);
    }
}

}  // namespace fi::render
