// The Windows build's platform services: the Win32 window layer
// (Win32FramePlatform: a child window, OLE drag and drop) and the GDI+
// drawing backend (GdiplusBackend).
#pragma once

#include "toolkit/PlatformServices.h"

namespace toolkit {
namespace win32 {

const PlatformServices& platformServices();

}  // namespace win32
}  // namespace toolkit
