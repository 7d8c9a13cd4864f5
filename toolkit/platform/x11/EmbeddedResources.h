// The images the Linux build carries inside its shared library: what the
// Windows build keeps as "DATA" resources of the DLL.
//
// The table is not part of the window layer: each plug-in links the table
// of its edition (resources/CMakeLists.txt generates it from the PNGs at
// build time), so one Cairo backend serves both editions and a test program
// links whichever table it wants to decode.
#pragma once

#include <cstddef>
#include <cstdint>

namespace toolkit {
namespace x11 {

struct EmbeddedResource {
    uint32_t number;            // resource number, as CResourceDescription names it
    const unsigned char* data;  // the PNG file's bytes
    size_t size;
};

// The resource with that number, or null when the library embeds none.
const EmbeddedResource* findEmbeddedResource(uint32_t number);

}  // namespace x11
}  // namespace toolkit
