#include "toolkit/platform/win32/Win32Platform.h"

#include "toolkit/platform/win32/GdiplusBackend.h"
#include "toolkit/platform/win32/Win32FramePlatform.h"

namespace toolkit {
namespace win32 {

namespace {

FramePlatform* createWindowLayer() { return new Win32FramePlatform(); }

GraphicsBackend& gdiplusBackend() { return GdiplusBackend::instance(); }

// Every Windows session has a window station to make windows in.
bool alwaysAvailable() { return true; }

constexpr PlatformServices kServices{createWindowLayer, gdiplusBackend, alwaysAvailable};

}  // namespace

const PlatformServices& platformServices() { return kServices; }

}  // namespace win32
}  // namespace toolkit
