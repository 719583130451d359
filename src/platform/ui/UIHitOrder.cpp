/*
 * Builds and caches the list of UI objects that a pointer test walks. DrawOrder asks Layers for
 * the cache, Layers runs Collect when the scene's hierarchy version has moved on, and DrawOrder
 * then filters and sorts pointers into that cache. Whether a canvas is active and its sorting
 * order are read on each call, so changing them needs no new collection.
 */
#include "platform/ui/UIHitOrder.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/ui/UI.h"

namespace fi {

namespace {
void CollectTargets(GameObject* o, std::vector<UIHitOrder::Target>& out) {
    if (const auto* rect = o->GetComponent<UIRect>()) {
        const auto* image = o->GetComponent<Image>();
        const auto* text = o->GetComponent<Text>();
        // An object with a rectangle but nothing to draw is left out, yet its children are still
        // visited below.
        if (image || text) out.push_back({o, rect, image, text});
    }
    for (Transform* c : o->transform()->children()) CollectTargets(c->gameObject(), out);
}
}  // namespace

void UIHitOrder::Collect(const Scene& scene) {
    std::vector<Canvas*> outermost;
    for (Canvas* c : scene.canvases()) {
        GameObject* o = c->gameObject();
        // Comparing with the object's first Canvas gives an object one layer even if it carries
        // several.
        if (o->isTemplate() || o->GetComponent<Canvas>() != c || !UI::IsOutermostCanvas(o)) continue;
        outermost.push_back(c);
    }
    std::sort(outermost.begin(), outermost.end(), [&](const Canvas* a, const Canvas* b) {
        return scene.PrecedesInHierarchy(a->gameObject(), b->gameObject());
    });
    layers_.clear();
    for (Canvas* c : outermost) {
        Layer layer{c, {}};
        CollectTargets(c->gameObject(), layer.targets);
        layers_.push_back(std::move(layer));
    }
    version_ = scene.hierarchyVersion();
    known_ = true;
}

const std::vector<UIHitOrder::Layer>& UIHitOrder::Layers(const Scene& scene) {
    // version_ starts at 0, which could equal a scene's version, so known_ forces the first
    // collection.
    if (!known_ || version_ != scene.hierarchyVersion()) Collect(scene);
    return layers_;
}

const std::vector<const UIHitOrder::Layer*>& UIHitOrder::DrawOrder(const Scene& scene) {
    // Refilled on every call, because Collect replaces the layers these pointers refer to.
    drawOrder_.clear();
    for (const Layer& layer : Layers(scene))
        if (layer.canvas->gameObject()->activeInHierarchy()) drawOrder_.push_back(&layer);
    // A few canvases: an insertion sort by sorting order, which keeps hierarchy order among equals
    // and needs no storage of its own.
    for (size_t i = 1; i < drawOrder_.size(); ++i)
        for (size_t j = i; j > 0 && drawOrder_[j - 1]->canvas->sortingOrder > drawOrder_[j]->canvas->sortingOrder; --j)
            std::swap(drawOrder_[j - 1], drawOrder_[j]);
    return drawOrder_;
}

}  // namespace fi
