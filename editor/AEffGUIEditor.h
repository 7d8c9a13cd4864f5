// The editor base that joins the host-facing AEffEditor and the toolkit-facing
// EditorInterface on top of a toolkit frame. The plug-in's Editor derives from
// it and creates the frame in open() and ends it in close() (CFrame::close).
//
// Host side: getRect answers the editor's rectangle whether or not the editor
// is open; idle repaints dirty views (unless the editor is inside its own call
// of the host's idle); keys go to the frame, which is held for the length of
// the key (its gesture may make the host close the editor); setKnobMode
// stores the process-wide knob mode.
//
// Toolkit side: the frame's controls reach runIdleTasks (the throttled idle
// routine below), the knob mode, and beginEdit/endEdit, which become the
// host's begin-edit and end-edit requests through the effect.
//
// Throttled idle routine, runIdleTasks(), with now = the tick count:
//   now >= nextIdleTime              run at once
//   nextIdleTime - 50 <= now + 4 < nextIdleTime   sleep 4 ms, then run
//   earlier than that                sleep 4 ms and return
// A run calls idle(), dispatches one pending paint message, sets
// nextIdleTime = now + 100 and calls the host's idle with inIdle set, so a host
// that answers with effEditIdle causes no nested repaint. The comparisons are
// unsigned 32-bit, like the system tick count they use. The first call after
// construction runs at once.
//
// Scale (device pixels per logical pixel; the frame maps its views' logical
// pixels, toolkit/DisplayScale.h). First match wins:
//   1. the host's scale (setContentScale, effVendorSpecific 'PreS' 'AeCs'):
//      finite, 1 to 4, else refused (false, nothing changes); taken at once
//      and kept, also across close and open, so a message while closed
//      applies at the next open
//   2. the window system's scale for the host's window, asked at open and
//      followed when it changes (frame: systemScaleChanged), limited to 1..4
//   3. 1.0
// getRect answers the logical size times the scale, rounded up. A change
// while open resizes the frame's window, asks the host to resize its own
// (audioMasterSizeWindow, index = width, value = height) and repaints; the
// frame is held over that request, so a host that closes the editor from
// inside it is safe. So is the same request at open, when the window
// system's scale differs from what getRect answered before.
//
// Knob mode: one value for every editor of the library in the process, 0 at
// load; 2 drags knobs linearly, anything else circularly.
//
// OLE: each editor object holds one OLE initialisation of its thread from
// construction to destruction (Windows only; nothing natively).
#pragma once

#include <cstdint>

#include "host/AEffEditor.h"
#include "host/ERect.h"
#include "editor/IdleSystem.h"
#include "toolkit/EditorInterface.h"

class AEffGUIEditor : public AEffEditor, public toolkit::EditorInterface {
public:
    // Registers with the effect (setEditor, which sets its has-editor flag),
    // records the tick count and initialises OLE. effect may be null.
    explicit AEffGUIEditor(AudioEffect* effect);
    ~AEffGUIEditor() override;

    bool getRect(ERect** rect) override;
    bool open(void* window) override;
    void close() override;
    void idle() override;
    bool onKeyDown(VstKeyCode& key) override;
    bool onKeyUp(VstKeyCode& key) override;
    bool onWheel(float distance) override;
    bool setKnobMode(int32_t mode) override;
    bool setContentScale(float scale) override;

    // Writes a parameter value into the controls; nothing in the base.
    void setParameter(int32_t index, float value) override;
    // Draws region (edges put in ascending order), or the whole frame when
    // region is null, through a fresh drawing context of the frame's window.
    virtual void draw(ERect* region);

    void runIdleTasks() override;
    int32_t getKnobMode() override;
    void beginEdit(int32_t index) override;
    void endEdit(int32_t index) override;
    void systemScaleChanged(float scale) override;

    // The scale in use (or to be used at the next open).
    float contentScale() const { return scaleInUse; }

    // The process-wide knob mode as the knobs read it.
    static int32_t knobMode();
    // Whether an editor window can be shown in this process at all (on
    // Linux: a display answers); an effect makes no editor otherwise.
    static bool windowSystemAvailable();

    // Replaces the tick count, sleep and paint dispatch used by
    // runIdleTasks (null restores the system's; not owned). The next run is
    // due at once, measured on the new clock.
    void setIdleSystem(IdleSystem* system);

protected:
    // The editor's size in logical pixels; rect follows it at the scale.
    void setLogicalSize(int32_t width, int32_t height);
    // For the derived editor's open, once the frame is complete: takes the
    // scale that wins (see above) for the new frame. May call the host, which
    // may close the editor: the caller must not touch the frame afterwards.
    void adoptScale();

    ERect rect{};
    uint32_t nextIdleTime = 0;
    bool inIdle = false;

private:
    // Makes `scale` the one in use: rect, the open frame's size and the
    // host's window.
    void applyScale(float scale);

    IdleSystem* idleSystem;
    int32_t logicalWidth = 0;
    int32_t logicalHeight = 0;
    float hostScale = 0.0f;  // 0: the host gave none
    float scaleInUse = 1.0f;
};
