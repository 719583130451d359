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

// A label that may be shown: its text stays in its TextMesh until the label is placed.
struct Candidate {
    const GameObject* object = nullptr;
    const std::string* text = nullptr;
    Color color;
    float pixelSize = 0;
    ScreenRect backing;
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
    ScreenUiRectsInto(scene, out);
    return out;
}

void ScreenUiRectsInto(const Scene& scene, std::vector<ScreenRect>& out) {
    out.clear();
    scene.ForEachObject([&out](GameObject* o) {
        if (UI::IsOutermostCanvas(o)) CollectUi(o, out);
    });
}

std::vector<WorldLabel> PlaceWorldLabels(const Scene& scene, const FontAtlas& font, const CameraView& view,
                                         const std::vector<ScreenRect>& screenUi) {
    std::vector<WorldLabel> placed;
    PlaceWorldLabelsInto(scene, font, view, screenUi, placed);
    return placed;
}

void PlaceWorldLabelsInto(const Scene& scene, const FontAtlas& font, const CameraView& view,
                          const std::vector<ScreenRect>& screenUi, std::vector<WorldLabel>& placed) {
    // Scratch kept between frames.
    static thread_local std::vector<Candidate> candidates;
    static thread_local TextBlock block;
    candidates.clear();
    if (!font.loaded()) {
        placed.clear();
        return;
    }
    struct Walk {
        const FontAtlas& font;
        const CameraView& view;
        float pixelsPerUnit, minPixels;
    } walk{font, view, static_cast<float>(view.height) / (2.0f * view.halfHeight), MinLabelPixels(view.width, view.height)};
    scene.ForEachObject([w = &walk](GameObject* obj) {
        if (!obj->activeInHierarchy()) return;
        const auto* tm = obj->GetComponent<TextMesh>();
        if (!tm || tm->text.empty() || tm->color.a <= 0) return;
        const Vector3 at = w->view.WorldToPixels(obj->transform()->position());
        if (at.z < w->view.nearClip || at.z > w->view.farClip) return;
        // A line is characterSize * fontSize / 10 world units tall, times the object's scale.
        const float lineWorld = tm->characterSize * tm->fontSize * 0.1f * obj->transform()->lossyScale().y;
        const float wanted = lineWorld * w->pixelsPerUnit;
        if (wanted <= 0) return;
        Candidate c;
        c.object = obj;
        c.text = &tm->text;
        c.color = tm->color;
        c.pixelSize = std::max(wanted, w->minPixels);
        LayoutTextInto(w->font, tm->text, LayoutSizeFor(w->font, c.pixelSize), 0, TextAlign::Center, block);
        const float padX = 0.3f * c.pixelSize, padY = 0.06f * c.pixelSize;
        const float width = block.width + 2 * padX, height = block.height + 2 * padY;
        c.backing = {std::round(at.x - width * 0.5f), std::round(at.y - height * 0.5f), std::round(width), std::round(height)};
        if (!Visible(c.backing, w->view)) return;
        c.priority = wanted;
        c.order = candidates.size();
        candidates.push_back(c);
    });
    // Larger text first; among equals, the scene's order (a stable sort would take a buffer from the
    // heap, so the order breaks the ties).
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return a.priority != b.priority ? a.priority > b.priority : a.order < b.order;
    });
    // The labels of the last frame are overwritten in place, so their texts keep their storage.
    if (placed.size() > candidates.size()) placed.resize(candidates.size());
    placed.reserve(candidates.size());
    for (size_t i = 0; i < candidates.size(); ++i) {
        const Candidate& c = candidates[i];
        bool clear = std::none_of(screenUi.begin(), screenUi.end(), [&](const ScreenRect& ui) { return Overlap(c.backing, ui); });
        for (size_t k = 0; clear && k < i; ++k) clear = !(placed[k].shown && Overlap(c.backing, placed[k].backing));
        WorldLabel& label = i < placed.size() ? placed[i] : placed.emplace_back();
        label.object = c.object;
        label.text = *c.text;
        label.color = c.color;
        label.pixelSize = c.pixelSize;
        label.backing = c.backing;
        label.shown = clear;
    }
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
