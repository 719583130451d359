#include "render/ScreenDrawBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/UI.h"
#include "platform/services/AdsService.h"
#include "render/AdOverlayLayout.h"
#include "render/SymbolShapes.h"
#include "render/TextLayout.h"

namespace fi::render {

namespace {

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

FlatQuad RectQuad(const ScreenRect& r, Color color, FlatMode mode, float radius) {
    FlatQuad q;
    q.corner[0] = {r.x, r.y, 0};
    q.corner[1] = {r.x + r.w, r.y, 0};
    q.corner[2] = {r.x + r.w, r.y + r.h, 0};
    q.corner[3] = {r.x, r.y + r.h, 0};
    q.color = color;
    q.mode = mode;
    q.w = r.w;
    q.h = r.h;
    q.radius = radius;
    return q;
}

// Corners of a "round" image: a fifth of its short side, but no more than 32 reference pixels, so
// large panels stay panels rather than turning into pills.
constexpr float kMaxCornerRadius = 32.0f;

// A goods symbol fitted into the largest square centred in its rectangle, as a fan of triangles.
void AppendSymbol(std::vector<FlatVertex>& out, const ScreenRect& r, std::span<const Vector2> outline, Color color) {
    const float side = std::min(r.w, r.h);
    const Vector3 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f, 0};
    auto at = [&](Vector2 p) { return Vector3{centre.x + p.x * side, centre.y + p.y * side, 0}; };
    for (size_t i = 1; i + 1 < outline.size(); ++i) AppendTriangle(out, at(outline[0]), at(outline[i]), at(outline[i + 1]), color);
}

void AppendImage(std::vector<FlatVertex>& out, const ScreenRect& r, const std::string& sprite, Color color, float scale) {
    if (color.a <= 0 || r.w <= 0 || r.h <= 0) return;
    if (sprite == "round")
        AppendQuad(out, RectQuad(r, color, FlatMode::RoundRect, std::min(std::min(r.w, r.h) * 0.2f, kMaxCornerRadius * scale)));
    else if (sprite == "circle")
        AppendQuad(out, RectQuad(r, color, FlatMode::Ellipse, 0));
    else if (const std::span<const Vector2> outline = SymbolOutline(sprite); !outline.empty())
        AppendSymbol(out, r, outline, color);
    else
        AppendQuad(out, RectQuad(r, color, FlatMode::Solid, 0));
}

struct Walk {
    const FontAtlas& font;
    std::vector<FlatVertex>& out;
    float scale;

    // `tint` multiplies everything below a button that cannot be pressed.
    void Visit(const GameObject* obj, Color tint) {
        if (!obj->activeInHierarchy()) return;
        if (auto* button = obj->GetComponent<Button>(); button && !button->interactable) tint = Multiply(tint, kDisabledTint);
        if (auto* rect = obj->GetComponent<UIRect>()) {
            ScreenRect r = rect->ScreenRectangle();
            if (auto* img = obj->GetComponent<Image>()) AppendImage(out, r, img->sprite, Multiply(img->color, tint), scale);
            const float textScale = rect->ScreenScale().y;
            if (auto* txt = obj->GetComponent<Text>(); txt && !txt->text.empty() && textScale > 0)
                AppendTextInRect(out, font, txt->text, txt->fontSize * scale * textScale, r, TextAlignFromName(txt->alignment),
                                 Multiply(txt->color, Color{1, 1, 1, tint.a}));
        }
        for (const Transform* c : obj->transform()->children()) Visit(c->gameObject(), tint);
    }
};

}  // namespace

void AppendTextInRect(std::vector<FlatVertex>& out, const FontAtlas& font, const std::string& text, float pixelSize,
                      const ScreenRect& rect, TextAlign align, Color color, bool wrap) {
    if (!font.loaded() || color.a <= 0) return;
    static thread_local TextBlock block;  // kept between calls: every text of every frame comes here
    LayoutTextInto(font, text, pixelSize, wrap ? rect.w : 0, align, block);
    float left = rect.x;
    if (!wrap) left = align == TextAlign::Left ? rect.x : align == TextAlign::Right ? rect.x + rect.w - block.width
                                                                                     : rect.x + (rect.w - block.width) * 0.5f;
    // Whole pixels keep small glyphs crisp.
    float top = std::round(rect.y + rect.h * 0.5f + block.height * 0.5f);
    left = std::round(left);
    for (const PlacedGlyph& g : block.glyphs) {
        FlatQuad q;
        q.corner[0] = {left + g.x0, top + g.y0, 0};
        q.corner[1] = {left + g.x1, top + g.y0, 0};
        q.corner[2] = {left + g.x1, top + g.y1, 0};
        q.corner[3] = {left + g.x0, top + g.y1, 0};
        q.u0 = g.u0, q.v0 = g.v0, q.u1 = g.u1, q.v1 = g.v1;
        q.color = color;
        q.mode = FlatMode::Glyph;
        AppendQuad(out, q);
    }
}

void BuildScreenDrawList(const Scene& scene, const FontAtlas& font, int width, int height, DrawList& list) {
    // Top-level canvases in sorting order, ties in hierarchy order (as UI::HitTest orders them). The
    // list is kept between frames.
    struct Entry {
        int order;
        size_t seen;  // place in the hierarchy walk
        const GameObject* canvas;
    };
    static thread_local std::vector<Entry> canvases;
    canvases.clear();
    scene.ForEachObject([](GameObject* o) {
        if (!o->activeInHierarchy() || !UI::IsOutermostCanvas(o)) return;
        canvases.push_back({o->GetComponent<Canvas>()->sortingOrder, canvases.size(), o});
    });
    // A stable sort would take a buffer from the heap; the collection order breaks the ties instead.
    std::sort(canvases.begin(), canvases.end(), [](const auto& a, const auto& b) {
        return a.order != b.order ? a.order < b.order : a.seen < b.seen;
    });
    for (const Entry& e : canvases) {
        Walk walk{font, list.screen, e.canvas->GetComponent<Canvas>()->scaleFactor()};
        walk.Visit(e.canvas, Color{1, 1, 1, 1});
    }
}

void BuildAdOverlay(const AdOverlay& overlay, const FontAtlas& font, int width, int height, DrawList& list) {
    if (!overlay.showing) return;
    auto& out = list.screen;
    const AdOverlayLayout l = AdOverlayLayout::ForScreen(static_cast<float>(width), static_cast<float>(height));
    AppendQuad(out, RectQuad(l.panel, Color{0.07f, 0.08f, 0.14f, 1}, FlatMode::Solid, 0));
    const float unit = static_cast<float>(std::min(width, height));
    const bool rewarded = overlay.kind == AdKind::Rewarded;
    AppendTextInRect(out, font, rewarded ? "Rewarded advert" : "Advert", unit * 0.07f, l.title, TextAlign::Center,
                     Color{1, 1, 1, 1});
    int seconds = static_cast<int>(std::ceil(std::max(0.0f, overlay.secondsLeft)));
    std::string count = seconds > 0 ? std::to_string(seconds) : (rewarded && overlay.rewardGranted ? "Reward granted" : "Done");
    AppendTextInRect(out, font, count, seconds > 0 ? unit * 0.16f : unit * 0.08f, l.countdown, TextAlign::Center,
                     Color{1, 0.85f, 0.3f, 1});
    std::string hint = overlay.canClose ? "Tap \xC3\x97 to close" : (rewarded ? "Closing now gives no reward" : "Please wait");
    AppendTextInRect(out, font, hint, unit * 0.045f, l.hint, TextAlign::Center, Color{0.8f, 0.82f, 0.9f, 1});
    // The close control appears only once it closes the advert: a control that is seen but does nothing
    // while the advert says "Please wait" reads as a broken button.
    if (!overlay.canClose) return;
    AppendQuad(out, RectQuad(l.closeControl, Color{1, 1, 1, 0.95f}, FlatMode::Ellipse, 0));
    AppendTextInRect(out, font, "\xC3\x97", l.closeControl.h * 0.75f, l.closeControl, TextAlign::Center,
                     Color{0.07f, 0.08f, 0.14f, 1}, false);
}

}  // namespace fi::render
