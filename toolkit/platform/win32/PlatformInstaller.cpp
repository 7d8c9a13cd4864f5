// Compiled into every program that links this window layer (not into the
// library, where nothing would refer to it and the linker would leave it
// out): installs the layer's services before main runs or the plug-in
// library finishes loading.
#include "toolkit/platform/win32/Win32Platform.h"

namespace {

const bool installed = (toolkit::installPlatformServices(&toolkit::win32::platformServices()), true);

}  // namespace
