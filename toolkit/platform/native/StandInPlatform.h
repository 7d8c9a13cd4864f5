// The native build's platform services: the windowless stand-in window
// layer (StandInFramePlatform) and the recording, rasterising backend
// (RasterBackend), which tests drive and inspect.
#pragma once

#include "toolkit/PlatformServices.h"

namespace toolkit {

const PlatformServices& standInPlatformServices();

}  // namespace toolkit
