#pragma once
// The faceted shapes of the map's low-poly look, flat shaded (every face its own normal), each
// fitting the unit cube centred on its object like the plain shapes:
//   roof      a gable roof: the ridge runs along z at the top, the eaves along the bottom edges
//   hexprism  a six-sided prism of diameter 1 and height 1 along y (chimneys, silos, trunks, wheels)
//   octprism  the same with eight sides (tanks, towers, island pieces)
//   pine      a seven-sided cone, tip at +0.5 (fir trees)
//   crown     a twenty-faced ball (round tree crowns, bushes)
//   rock      a lumpy twenty-faced ball, flattened a little (rocks)
//   water     a plane 1x1 in x and z cut into a grid, so the sea's waves can bend it
//   octplate  the octprism's top alone, a flat eight-sided plate at y 0 facing +y (ground pieces that
//             overlap: a wall under a neighbour's top would show through it along the edges where a
//             multisampled frame takes a pixel's depth from the wall's plane beyond the wall's edge)
#include "render/ShapeMesh.h"

namespace fi::render {

ShapeMesh RoofMesh();
ShapeMesh PrismMesh(int sides);
ShapeMesh PlateMesh(int sides);
ShapeMesh PineMesh();
ShapeMesh CrownMesh(bool lumpy);
ShapeMesh WaterGridMesh(int cells);

}  // namespace fi::render
