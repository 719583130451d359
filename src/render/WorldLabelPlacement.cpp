#include "render/WorldLabelPlacement.h"

#include <algorithm>
#include <cmath>
#include <functional>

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
    Vector3 world;          // where its object stands
    float lineWorld = 0;    // its line height in world units
    int group = -1;         // index into the groups, or -1 for a label on its own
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

bool Inside(const ScreenRect& r, const CameraView& view) {
    return r.x >= 0 && r.y >= 0 && r.x + r.w <= static_cast<float>(view.width) && r.y + r.h <= static_cast<float>(view.height);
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

bool OverlapsAny(const ScreenRect& r, const std::vector<ScreenRect>& rects) {
    return std::any_of(rects.begin(), rects.end(), [&](const ScreenRect& o) { return Overlap(r, o); });
}

ScreenRect Moved(ScreenRect r, float dx, float dy) {
    r.x += dx;
    r.y += dy;
    return r;
}

// Where a label or group was placed last frame, found by its first label's object.
struct LastPlace {
    const GameObject* object = nullptr;
    Vector2 slide;
    bool shown = false;
    bool gaveWay = false;
};

const LastPlace* FindLast(const std::vector<LastPlace>& last, const GameObject* object) {
    auto it = std::lower_bound(last.begin(), last.end(), object,
                               [](const LastPlace& p, const GameObject* o) { return std::less<const GameObject*>()(p.object, o); });
    return it != last.end() && it->object == object ? &*it : nullptr;
}

float Sign(float v) { return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f; }

ScreenRect Grown(ScreenRect r, float by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

// How far a label or group may slide to get clear of what covers it, in lines.
constexpr float kMostSlideLines = 2.5f;
// The gap it keeps from what it slid off.
constexpr float kSlideGap = 4.0f;
// Nearer the screen UI than this counts as near it: just under the gap a slide leaves, so a label
// a slide put there is not near.
constexpr float kNearUiDistance = kSlideGap - 0.5f;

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
    std::vector<LabelGroupLook> groups;
    PlaceWorldLabelsInto(scene, font, view, screenUi, placed, groups);
    return placed;
}

const GameObject* LabelGroupObjectOf(const GameObject& obj) {
    for (const Transform* t = obj.transform()->parent(); t; t = t->parent())
        if (t->gameObject()->tag == kLabelGroupTag) return t->gameObject();
    return nullptr;
}

const LabelGroupLook* GroupOf(const GameObject& obj, const std::vector<LabelGroupLook>& groups, size_t& hint) {
    if (groups.empty()) return nullptr;
    const GameObject* g = LabelGroupObjectOf(obj);
    if (!g) return nullptr;
    for (size_t n = 0; n < groups.size(); ++n) {
        const size_t i = (hint + n) % groups.size();
        if (groups[i].object == g) {
            hint = i;
            return &groups[i];
        }
    }
    return nullptr;
}

void PlaceWorldLabelsInto(const Scene& scene, const FontAtlas& font, const CameraView& view,
                          const std::vector<ScreenRect>& screenUi, std::vector<WorldLabel>& placed,
                          std::vector<LabelGroupLook>& groups) {
    // Scratch kept between frames.
    static thread_local std::vector<Candidate> candidates;
    static thread_local std::vector<size_t> unit;  // the candidates placed as one: a label, or a group's
    static thread_local std::vector<float> groupPriority;
    static thread_local TextBlock block;
    static thread_local std::vector<LastPlace> last;
    // The last frame's places, before they are overwritten: a unit (a label, or a group by its first
    // label) remembers whether it was shown and how far it slid.
    last.clear();
    for (const WorldLabel& l : placed) last.push_back({l.object, l.slide, l.shown, l.gaveWay});
    std::sort(last.begin(), last.end(),
              [](const LastPlace& a, const LastPlace& b) { return std::less<const GameObject*>()(a.object, b.object); });
    candidates.clear();
    groups.clear();
    if (!font.loaded()) {
        placed.clear();
        return;
    }
    const float pixelsPerUnit = static_cast<float>(view.height) / (2.0f * view.halfHeight);
    const float minPixels = MinLabelPixels(view.width, view.height);
    // Every label in front of the camera, and the group it belongs to.
    struct Walk {
        const CameraView& view;
        std::vector<LabelGroupLook>& groups;
    } walk{view, groups};
    scene.ForEachObject([w = &walk](GameObject* obj) {
        if (!obj->activeInHierarchy()) return;
        const auto* tm = obj->GetComponent<TextMesh>();
        if (!tm || tm->text.empty() || tm->color.a <= 0) return;
        const Vector3 world = obj->transform()->position();
        const float depth = Vector3::Dot(world - w->view.position, w->view.forward);
        if (depth < w->view.nearClip || depth > w->view.farClip) return;
        // A line is characterSize * fontSize / 10 world units tall, times the object's scale.
        const float lineWorld = tm->characterSize * tm->fontSize * 0.1f * obj->transform()->lossyScale().y;
        if (lineWorld <= 0) return;
        Candidate c;
        c.object = obj;
        c.text = &tm->text;
        c.color = tm->color;
        c.world = world;
        c.lineWorld = lineWorld;
        if (const GameObject* g = LabelGroupObjectOf(*obj)) {
            // The walk goes depth first, so a group's labels come one after another.
            if (w->groups.empty() || w->groups.back().object != g) {
                LabelGroupLook look;
                look.object = g;
                look.anchor = world;
                w->groups.push_back(look);
            }
            LabelGroupLook* it = &w->groups.back();
            // The block grows about its lowest row on the screen, the one nearest the building the
            // labels float above, so it grows away from the building rather than over it.
            if (w->view.WorldToPixels(world).y < w->view.WorldToPixels(it->anchor).y) it->anchor = world;
            c.group = static_cast<int>(w->groups.size() - 1);
        }
        candidates.push_back(c);
    });
    // A group grows as much as its smallest label needs to reach the legible minimum.
    for (const Candidate& c : candidates)
        if (c.group >= 0) {
            LabelGroupLook& g = groups[static_cast<size_t>(c.group)];
            g.scale = std::max(g.scale, minPixels / (c.lineWorld * pixelsPerUnit));
        }
    size_t kept = 0;
    for (Candidate& c : candidates) {
        const float scale = c.group >= 0 ? groups[static_cast<size_t>(c.group)].scale : 1.0f;
        const Vector3 at = view.WorldToPixels(c.group >= 0 ? groups[static_cast<size_t>(c.group)].Place(c.world) : c.world);
        const float wanted = c.lineWorld * scale * pixelsPerUnit;
        c.pixelSize = std::max(wanted, minPixels);
        LayoutTextInto(font, *c.text, LayoutSizeFor(font, c.pixelSize), 0, TextAlign::Center, block);
        const float padX = 0.3f * c.pixelSize, padY = 0.06f * c.pixelSize;
        const float width = block.width + 2 * padX, height = block.height + 2 * padY;
        c.backing = {std::round(at.x - width * 0.5f), std::round(at.y - height * 0.5f), std::round(width), std::round(height)};
        if (!Visible(c.backing, view)) continue;
        c.priority = wanted;
        c.order = kept;
        candidates[kept++] = c;
    }
    candidates.resize(kept);
    // A group takes the place of its largest label, and its labels stay together in the order.
    groupPriority.assign(groups.size(), 0.0f);
    for (const Candidate& c : candidates)
        if (c.group >= 0) groupPriority[static_cast<size_t>(c.group)] = std::max(groupPriority[static_cast<size_t>(c.group)], c.priority);
    for (Candidate& c : candidates)
        if (c.group >= 0) c.priority = groupPriority[static_cast<size_t>(c.group)];
    // A label on its own (a building's name, a plot's sign) before any group: a city's rows, grown
    // to the legible size, make a tall block that would otherwise hide the name of the factory beside
    // the city; instead the name blocks the group as the screen UI does, and the group slides clear of
    // it or hides. Then larger text first; among equals, groups together, then the scene's order (a
    // stable sort would take a buffer from the heap, so the order breaks the ties).
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if ((a.group < 0) != (b.group < 0)) return a.group < 0;
        if (a.priority != b.priority) return a.priority > b.priority;
        if (a.group != b.group) return a.group < b.group;
        return a.order < b.order;
    });
    // The labels of the last frame are overwritten in place, so their texts keep their storage.
    if (placed.size() > candidates.size()) placed.resize(candidates.size());
    placed.reserve(candidates.size());
    for (size_t i = 0; i < candidates.size(); ++i) {
        WorldLabel& label = i < placed.size() ? placed[i] : placed.emplace_back();
        const Candidate& c = candidates[i];
        label.object = c.object;
        label.text = *c.text;
        label.color = c.color;
        label.pixelSize = c.pixelSize;
        label.backing = c.backing;
        label.shown = false;
        label.slide = {0, 0};
        label.gaveWay = false;
    }
    // Clear of the labels shown so far (those before `first`) and of the screen UI, moved by dy.
    auto clearOfLabels = [&](const ScreenRect& r, size_t first) {
        for (size_t k = 0; k < first; ++k)
            if (placed[k].shown && Overlap(r, placed[k].backing)) return false;
        return true;
    };
    for (size_t i = 0; i < candidates.size();) {
        // The unit: this label, or every label of its group.
        unit.clear();
        size_t next = i;
        do unit.push_back(next++);
        while (candidates[i].group >= 0 && next < candidates.size() && candidates[next].group == candidates[i].group);
        // Nearer the screen UI than a slide leaves it counts as near: it slides that little way if it
        // can, so a label panned under the UI moves on smoothly to where a slide holds it, rather than
        // hopping the gap.
        bool labelsClear = true, uiClear = true, nearUi = false;
        float lineHeight = 0;
        for (size_t k : unit) {
            labelsClear = labelsClear && clearOfLabels(placed[k].backing, i);
            // One pass over the UI: only what is near can cover, so the exact test waits for a near one.
            const ScreenRect nearBy = Grown(placed[k].backing, kNearUiDistance);
            for (const ScreenRect& ui : screenUi) {
                if (!Overlap(nearBy, ui)) continue;
                nearUi = true;
                uiClear = uiClear && !Overlap(placed[k].backing, ui);
            }
            lineHeight = std::max(lineHeight, placed[k].backing.h);
        }
        float dx = 0, dy = 0;
        bool shown = labelsClear && uiClear;
        const bool isGroup = candidates[i].group >= 0;
        const LastPlace* before = FindLast(last, placed[i].object);
        // Given way last frame and still covered: it stays hidden rather than come back on another side.
        bool gaveWay = !shown && before && before->gaveWay;
        if ((!shown && (labelsClear || isGroup) && !gaveWay) || (shown && nearUi)) {
            // Slide off what covers it (the screen UI; for a group also the labels shown before it,
            // while a label on its own that another covers is hidden): straight up or down, the
            // shorter way first, else straight left or right, never further than a few lines, and
            // only to a place clear of everything.
            const float most = kMostSlideLines * lineHeight;
            float below = 0, above = 0, left = 0, right = 0;
            auto pushOff = [&](const ScreenRect& r, const ScreenRect& o) {
                below = std::min(below, o.y - (r.y + r.h) - kSlideGap);
                above = std::max(above, o.y + o.h - r.y + kSlideGap);
                left = std::min(left, o.x - (r.x + r.w) - kSlideGap);
                right = std::max(right, o.x + o.w - r.x + kSlideGap);
            };
            for (size_t k : unit) {
                const ScreenRect& r = placed[k].backing;
                const ScreenRect nearBy = Grown(r, kNearUiDistance);
                for (const ScreenRect& ui : screenUi)
                    if (Overlap(nearBy, ui)) pushOff(r, ui);
                for (size_t j = 0; j < i; ++j)
                    if (placed[j].shown && Overlap(r, placed[j].backing)) pushOff(r, placed[j].backing);
            }
            const bool downFirst = -below < above, leftFirst = -left < right;
            const Vector2 tries[4] = {{0, downFirst ? below : above}, {0, downFirst ? above : below},
                                      {leftFirst ? left : right, 0}, {leftFirst ? right : left, 0}};
            // What slid last frame keeps to that side.
            const bool keepSide = before && before->shown && (before->slide.x != 0 || before->slide.y != 0);
            gaveWay = keepSide;  // unless that side is still in reach
            for (const Vector2& t : tries) {
                if ((t.x == 0 && t.y == 0) || std::fabs(t.x) > most || std::fabs(t.y) > most) continue;
                if (keepSide && (Sign(t.x) != Sign(before->slide.x) || Sign(t.y) != Sign(before->slide.y))) continue;
                // Clear but near: only the little way that keeps the gap, never round the UI.
                if (shown && (std::fabs(t.x) > kSlideGap || std::fabs(t.y) > kSlideGap)) continue;
                bool ok = true;
                for (size_t k : unit) {
                    const ScreenRect r = Moved(placed[k].backing, std::round(t.x), std::round(t.y));
                    ok = ok && Inside(r, view) && !OverlapsAny(r, screenUi) && clearOfLabels(r, i);
                }
                if (ok) {
                    dx = std::round(t.x);
                    dy = std::round(t.y);
                    shown = true;
                    gaveWay = false;
                    break;
                }
            }
        }
        for (size_t k : unit) {
            placed[k].backing.x += dx;
            placed[k].backing.y += dy;
            placed[k].shown = shown;
            placed[k].slide = {dx, dy};
            placed[k].gaveWay = gaveWay && !shown;
        }
        if (candidates[i].group >= 0) {
            LabelGroupLook& g = groups[static_cast<size_t>(candidates[i].group)];
            g.shown = shown;
            g.shift = view.right * (dx / pixelsPerUnit) + view.up * (dy / pixelsPerUnit);
        }
        i = next;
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
