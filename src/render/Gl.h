#pragma once
// The one GL header of the renderer: OpenGL ES 3.0, which is also what WebGL2 offers.
#include <GLES3/gl3.h>
