// vsthost editor DLL [--screenshot FILE.png] [--actions FILE] [--log FILE]
//                    [--idle-reenters] [--scale S] [--dpi-aware]
//
// Loads a VST 2.4 effect library, opens its editor in a top-level window of
// the editor's size (a Win32 window, or an X11 window on the native build)
// and drives it like a host: effEditIdle about every 20 ms while pumping the
// host's events, scripted input from the actions file (each input event is
// followed by one effEditIdle), screenshots of the window's pixels as PNG,
// then closes the editor and the effect. Every request the effect makes of
// the host (automate, begin-edit, end-edit, idle) is logged as one text line
// (stdout, or --log FILE).
// --idle-reenters makes the host answer each idle request with effEditIdle,
// as some hosts do. --scale S sends the editor its scale before the first
// open, as hosts do with effVendorSpecific 'PreS' 'AeCs' (logs "scale ANSWER
// S"). --dpi-aware makes this host a per-monitor DPI-aware process (system
// DPI aware where Windows has no per-monitor awareness; logs "dpi-aware
// per-monitor|system|none", always none on X11); without it the host is DPI-unaware, as old hosts
// are. The host answers the effect's audioMasterSizeWindow by resizing its
// window to the requested client size (logs "size-window W H"), and later
// screenshots take that size.
//
// Actions, one per line ('#' starts a comment). Coordinates are pixels of
// the editor window (at a scale, logical pixels times the scale); MODS is
// any of shift ctrl alt right middle double (a button word without
// right/middle means the left button):
//   down X Y [MODS]        button press          up X Y [MODS]   release
//   move X Y [MODS]        pointer move (carries the buttons held)
//   click X Y [MODS]       down then up
//   drag X1 Y1 X2 Y2 N [MODS]  down, N evenly spaced moves, up
//   wheel X Y DELTA [MODS] wheel message (120 per notch)
//   key CHAR VIRT MODBITS  effEditKeyDown      keyup CHAR VIRT MODBITS
//   automate INDEX VALUE   the host sets a parameter
//   param INDEX            logs "param INDEX VALUE"
//   knobmode MODE          effSetEditKnobMode
//   idle                   one effEditIdle, then the pending messages
//   wait MS                pump and idle for MS milliseconds
//   screenshot FILE.png    the editor window's pixels
//   close / open           effEditClose / effEditOpen
//   scale S                the scale message while running (logs "scale
//                          ANSWER S" and "rect W H" of effEditGetRect)
//   reopen                 effEditOpen while open; logs "reopen RESULT"
//   open-null / open-bogus effEditOpen with no window / with the id of a
//                          window that does not exist; logs "NAME RESULT"
//   destroy-window         the host destroys its window (the editor's goes
//                          with it) without closing the editor first
//   windows                logs "windows N", the editor's windows in the host's
//   cycle N                N times close and open again
//   recreate N             N times: destroy the effect while its editor is
//                          open, make a new one and open its editor
//   memory                 logs "memory private=BYTES working=BYTES ..."
//                          (Windows: gdi= user= objects; Linux: fds= open
//                          file descriptors, which counts X connections)
//   echo TEXT              logs TEXT
//
// Answers 0 on success, 1 when an action failed, 2 for a usage error.
#pragma once

namespace vsthost {

// argv holds the arguments after the subcommand name.
int runEditorCommand(int argc, char** argv);

}  // namespace vsthost
