// The Linux plug-ins' platform services: the X11 window layer
// (X11FramePlatform: a child window on the plug-in's own connection) and the
// Cairo drawing backend (CairoBackend).
#pragma once

#include "toolkit/PlatformServices.h"

namespace toolkit {
namespace x11 {

const PlatformServices& platformServices();

}  // namespace x11
}  // namespace toolkit
