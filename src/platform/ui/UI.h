#pragma once
// The screen UI model: canvases, anchored rectangles, images, text labels and buttons, and the
// marker for the map's input surface. Data and hit testing only; front ends draw it.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace fi {

class Scene;
class GameObject;
class Input;

struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;  // pixels, origin bottom left
    // An empty rectangle (an element shrunk to nothing) contains no point.
    bool Contains(Vector2 p) const {
        return w > 0 && h > 0 && p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h;
    }
};

// The root of a screen UI. It covers the whole screen and scales its content from a reference
// resolution, so a layout made for one screen grows and shrinks as a whole on every other:
//   screenMatchMode "matchWidthOrHeight": match the width (matchWidthOrHeight 0), the height (1),
//                   or in between on a logarithmic scale;
//   screenMatchMode "shorterSide": the screen's shorter side against the reference's shorter side,
//                   so a layout made for a phone held upright keeps its size when it is turned.
class Canvas : public Component {
    FI_TYPE(Canvas)
public:
    Vector2 referenceResolution{1080, 2340};
    std::string screenMatchMode = "matchWidthOrHeight";
    float matchWidthOrHeight = 0.5f;
    int32_t sortingOrder = 0;
    float scaleFactor() const;
};

// A rectangle anchored inside its parent rectangle (or the canvas), in reference pixels. Its
// object's local x and y add to anchoredPosition.
//
// An element straight under the canvas is anchored in the screen's safe area, not the whole
// screen, so a corner or an edge it is anchored to never lies under a notch or a home bar. A
// full-screen backdrop sets ignoreSafeArea and fills the whole screen; its own children are
// anchored in the safe area again. A dialog sets fitSafeArea: where it is larger than the safe
// area (less fitMargin on each side, reference pixels), it shrinks about its pivot, with all it
// holds, until it fits.
class UIRect : public Component {
    FI_TYPE(UIRect)
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};
    bool ignoreSafeArea = false;
    bool fitSafeArea = false;
    Vector2 fitMargin;
    // Where the element stands on screen, its own and its UI parents' local scale applied.
    ScreenRect ScreenRectangle() const;
    // Where it stands before any local scale: the layout the anchors give.
    ScreenRect LayoutRectangle() const;
    // The product of its own and its UI parents' local scale and fitting (text sizes follow it).
    Vector2 ScreenScale() const;
    // The pivot in use on this screen (a LandscapeLayout's on a screen wider than high).
    Vector2 CurrentPivot() const;

private:
    const UIRect* ParentRect() const;
    // The rectangle this element's anchors are taken in, and whether it already lies in the safe area.
    ScreenRect AnchorFrame(bool& insideSafeArea) const;
    ScreenRect Layout(bool& insideSafeArea) const;
    // Its local scale times the shrinking that fits it in the safe area.
    Vector2 OwnScale() const;
};

// Where a UIRect stands instead while the screen is wider than high: a phone turned, a tablet on
// its side, a desktop window. Same fields and meaning as the UIRect's; its object's UIRect reads it.
class LandscapeLayout : public Component {
    FI_TYPE(LandscapeLayout)
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};
};

class Image : public Component {
    FI_TYPE(Image)
public:
    Color color;
    std::string sprite;  // "" a plain rectangle; "round" rounded corners; "circle"
    bool raycastTarget = true;
};

class Text : public Component {
    FI_TYPE(Text)
public:
    std::string text;
    float fontSize = 40;
    Color color{0.1f, 0.1f, 0.1f, 1};
    std::string alignment = "center";  // "left", "center" or "right"
    bool raycastTarget = false;
};

class Button : public Component {
    FI_TYPE(Button)
public:
    bool interactable = true;
    std::vector<CallBinding> onClick;
    // Runs the click bindings, as a press released over the button does.
    void Click();
};

// Marks the object whose behaviours receive the pointer events that no UI element takes.
class InputSurface : public Component {
    FI_TYPE(InputSurface)
};

namespace UI {
// The part of the screen that the safe insets leave, in pixels (origin bottom left).
ScreenRect SafeArea(const Input& input);
// The topmost UI element with a raycast target under a screen point, or nullptr.
GameObject* HitTest(const Scene& scene, Vector2 point);
// The canvas an object belongs to, or nullptr when it is not screen UI.
Canvas* CanvasOf(const GameObject* obj);
// True for a canvas that stands under no other canvas: the screen UI is drawn and hit-tested from these.
bool IsOutermostCanvas(const GameObject* obj);
}  // namespace UI

}  // namespace fi
