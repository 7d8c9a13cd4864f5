// The bundle's data files, written from the same tables the plug-in runs
// on (Lv2Edition.h, and through it each edition's parameter table), so the
// ports a host reads are the ports the binary has:
//
//   manifest.ttl         each plug-in's URI, binary and description file
//   tovra-<edition>.ttl  the plug-in: name, class (a reverb), project,
//                        version, ports and groups
//
// Control ports: index, symbol, long name, range 0..1 and default from the
// parameter's row; a switch is lv2:toggled; a parameter's group becomes a
// port group. Audio ports: a stereo input and a stereo output group.
// There is no UI in the bundle yet.
#pragma once

#include <string>

#include "lv2/Lv2Edition.h"

namespace lv2_adapter {

// The plug-ins' version as LV2 counts it: an even minor version marks a
// release (odd ones and 0 are development versions). The minor version
// grows when ports are added or move.
constexpr int kLv2MinorVersion = 2;
constexpr int kLv2MicroVersion = 0;

std::string manifestTurtle();
std::string pluginTurtle(const Lv2Edition& edition);

// A float as a Turtle number that reads back as the same float ("0.5",
// "1.0").
std::string turtleNumber(float value);
// Text as a quoted Turtle string.
std::string turtleString(const char* text);

}  // namespace lv2_adapter
