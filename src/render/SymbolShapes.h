#pragma once
// The flat symbols an Image's `sprite` can name besides rectangles and circles: "triangle",
// "diamond", "hexagon" and "square". Each kind of goods has one, so kinds are told apart on screen
// without their colour.
#include <span>
#include <string>

#include "platform/core/Math.h"

namespace fi::render {

/// The symbol's outline as a convex polygon inside the unit square centred on 0 (x right, y up),
/// counter-clockwise; empty when `sprite` names no symbol. The points are constants: the screen
/// reads them every frame.
std::span<const Vector2> SymbolOutline(const std::string& sprite);

}  // namespace fi::render
