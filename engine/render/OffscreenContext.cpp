/*
 * Builds a GL ES 2 context that draws into a pbuffer on Mesa's surfaceless EGL platform, so that
 * no window system is needed. `create` goes from display to configuration, surface and context,
 * and hands back an object whose context is already current on the calling thread. That object
 * owns the surface and the context, and its destructor also clears up after a `create` that stops
 * halfway.
 */
#include "engine/render/OffscreenContext.h"

#include <cstring>

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "engine/base/Log.h"
#include "engine/render/GlTexture.h"

namespace engine {

namespace {

// The extensions are asked of no display, which EGL answers with null where it has no client
// extensions. The name is looked for before the function is fetched, since eglGetProcAddress may
// return a pointer even for a function that is not supported.
EGLDisplay surfacelessDisplay() {
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!extensions || !std::strstr(extensions, "EGL_MESA_platform_surfaceless")) return EGL_NO_DISPLAY;
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return EGL_NO_DISPLAY;
    return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::create(int width, int height) {
    std::unique_ptr<OffscreenContext> context(new OffscreenContext());
    context->width_ = width;
    context->height_ = height;
    EGLDisplay display = surfacelessDisplay();
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        logMessage("no surfaceless EGL display");
        return nullptr;
    }
    // Set only once the display is initialised: the destructor does nothing while this is null,
    // and from here on it takes down whatever an early return leaves behind.
    context->display_ = display;
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES2_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // Finding no match is still a success for EGL, with a count of 0, so both are checked.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1) {
        logMessage("no EGL configuration for a GL ES 2 pbuffer");
        return nullptr;
    }
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    context->surface_ = eglCreatePbufferSurface(display, config, surfaceAttributes);
    // eglCreateContext makes a context for the API bound to the thread, so this comes first.
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    context->context_ = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context->surface_ == EGL_NO_SURFACE || context->context_ == EGL_NO_CONTEXT || !context->makeCurrent()) {
        logMessage("could not make an offscreen GL context");
        return nullptr;
    }
    return context;
}

OffscreenContext::~OffscreenContext() {
    if (!display_) return;
    // Released first, because EGL puts off destroying a context or surface while it is current.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
    if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
    // The display stays initialised for the process: terminating unloads the driver, whose leaks then go unnamed.

    markGlContextLost();  // textures that outlive this context must not delete names of it
}

bool OffscreenContext::makeCurrent() {
    return eglMakeCurrent(display_, surface_, surface_, context_) == EGL_TRUE;
}

}  // namespace engine
