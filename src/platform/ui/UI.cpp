/*
 * Works out where UI elements stand on the screen, how large they are drawn and which one lies
 * under a point. Nothing is cached here: each query walks up the parents and reads the current
 * screen size, insets and anchors. Layout() gives the rectangle from the anchors alone, calling
 * itself through AnchorFrame() for the parent; ScreenRectangle() then applies the local scales and
 * the safe-area fitting on top. Hit testing uses that final rectangle, so an element is hit where
 * it stands after scaling.
 */
#include "platform/ui/UI.h"

#include <algorithm>
#include <cmath>

#include "platform/core/CallOperation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace fi {

FI_DEFINE_TYPE(Canvas)
void Canvas::Reflect(TypeBuilder<Canvas>& t) {
    t.field("referenceResolution", &Canvas::referenceResolution)
        .field("screenMatchMode", &Canvas::screenMatchMode)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("sortingOrder", &Canvas::sortingOrder);
}
FI_DEFINE_TYPE(UIRect)
void UIRect::Reflect(TypeBuilder<UIRect>& t) {
    t.field("anchorMin", &UIRect::anchorMin)
        .field("anchorMax", &UIRect::anchorMax)
        .field("pivot", &UIRect::pivot)
        .field("anchoredPosition", &UIRect::anchoredPosition)
        .field("sizeDelta", &UIRect::sizeDelta)
        .field("ignoreSafeArea", &UIRect::ignoreSafeArea)
        .field("fitSafeArea", &UIRect::fitSafeArea)
        .field("fitMargin", &UIRect::fitMargin);
}
FI_DEFINE_TYPE(LandscapeLayout)
void LandscapeLayout::Reflect(TypeBuilder<LandscapeLayout>& t) {
    t.field("anchorMin", &LandscapeLayout::anchorMin)
        .field("anchorMax", &LandscapeLayout::anchorMax)
        .field("pivot", &LandscapeLayout::pivot)
        .field("anchoredPosition", &LandscapeLayout::anchoredPosition)
        .field("sizeDelta", &LandscapeLayout::sizeDelta);
}
FI_DEFINE_TYPE(Image)
void Image::Reflect(TypeBuilder<Image>& t) {
    t.field("color", &Image::color).field("sprite", &Image::sprite).field("raycastTarget", &Image::raycastTarget);
}
FI_DEFINE_TYPE(Text)
void Text::Reflect(TypeBuilder<Text>& t) {
    t.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .field("alignment", &Text::alignment)
        .field("raycastTarget", &Text::raycastTarget);
}
FI_DEFINE_TYPE(Button)
void Button::Reflect(TypeBuilder<Button>& t) {
    t.field("interactable", &Button::interactable).calls("onClick", &Button::onClick).op("Click", &Button::Click);
}
FI_DEFINE_TYPE(InputSurface)
void InputSurface::Reflect(TypeBuilder<InputSurface>&) {}

// Does not look at interactable or at whether the object is active; the pointer router checks both
// before it calls this.
void Button::Click() {
    // Copy: a click may change the scene, and with it this button.
    std::vector<CallBinding> calls = onClick;
    for (const CallBinding& cb : calls) CallOperation(cb.target, cb.cls, cb.op, cb.arg);
}

float Canvas::scaleFactor() const {
    const Input& in = scene()->input();
    // A reference side of zero or less has no usable ratio, so the content keeps its size.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    const float sw = static_cast<float>(in.screenWidth), sh = static_cast<float>(in.screenHeight);
    if (screenMatchMode == "shorterSide")
        return std::min(sw, sh) / std::min(referenceResolution.x, referenceResolution.y);
    // Mixing logarithms makes doubling one side and halving the other cancel out at 0.5. With a
    // reference of 1080 x 2340 and a screen of 2160 x 2340, lw is 1 and lh is 0, so a match of 0.5
    // gives 2^0.5, about 1.41.
    float lw = std::log2(sw / referenceResolution.x);
    float lh = std::log2(sh / referenceResolution.y);
    return std::exp2(lw + (lh - lw) * matchWidthOrHeight);
}

Canvas* UI::CanvasOf(const GameObject* obj) {
    return obj ? obj->GetComponentInParent<Canvas>() : nullptr;
}

ScreenRect UI::SafeArea(const Input& in) {
    const float w = static_cast<float>(in.screenWidth), h = static_cast<float>(in.screenHeight);
    const Input::Insets& s = in.safeInsets;
    // Insets that meet or cross leave an empty area rather than a rectangle turned inside out.
    const float left = std::clamp(s.left, 0.0f, w), bottom = std::clamp(s.bottom, 0.0f, h);
    // The lower bounds are the left and bottom just found, which lie within the screen, so clamp()
    // gets a valid range. On 1080 x 2340 with insets of 100 at the top and 60 at the bottom, the
    // area starts at y 60 and is 2180 high.
    const float right = std::clamp(w - s.right, left, w), top = std::clamp(h - s.top, bottom, h);
    return {left, bottom, right - left, top - bottom};
}

namespace {
// The outermost canvas above (or on) an object: it covers the screen and sets the scale.
const Canvas* RootCanvasOf(const GameObject* obj) {
    // The walk goes on to the top instead of stopping at the first canvas, so the last one found
    // is the outermost.
    const Canvas* root = nullptr;
    for (const Transform* t = obj->transform(); t; t = t->parent())
        if (const Canvas* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

bool IsRootCanvas(const UIRect* e) {
    const Canvas* canvas = RootCanvasOf(e->gameObject());
    return canvas && canvas->gameObject() == e->gameObject();
}

// The element's landscape placement while the screen is wider than high, else nullptr.
const LandscapeLayout* Landscape(const UIRect* e) {
    // A square screen counts as upright, and an object without a LandscapeLayout keeps its
    // UIRect's values when turned.
    const Input& in = e->scene()->input();
    return in.screenWidth > in.screenHeight ? e->gameObject()->GetComponent<LandscapeLayout>() : nullptr;
}

ScreenRect Intersect(const ScreenRect& a, const ScreenRect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    // Rectangles that do not meet give a width or height of 0, not a negative one.
    const float x1 = std::max(x0, std::min(a.x + a.w, b.x + b.w)), y1 = std::max(y0, std::min(a.y + a.h, b.y + b.h));
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

// The flag travels down the parents so that the safe area is cut out once per branch. A backdrop
// with ignoreSafeArea reports false, so its child is cut to the safe area; that child reports
// true, and its own children take its rectangle as it is. Inside a parent that is already in the
// safe area, ignoreSafeArea has no effect.
ScreenRect UIRect::AnchorFrame(bool& insideSafeArea) const {
    const Input& in = scene()->input();
    const ScreenRect screen{0, 0, static_cast<float>(in.screenWidth), static_cast<float>(in.screenHeight)};
    bool parentSafe = false;
    ScreenRect frame = screen;
    if (const UIRect* pr = ParentRect(); pr && !IsRootCanvas(pr)) frame = pr->Layout(parentSafe);
    insideSafeArea = parentSafe || !ignoreSafeArea;
    if (!parentSafe && !ignoreSafeArea) frame = Intersect(frame, UI::SafeArea(in));
    return frame;
}

ScreenRect UIRect::Layout(bool& insideSafeArea) const {
    const GameObject* obj = gameObject();
    const Input& in = scene()->input();
    // The root canvas is the whole screen, whatever its own rect says.
    if (IsRootCanvas(this)) {
        // False makes the elements straight under the canvas cut their frame to the safe area
        // themselves.
        insideSafeArea = false;
        return {0, 0, static_cast<float>(in.screenWidth), static_cast<float>(in.screenHeight)};
    }
    const ScreenRect parentRect = AnchorFrame(insideSafeArea);
    Vector2 anchorMin = this->anchorMin, anchorMax = this->anchorMax, pivot = this->pivot;
    Vector2 anchoredPosition = this->anchoredPosition, sizeDelta = this->sizeDelta;
    // The landscape values replace all five together; none is mixed with the upright ones.
    if (const LandscapeLayout* turned = Landscape(this)) {
        anchorMin = turned->anchorMin;
        anchorMax = turned->anchorMax;
        pivot = turned->pivot;
        anchoredPosition = turned->anchoredPosition;
        sizeDelta = turned->sizeDelta;
    }
    // The outermost canvas sets the scale, so a nested canvas does not scale its content a second
    // time.
    const Canvas* canvas = RootCanvasOf(obj);
    float scale = canvas ? canvas->scaleFactor() : 1.0f;
    float x0 = parentRect.x + anchorMin.x * parentRect.w, x1 = parentRect.x + anchorMax.x * parentRect.w;
    float y0 = parentRect.y + anchorMin.y * parentRect.h, y1 = parentRect.y + anchorMax.y * parentRect.h;
    // sizeDelta adds to the span between the anchors. In a frame 1080 wide at scale 1, anchors 0
    // and 1 with a sizeDelta of -40 give a width of 1040; both anchors at 0.5 with 100 give a
    // width of 100, and a pivot of 0.5 then puts the left edge at 540 - 50 = 490.
    float w = (x1 - x0) + sizeDelta.x * scale;
    float h = (y1 - y0) + sizeDelta.y * scale;
    // The transform's local x and y move the rectangle too (in reference pixels), so game code that
    // moves a label to a preset child's local position moves it on screen.
    const Vector3 local = obj->transform()->localPosition();
    float px = x0 + (x1 - x0) * pivot.x + (anchoredPosition.x + local.x) * scale;
    float py = y0 + (y1 - y0) * pivot.y + (anchoredPosition.y + local.y) * scale;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

ScreenRect UIRect::LayoutRectangle() const {
    bool insideSafeArea = false;
    return Layout(insideSafeArea);
}

// Plain objects in between are skipped. A canvas ends the search even when it has no UIRect; the
// result is then nullptr and the element is anchored in the whole screen.
const UIRect* UIRect::ParentRect() const {
    const Transform* p = gameObject()->transform()->parent();
    while (p && !p->gameObject()->GetComponent<UIRect>() && !p->gameObject()->GetComponent<Canvas>()) p = p->parent();
    return p ? p->gameObject()->GetComponent<UIRect>() : nullptr;
}

// Measures the element's own layout with its own local scale only; the scales of its parents do
// not enter the fitting.
Vector2 UIRect::OwnScale() const {
    const Vector3 s = gameObject()->transform()->localScale();
    Vector2 scale{s.x, s.y};
    if (!fitSafeArea) return scale;
    const ScreenRect l = LayoutRectangle();
    const ScreenRect safe = UI::SafeArea(scene()->input());
    const Canvas* canvas = RootCanvasOf(gameObject());
    const float unit = canvas ? canvas->scaleFactor() : 1.0f;
    // The margin is in reference pixels and the safe area in screen pixels, hence the unit.
    const float room_w = safe.w - 2 * fitMargin.x * unit, room_h = safe.h - 2 * fitMargin.y * unit;
    const float w = l.w * std::abs(scale.x), h = l.h * std::abs(scale.y);
    float fit = 1;
    // The smaller factor goes to both axes, which keeps the proportions. A layout 1000 wide in a
    // safe area of 1080 with a margin of 90 has 900 of room and shrinks to 0.9. Margins larger
    // than the area leave no room and shrink it to 0.
    if (w > 0 && w > room_w) fit = std::min(fit, std::max(room_w, 0.0f) / w);
    if (h > 0 && h > room_h) fit = std::min(fit, std::max(room_h, 0.0f) / h);
    return {scale.x * fit, scale.y * fit};
}

ScreenRect UIRect::ScreenRectangle() const {
    ScreenRect r = LayoutRectangle();
    // Each element's local scale (and fitting) shrinks or grows it and everything inside it about
    // its own pivot, innermost first (a badge shrunk to 0 disappears with its text).
    for (const UIRect* e = this; e; e = e->ParentRect()) {
        // The root canvas always fills the screen, so its local scale is left out here and in
        // ScreenScale().
        if (IsRootCanvas(e)) break;
        const Vector2 s = e->OwnScale();
        if (s.x == 1.0f && s.y == 1.0f) continue;
        // The pivot comes from the unscaled layout, because the scales of the outer elements are
        // applied to the whole result in later rounds.
        const ScreenRect l = e->LayoutRectangle();
        const Vector2 pivot = e->CurrentPivot();
        const float pvx = l.x + l.w * pivot.x, pvy = l.y + l.h * pivot.y;
        // Distances from the pivot shrink with the size: with the pivot at 500, a rectangle at 400
        // and 200 wide scaled by 0.5 moves to 450 and is 100 wide.
        r = {pvx + (r.x - pvx) * s.x, pvy + (r.y - pvy) * s.y, r.w * s.x, r.h * s.y};
    }
    return r;
}

// Has to match the pivot Layout() places the element by, or scaling would shift it on the screen.
Vector2 UIRect::CurrentPivot() const {
    const LandscapeLayout* turned = Landscape(this);
    return turned ? turned->pivot : pivot;
}

// Takes the same walk as ScreenRectangle(), so text sized by this result keeps pace with its
// rectangle.
Vector2 UIRect::ScreenScale() const {
    Vector2 total{1, 1};
    for (const UIRect* e = this; e; e = e->ParentRect()) {
        if (IsRootCanvas(e)) break;
        const Vector2 s = e->OwnScale();
        total = {total.x * s.x, total.y * s.y};
    }
    return total;
}

bool UI::IsOutermostCanvas(const GameObject* obj) {
    if (!obj->GetComponent<Canvas>()) return false;
    const Transform* parent = obj->transform()->parent();
    // The search starts at the parent so that the object's own canvas does not count.
    return !parent || !CanvasOf(parent->gameObject());
}

GameObject* UI::HitTest(const Scene& scene, Vector2 point) {
    // The outermost active canvases in draw order; in each, the last target under the point is on top.
    GameObject* top = nullptr;
    // No early exit: a later hit replaces an earlier one, and so the topmost remains.
    for (const UIHitOrder::Layer* layer : scene.uiHitOrder().DrawOrder(scene))
        for (const UIHitOrder::Target& t : layer->targets) {
            if (!t.object->activeInHierarchy()) continue;
            const bool raycastTarget = (t.image && t.image->raycastTarget) || (t.text && t.text->raycastTarget);
            // The flag is tested first because the rectangle costs a walk through all the UI
            // parents.
            if (raycastTarget && t.rect->ScreenRectangle().Contains(point)) top = t.object;
        }
    return top;
}

}  // namespace fi
