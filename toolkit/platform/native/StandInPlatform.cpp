/*
 * Hands out one constant PlatformServices table that pairs new StandInFramePlatform objects with
 * the process's single RasterBackend instance.
 */
#include "toolkit/platform/native/StandInPlatform.h"

#include "toolkit/StandInFramePlatform.h"
#include "toolkit/platform/native/RasterBackend.h"

namespace toolkit {

namespace {

FramePlatform* createStandIn() { return new StandInFramePlatform(); }

GraphicsBackend& rasterBackend() { return RasterBackend::instance(); }

// Stand-in windows can always be made.
bool alwaysAvailable() { return true; }

constexpr PlatformServices kServices{createStandIn, rasterBackend, alwaysAvailable};

}  // namespace

const PlatformServices& standInPlatformServices() { return kServices; }

}  // namespace toolkit
