#pragma once
// Soft contact shadows: a dark, soft-edged ellipse on the ground under every solid shape that stands
// near it (buildings, trees, carriers), a little wider than its footprint and pushed away from the
// sun by a share of its height. One flat quad per shape, all drawn in one call.
#include "platform/core/Math.h"
#include "render/CameraView.h"
#include "render/FlatVertex.h"
#include "render/Mat4.h"

namespace fi::render {

// The direction toward the sun the meshes are lit by: from above, a little from the camera's side.
Vector3 SunDirection(const CameraView& view);

// The shadow of the unit shape under `model`, or false for a shape that casts none: one lying flat
// (thinner than kMinHeight), floating high (its bottom above kHighestBottom) or below the ground.
bool ContactShadowOf(const Mat4& model, Vector3 sun, FlatQuad& shadow);

constexpr float kShadowMinHeight = 0.8f;
constexpr float kShadowHighestBottom = 6.0f;
constexpr float kShadowAlpha = 0.4f;

}  // namespace fi::render
