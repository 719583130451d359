#include "game/goods/GoodsMark.h"

#include <cmath>

#include "game/goods/GoodsLook.h"
#include "platform/core/Log.h"
#include "platform/ui/UI.h"
#include "platform/store/PreferencesStore.h"
#include "game/SavedKeys.h"

FI_DEFINE_TYPE(GoodsMark)

void GoodsMark::Reflect(fi::TypeBuilder<GoodsMark>& t) { t.field("Kind", &GoodsMark::Kind); }

namespace {
bool SameColour(const fi::Color& a, const fi::Color& b) {
    constexpr float kSlack = 1.5f / 255.0f;
    return std::fabs(a.r - b.r) < kSlack && std::fabs(a.g - b.g) < kSlack && std::fabs(a.b - b.b) < kSlack;
}

// Only the parts in the kind's colour change: a crate's white hull stays as it is.
bool Recolour(fi::Color& c, const GoodsLook& look, const fi::Color& to) {
    if (!SameColour(c, look.usual) && !SameColour(c, look.strong)) return false;
    c = fi::Color{to.r, to.g, to.b, c.a};
    return true;
}

// Relative luminance of a colour as screens show it, for the contrast of text on it.
float Luminance(const fi::Color& c) {
    auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

// Black or white, whichever reads better on `backing`: no single ink reads on every goods colour of
// both palettes (white on the usual red is 4.4:1, black on the strong blue 1.5:1).
fi::Color InkOn(const fi::Color& backing) {
    const float l = Luminance(backing);
    const bool white = (1.0f + 0.05f) / (l + 0.05f) > (l + 0.05f) / 0.05f;
    return white ? fi::Color{1, 1, 1, 1} : fi::Color{0, 0, 0, 1};
}

bool IsInk(const fi::Color& c) { return SameColour(c, {1, 1, 1, 1}) || SameColour(c, {0, 0, 0, 1}); }

void PaintTree(fi::Transform* t, const GoodsLook& look, const fi::Color& to) {
    fi::GameObject* o = t->gameObject();
    if (auto* mesh = o->GetComponent<fi::MeshRenderer>()) Recolour(mesh->color, look, to);
    auto* image = o->GetComponent<fi::Image>();
    if (image && Recolour(image->color, look, to)) {
        // A text on a backing in the kind's colour (a panel's title), and the black or white symbols
        // beside it, take the ink that reads on the new colour.
        if (auto* text = o->GetComponent<fi::Text>()) {
            const fi::Color ink = InkOn(to);
            text->color = fi::Color{ink.r, ink.g, ink.b, text->color.a};
            for (fi::Transform* c : t->children())
                if (auto* symbol = c->gameObject()->GetComponent<fi::Image>(); symbol && IsInk(symbol->color))
                    symbol->color = fi::Color{ink.r, ink.g, ink.b, symbol->color.a};
        }
    }
    for (fi::Transform* c : t->children()) PaintTree(c, look, to);
}
}  // namespace

void GoodsMark::Start() { Paint(ColorBlindChosen()); }

void GoodsMark::Paint(bool colorBlind) {
    const GoodsLook* look = FindGoodsLook(Kind);
    if (!look) {
        fi::Log::Warning("GoodsMark on '" + gameObject()->name + "': unknown goods kind \"" + Kind + "\"");
        return;
    }
    PaintTree(transform(), *look, colorBlind ? look->strong : look->usual);
}

namespace {
void PaintMarks(fi::Transform* t, bool colorBlind) {
    if (auto* mark = t->gameObject()->GetComponent<GoodsMark>()) mark->Paint(colorBlind);
    for (fi::Transform* c : t->children()) PaintMarks(c, colorBlind);
}
}  // namespace

void GoodsMark::PaintAll(fi::Scene& scene, bool colorBlind) {
    scene.ForEachObject([&](fi::GameObject* o) {
        if (auto* mark = o->GetComponent<GoodsMark>()) mark->Paint(colorBlind);
    });
    // Templates too, so a carrier's cargo is cloned in the chosen colours.
    for (fi::GameObject* t : scene.templates()) PaintMarks(t->transform(), colorBlind);
}

bool GoodsMark::ColorBlindChosen() {
    fi::PreferencesStore& store = fi::PlayerPrefs();
    return store.HasKey(SavedKeys::ColorBlind.name) && store.GetInt(SavedKeys::ColorBlind.name) == 1;
}
