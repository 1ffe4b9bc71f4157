#pragma once

// The GL of the target: OpenGL 3.3 core through libepoxy on the desktop, WebGL2 (OpenGL ES 3.0) in a browser.
// Only the OpenGL backend and the window include this.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
