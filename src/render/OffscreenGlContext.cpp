/*
 * Opens an EGL display, creates an OpenGL ES 3 context on it and makes that context current with a
 * tiny pbuffer. Create works through display, configuration, context and surface in that order,
 * storing each handle as soon as it exists so that the destructor can release whatever a failed
 * attempt reached. The message carries the reason on failure and the driver's description on
 * success. In a browser build Create just reports that no such context is available.
 */
#include "render/OffscreenGlContext.h"

#include <cstdio>

#include "render/Gl.h"

#if defined(__EMSCRIPTEN__)
// A browser has no offscreen EGL: the page's canvas is the only context.
namespace fi::render {
OffscreenGlContext::~OffscreenGlContext() = default;
OffscreenGlContext::Outcome OffscreenGlContext::Create(std::string& message) {
    message = "no offscreen context in a browser";
    return Outcome::NoGlInEnvironment;
}
std::string OffscreenGlContext::Description() const { return ""; }
}  // namespace fi::render
#else

#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace fi::render {

namespace {

// Formats an EGL code the way its headers write it: 12289 becomes 0x3001.
std::string Hex(EGLint v) {
    char buf[16];
    snprintf(buf, sizeof buf, "0x%04X", static_cast<unsigned>(v));
    return buf;
}

}  // namespace

OffscreenGlContext::~OffscreenGlContext() {
    if (!display_) return;
    auto d = static_cast<EGLDisplay>(display_);
    // Detached first, because EGL puts off destroying a context or surface while it is current.
    eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_) eglDestroySurface(d, static_cast<EGLSurface>(surface_));
    if (context_) eglDestroyContext(d, static_cast<EGLContext>(context_));
    eglTerminate(d);
}

OffscreenGlContext::Outcome OffscreenGlContext::Create(std::string& message) {
    EGLDisplay d = EGL_NO_DISPLAY;
    std::string tried;
    // An extension function, so it is looked up at run time; a null result goes straight to the
    // default display.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay) {
        d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (d != EGL_NO_DISPLAY && !eglInitialize(d, nullptr, nullptr)) {
            tried += "surfaceless display: eglInitialize failed (" + Hex(eglGetError()) + "); ";
            // Resetting the handle is what sends control on to the default display below.
            d = EGL_NO_DISPLAY;
        }
    }
    if (d == EGL_NO_DISPLAY) {
        d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        if (d != EGL_NO_DISPLAY && !eglInitialize(d, nullptr, nullptr)) {
            tried += "default display: eglInitialize failed (" + Hex(eglGetError()) + ")";
            d = EGL_NO_DISPLAY;
        }
    }
    if (d == EGL_NO_DISPLAY) {
        message = "no EGL display could be initialised: " + tried;
        return Outcome::NoGlInEnvironment;
    }
    // From here on every failure returns with the display stored, and the destructor terminates
    // it.
    display_ = d;

    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT,
                                       EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                       EGL_DEPTH_SIZE, 24, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // The call can succeed with no match, hence the check on count. The colour and depth sizes are
    // minimums.
    if (!eglChooseConfig(d, configAttributes, &config, 1, &count) || count < 1) {
        message = "EGL offers no RGBA8 pbuffer configuration with OpenGL ES 3 (" + Hex(eglGetError()) + ")";
        return Outcome::Failed;
    }
    // eglCreateContext makes a context for the currently bound API, so this has to come first.
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext ctx = eglCreateContext(d, config, EGL_NO_CONTEXT, contextAttributes);
    if (ctx == EGL_NO_CONTEXT) {
        message = "eglCreateContext for OpenGL ES 3.0 failed (" + Hex(eglGetError()) + ")";
        return Outcome::Failed;
    }
    context_ = ctx;
    // The surface only serves to make the context current; its size does not limit framebuffers
    // drawn on it.
    const EGLint pbufferAttributes[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
    EGLSurface s = eglCreatePbufferSurface(d, config, pbufferAttributes);
    if (s == EGL_NO_SURFACE) {
        message = "eglCreatePbufferSurface failed (" + Hex(eglGetError()) + ")";
        return Outcome::Failed;
    }
    surface_ = s;
    if (!eglMakeCurrent(d, s, s, ctx)) {
        message = "eglMakeCurrent failed (" + Hex(eglGetError()) + ")";
        return Outcome::Failed;
    }
    // glGetString needs a current context, so the description is read only now.
    message = Description();
    return Outcome::Ready;
}

std::string OffscreenGlContext::Description() const {
    auto text = [](GLenum name) {
        // A null string, as without a current context, shows as "?".
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return text(GL_VERSION) + " / " + text(GL_RENDERER);
}

}  // namespace fi::render

#endif
