// Compiled into every program that links the native build's stand-ins (not
// into the library, where nothing would refer to it and the linker would
// leave it out): installs them before main runs.
#include "toolkit/platform/native/StandInPlatform.h"

namespace {

const bool installed = (toolkit::installPlatformServices(&toolkit::standInPlatformServices()), true);

}  // namespace
