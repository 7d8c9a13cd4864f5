/*
 * Keeps the one installed PlatformServices set and forwards the toolkit's free functions to it.
 * Asking for a window layer or the backend with nothing installed prints a message naming the
 * request and aborts; windowSystemAvailable answers false instead.
 */
#include "toolkit/PlatformServices.h"

#include <cstdio>
#include <cstdlib>

#include "toolkit/FramePlatform.h"
#include "toolkit/GraphicsBackend.h"

namespace toolkit {

namespace {

// Constant-initialised, so an installer that runs during another file's
// static initialisation finds it ready.
const PlatformServices* installed = nullptr;

// `what` only fills the message, e.g. "a window layer" or "the drawing backend".
const PlatformServices& required(const char* what) {
    if (!installed) {
        std::fprintf(stderr, "toolkit: %s asked for, but this program installed no platform services\n",
                     what);
        std::abort();
    }
    return *installed;
}

}  // namespace

void installPlatformServices(const PlatformServices* services) { installed = services; }

const PlatformServices* installedPlatformServices() { return installed; }

FramePlatform* createFramePlatform() { return required("a window layer").createFramePlatform(); }

GraphicsBackend& graphicsBackend() { return required("the drawing backend").graphicsBackend(); }

// Without an installed set this answers false and calls nothing.
bool windowSystemAvailable() { return installed && installed->windowSystemAvailable(); }

}  // namespace toolkit
