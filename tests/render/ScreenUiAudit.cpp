/*
 * Flattens the active UI into a list in drawing order, drops what an opaque image drawn later
 * covers, and turns the remaining buttons and texts into screen boxes to check for faults.
 * DrawingOrder feeds Hidden, which looks only at later entries, so the order of that list decides
 * what counts as seen. The audit then tests each box against the safe area, each text against its
 * own rectangle, and pairs of boxes for overlap. MapTouchBlocked stands apart and asks about the
 * touch point of one map object.
 */
#include "ScreenUiAudit.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/host/SimTouchPoints.h"
#include "platform/scenefile/ScenePath.h"
#include "render/TextLayout.h"

namespace fi::testing {

namespace {

constexpr float kSlack = 0.5f;  // pixels of rounding allowed at every edge

struct Drawn {
    const GameObject* object;
    ScreenRect rect;
};

// An edge sticking out by up to half a pixel still counts as inside, so rounding causes no fault.
bool Contains(const ScreenRect& outer, const ScreenRect& inner) {
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack && inner.x + inner.w <= outer.x + outer.w + kSlack &&
           inner.y + inner.h <= outer.y + outer.h + kSlack;
}

// Width and height go negative when the boxes lie apart, and a shared edge gives 0. Boxes at x 0
// to 10 and 9.4 to 20 share 0.6 pixels, which counts if their heights also meet by more than the
// slack.
bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > kSlack && h > kSlack;
}

// Starts at the parent, so an object does not hold itself.
bool Holds(const GameObject* outer, const GameObject* inner) {
    for (const Transform* t = inner->transform()->parent(); t; t = t->parent())
        if (t->gameObject() == outer) return true;
    return false;
}

std::string Path(const GameObject* o) { return ScenePath::Of(o); }

// Every UI element shown, parents before children and canvases in sorting order: the order the
// renderer draws them in, so a later one covers an earlier one.
std::vector<Drawn> DrawingOrder(const Scene& scene) {
    std::vector<std::pair<int, const GameObject*>> canvases;
    scene.ForEachObject([&](GameObject* o) {
        if (!o->activeInHierarchy()) return;
        auto* c = o->GetComponent<Canvas>();
        const Transform* p = o->transform()->parent();
        // Only outermost canvases start a walk. A nested one is reached through its parent, and
        // listing it here too would enter its elements twice.
        if (c && !(p && UI::CanvasOf(p->gameObject()))) canvases.emplace_back(c->sortingOrder, o);
    });
    // Stable, so canvases with equal sortingOrder keep the order ForEachObject gave them.
    std::stable_sort(canvases.begin(), canvases.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Drawn> out;
    auto visit = [&](auto& self, const GameObject* o) -> void {
        if (!o->activeInHierarchy()) return;
        if (auto* r = o->GetComponent<UIRect>()) out.push_back({o, r->ScreenRectangle()});
        for (const Transform* c : o->transform()->children()) self(self, c->gameObject());
    };
    for (const auto& [order, canvas] : canvases) visit(visit, canvas);
    return out;
}

// Hidden: shrunk to nothing, or wholly under an opaque image drawn after it that does not belong to it.
bool Hidden(const std::vector<Drawn>& drawn, size_t i) {
    if (drawn[i].rect.w <= 0 || drawn[i].rect.h <= 0) return true;
    for (size_t j = i + 1; j < drawn.size(); ++j) {
        const auto* img = drawn[j].object->GetComponent<Image>();
        // An image inside the element, such as a button's icon, is part of it and cannot hide it.
        if (!img || img->color.a < 0.99f || Holds(drawn[i].object, drawn[j].object)) continue;
        // One image has to cover the whole element; two that cover half each leave it shown.
        if (Contains(drawn[j].rect, drawn[i].rect)) return true;
    }
    return false;
}

float CanvasScale(const GameObject* o) {
    const Canvas* root = nullptr;
    // Each canvas found higher up replaces the last, so the outermost one gives the scale.
    for (const Transform* t = o->transform(); t; t = t->parent())
        if (const Canvas* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return root ? root->scaleFactor() : 1.0f;
}

// A text as the renderer lays it out in its rectangle: wrapped to the width, centred vertically.
render::TextBlock Laid(const Text& text, const UIRect& rect, const render::FontAtlas& font) {
    const float size = text.fontSize * CanvasScale(text.gameObject()) * rect.ScreenScale().y;
    return render::LayoutText(font, text.text, size, rect.ScreenRectangle().w, render::TextAlignFromName(text.alignment));
}

ScreenRect InkedBox(const render::TextBlock& block, const ScreenRect& r) {
    // Starts inverted, so a text without glyphs ends with width 0 and overlaps nothing.
    float x0 = r.x + r.w, x1 = r.x;
    for (const render::PlacedGlyph& g : block.glyphs) {
        x0 = std::min(x0, r.x + g.x0);
        x1 = std::max(x1, r.x + g.x1);
    }
    // For a rectangle from y 100, 80 high, and a block of 40, top is 160 and the box spans 120 to
    // 160.
    const float top = r.y + r.h * 0.5f + block.height * 0.5f;
    return {x0, top - block.height, std::max(0.0f, x1 - x0), block.height};
}

}  // namespace

std::vector<ShownUiElement> ShownButtonsAndTexts(const Scene& scene, const render::FontAtlas& font) {
    const std::vector<Drawn> drawn = DrawingOrder(scene);
    std::vector<ShownUiElement> out;
    for (size_t i = 0; i < drawn.size(); ++i) {
        if (Hidden(drawn, i)) continue;
        const GameObject* o = drawn[i].object;
        if (o->GetComponent<Button>()) out.push_back({o, drawn[i].rect, false});
        // An object with both Button and Text gives two entries. Its UIRect exists because
        // DrawingOrder lists only objects that have one.
        if (auto* t = o->GetComponent<Text>(); t && !t->text.empty())
            out.push_back({o, InkedBox(Laid(*t, *o->GetComponent<UIRect>(), font), drawn[i].rect), true});
    }
    return out;
}

std::vector<std::string> AuditScreenUi(const Scene& scene, const render::FontAtlas& font) {
    std::vector<std::string> faults;
    const ScreenRect safe = UI::SafeArea(scene.input());
    const std::vector<ShownUiElement> shown = ShownButtonsAndTexts(scene, font);
    for (const ShownUiElement& e : shown) {
        // For a text the box is the inked block, so its rectangle's blank margin may reach past
        // the safe area.
        if (!Contains(safe, e.box)) faults.push_back(Path(e.object) + " leaves the safe area");
        if (!e.isText) continue;
        const auto* rect = e.object->GetComponent<UIRect>();
        const auto* text = e.object->GetComponent<Text>();
        const render::TextBlock block = Laid(*text, *rect, font);
        const ScreenRect r = rect->ScreenRectangle();
        float widest = 0;
        for (const render::PlacedGlyph& g : block.glyphs) widest = std::max(widest, g.x1);
        // Height catches too many lines, and widest catches a glyph that still passes the right
        // edge after wrapping.
        if (block.height > r.h + kSlack || widest > r.w + kSlack)
            faults.push_back(Path(e.object) + ": text cut (" + std::to_string(block.lines) + " lines need " +
                             std::to_string(static_cast<int>(std::ceil(block.height))) + " of " +
                             std::to_string(static_cast<int>(r.h)) + " pixels)");
    }
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const GameObject *a = shown[i].object, *b = shown[j].object;
            // A label on its button overlaps it by design, whether it is a child or sits on the
            // same object.
            if (a == b || Holds(a, b) || Holds(b, a)) continue;
            if (Overlap(shown[i].box, shown[j].box)) faults.push_back(Path(a) + " overlaps " + Path(b));
        }
    return faults;
}

std::string MapTouchBlocked(const Scene& scene, GameObject* target) {
    Vector2 p;
    std::string why;
    // p is read only after WorldTouch has succeeded, and the first obstacle found is the one
    // reported.
    if (!SimTouchPoints::WorldTouch(scene, target, p, why)) return why;
    if (!UI::SafeArea(scene.input()).Contains(p)) return Path(target) + " is outside the safe area";
    if (GameObject* ui = UI::HitTest(scene, p)) return Path(target) + " is under " + Path(ui);
    return "";
}

}  // namespace fi::testing
