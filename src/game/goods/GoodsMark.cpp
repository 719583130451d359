#include "game/goods/GoodsMark.h"

#include <cmath>

#include "game/goods/GoodsLook.h"
#include "platform/core/Log.h"
#include "platform/store/PreferencesStore.h"
#include "game/SavedKeys.h"

FI_DEFINE_TYPE(GoodsMark)

void GoodsMark::Reflect(fi::TypeBuilder<GoodsMark>& t) { t.field("Kind", &GoodsMark::Kind); }

namespace {
bool SameColour(const fi::Color& a, const fi::Color& b) {
    constexpr float kSlack = 1.5f / 255.0f;
    return std::fabs(a.r - b.r) < kSlack && std::fabs(a.g - b.g) < kSlack && std::fabs(a.b - b.b) < kSlack;
}

// Only the parts in the kind's colour change: a crate's white hull or a title's text stay as they are.
void Recolour(fi::Color& c, const GoodsLook& look, const fi::Color& to) {
    if (SameColour(c, look.usual) || SameColour(c, look.strong)) c = fi::Color{to.r, to.g, to.b, c.a};
}

void PaintTree(fi::Transform* t, const GoodsLook& look, const fi::Color& to) {
    fi::GameObject* o = t->gameObject();
    if (auto* mesh = o->GetComponent<fi::MeshRenderer>()) Recolour(mesh->color, look, to);
    if (auto* image = o->GetComponent<fi::Image>()) Recolour(image->color, look, to);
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
