// The key record of the host protocol: how effEditKeyDown and effEditKeyUp
// describe a key (the character in index, the virtual key in value, the
// modifier set in opt). The editor base hands it on to its toolkit.
#pragma once

#include <cstdint>

struct VstKeyCode {
    int32_t character = 0;
    uint8_t virt = 0;      // virtual key code, 0 for a plain character
    uint8_t modifier = 0;  // modifier bits
};
