#pragma once
// What a hit test goes through, kept between pointer events: the outermost canvases in hierarchy
// order, each with the objects under it that have a rectangle and an image or a text, depth first.
// It is made again only after the scene's hierarchy or components changed; whether an object is on,
// a raycast target, where its rectangle stands and a canvas's sorting order are read at each test.
#include <cstdint>
#include <vector>

namespace fi {

class Canvas;
class GameObject;
class Image;
class Scene;
class Text;
class UIRect;

class UIHitOrder {
public:
    struct Target {
        GameObject* object;
        const UIRect* rect;
        const Image* image;  // the object's first image and text, as the hit test reads them
        const Text* text;
    };
    struct Layer {
        Canvas* canvas;
        std::vector<Target> targets;
    };
    // The layers whose canvas is on, in draw order: by sorting order, then hierarchy order. Kept
    // storage, valid until the next call.
    const std::vector<const Layer*>& DrawOrder(const Scene& scene);

private:
    const std::vector<Layer>& Layers(const Scene& scene);
    void Collect(const Scene& scene);
    std::vector<Layer> layers_;
    std::vector<const Layer*> drawOrder_;
    uint64_t version_ = 0;
    bool known_ = false;
};

}  // namespace fi
