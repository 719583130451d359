#include "render/WorldDrawBuilder.h"

#include <string>
#include <unordered_set>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/world/Render.h"
#include "platform/core/Scene.h"
#include "render/ContactShadows.h"
#include "render/LineRibbon.h"
#include "render/ParticleBurst.h"
#include "render/RoadRibbon.h"
#include "render/WorldLabelPlacement.h"

namespace fi::render {

namespace {

// The label group of the last mesh's parent: siblings (a city's houses, a factory's markers, trees)
// come one after another in the walk, so most meshes need not walk their ancestors.
struct GroupCache {
    const Transform* parent = nullptr;  // a root has no group, so the empty cache is right for roots
    const LabelGroupLook* group = nullptr;
    size_t hint = 0;
};

void AddMesh(const GameObject& obj, const MeshRenderer& mr, DrawList& list, GroupCache& groups) {
    Shape shape;
    if (!ShapeFromName(mr.shape, shape)) {
        // Content error: say it once per object, then draw a box so the object stays visible.
        static std::unordered_set<std::string> warned;
        if (warned.insert(obj.name + "\n" + mr.shape).second) {
            std::string known;  // the shapes the renderer draws, from its own list
            for (int i = 0; i < kShapeCount; ++i)
                known += std::string(i == 0 ? "" : i + 1 == kShapeCount ? " or " : ", ") + ShapeName(static_cast<Shape>(i));
            Log::Warning("object \"" + obj.name + "\", MeshRenderer.shape: unknown shape \"" + mr.shape + "\" (" + known +
                         "); drawn as a box");
        }
        shape = Shape::Box;
    }
    const Transform* tr = obj.transform();
    Mat4 model = Mat4::TRS(tr->position(), tr->rotation(), tr->lossyScale());
    if (const Transform* parent = obj.transform()->parent(); parent != groups.parent) {
        groups.parent = parent;
        groups.group = GroupOf(obj, list.labelGroups, groups.hint);
    }
    if (const LabelGroupLook* g = groups.group) {
        if (!g->shown) return;
        // Grown about the group's anchor and moved with it: p -> anchor + shift + (p - anchor) * scale.
        const float k = g->scale;
        model = Mat4::TRS(g->anchor * (1 - k) + g->shift, Quaternion::identity(), {k, k, k}) * model;
    }
    MeshInstance inst;
    std::copy(std::begin(model.m), std::end(model.m), inst.model);
    inst.color[0] = mr.color.r, inst.color[1] = mr.color.g, inst.color[2] = mr.color.b, inst.color[3] = mr.color.a;
    const bool opaque = mr.color.a >= 0.999f;
    auto& group = opaque ? list.opaqueMeshes : list.transparentMeshes;
    group[static_cast<size_t>(shape)].push_back(inst);
    FlatQuad shadow;
    if (opaque && mr.castShadows && !IsFlat(shape) &&
        ContactShadowOf(model, SunDirection(list.view), shadow))
        AppendQuad(list.worldShadows, shadow);
}

void AddRibbon(const LineRenderer& lr, const std::vector<Vector3>& points, DrawList& list) {
    if (lr.style == "road") AppendRoad(list.worldLines, points, lr.width, lr.color, list.view.forward);
    else AppendLineRibbon(list.worldLines, points, lr.width, lr.color, list.view.forward);
}

void AddLine(const GameObject& obj, const LineRenderer& lr, DrawList& list) {
    if (lr.positions.size() < 2) return;
    if (lr.useWorldSpace) {
        AddRibbon(lr, lr.positions, list);
        return;
    }
    // One scratch list for every local-space line, kept between frames.
    static thread_local std::vector<Vector3> world;
    world.clear();
    for (Vector3 p : lr.positions) world.push_back(obj.transform()->TransformPoint(p));
    AddRibbon(lr, world, list);
}

void AddParticles(const GameObject& obj, const ParticleSystem& ps, DrawList& list) {
    if (!ps.isPlaying()) return;
    const Vector3 origin = obj.transform()->position();
    const Particles particles =
        ps.style == "smoke" ? SmokeParticles(origin, ps.startSize, ps.color, ps.playTime(), ps.duration)
                            : BurstParticles(origin, ps.startSize, ps.color, ps.playTime(), ps.duration, ps.loop);
    for (const Particle& p : particles) {
        Vector3 r = list.view.right * (p.size * 0.5f), u = list.view.up * (p.size * 0.5f);
        FlatQuad q;
        q.corner[0] = p.position - r - u;
        q.corner[1] = p.position + r - u;
        q.corner[2] = p.position + r + u;
        q.corner[3] = p.position - r + u;
        q.color = p.color;
        q.mode = FlatMode::SoftDot;
        AppendQuad(list.worldOverlays, q);
    }
}

}  // namespace

void BuildWorldDrawList(const Scene& scene, DrawList& list) {
    GroupCache groups;
    scene.ForEachObject([&](GameObject* obj) {
        if (!obj->activeInHierarchy()) return;
        for (const auto& c : obj->components()) {
            const Component* comp = c.get();
            if (auto* mr = dynamic_cast<const MeshRenderer*>(comp)) {
                if (mr->enabled) AddMesh(*obj, *mr, list, groups);
            } else if (auto* lr = dynamic_cast<const LineRenderer*>(comp)) {
                if (lr->enabled) AddLine(*obj, *lr, list);
            } else if (auto* ps = dynamic_cast<const ParticleSystem*>(comp)) {
                AddParticles(*obj, *ps, list);
            }
        }
    });
}

}  // namespace fi::render
