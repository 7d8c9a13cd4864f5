/*
 * Each action draws all its values before it logs them, so the journal line shows exactly what the
 * following call receives. Many draws mix ordinary values with out-of-range ones, NaN and
 * infinity. runRandomAction chooses by cumulative weight over the window system's table.
 */
#include "tests/editor/stress/StressActions.h"

#include "host/ERect.h"
#include "host/Opcodes.h"
#include "tests/editor/stress/CrashReport.h"
#include "tests/editor/stress/StressHost.h"
#include "tests/editor/stress/StressRandom.h"

namespace editor_stress {

using crash_report::action;

void editIdle(StressState& s) {
    action("effEditIdle");
    s.host.dispatch(effEditIdle);
}

void editOpen(StressState& s) {
    // A oneIn(10) draw sends effEditOpen with a null parent instead of the host window.
    if (s.random.oneIn(10)) {
        action("effEditOpen without a window");
        s.host.openEditorWithoutWindow();
        return;
    }
    // Opening again while already open is deliberate; the journal marks it.
    action("effEditOpen%s", s.host.editorOpen() ? " (already open)" : "");
    s.host.openEditor();
}

void editClose(StressState& s) {
    action("effEditClose%s", s.host.editorOpen() ? "" : " (already closed)");
    s.host.closeEditor();
}

void editGetRect(StressState& s) {
    action("effEditGetRect");
    ERect* rect = nullptr;
    s.host.dispatch(effEditGetRect, 0, 0, &rect);
}

void editKey(StressState& s) {
    static const int32_t keys[] = {11, 12, 13, 14, 2, 0, 1, 255};
    // The virtual key is either a between(0, 255) draw or taken from the fixed list; the character
    // stays 0 unless its own draw replaces it with a between(-1000, 1000) value.
    const int32_t virt = s.random.oneIn(4) ? s.random.between(0, 255) : keys[s.random.below(8)];
    const int32_t character = s.random.oneIn(4) ? s.random.between(-1000, 1000) : 0;
    // Modifier bits travel in the float argument, as a whole number from below(16).
    const float mods = static_cast<float>(s.random.below(16));
    const bool down = !s.random.oneIn(4);
    action("%s char=%d virt=%d mods=%.0f", down ? "effEditKeyDown" : "effEditKeyUp", character, virt,
           static_cast<double>(mods));
    s.host.dispatch(down ? effEditKeyDown : effEditKeyUp, character, virt, nullptr, mods);
}

void knobMode(StressState& s) {
    static const int32_t modes[] = {0, 1, 2, 2, -1, 1000};
    const int32_t mode = modes[s.random.below(6)];
    action("effSetEditKnobMode %d", mode);
    s.host.dispatch(effSetEditKnobMode, 0, mode);
}

void scaleMessage(StressState& s) {
    static const float scales[] = {1.0f, 1.25f, 1.5f, 2.0f, 3.0f, 4.0f, 0.0f, -1.0f, 4.5f, 1e30f};
    float scale = scales[s.random.below(10)];
    // On a separate draw the chosen scale is replaced by NaN or infinity.
    if (s.random.oneIn(8)) scale = s.random.oneIn(2) ? __builtin_nanf("") : __builtin_inff();
    action("effVendorSpecific scale %g", static_cast<double>(scale));
    s.host.dispatch(effVendorSpecific, kVendorScaleIndex, kVendorScaleValue, nullptr, scale);
}

void setParameter(StressState& s) {
    static const int32_t odd[] = {-1, 14, 6, 20, 1000, -2147483647 - 1, 2147483647};
    static const float values[] = {0.0f, 1.0f, 0.5f, -1.0f, 2.0f, 1e30f, -1e30f};
    // Indices mix between(0, 13) draws with negatives, the int32 limits and values past that
    // range.
    const int32_t index = s.random.oneIn(3) ? odd[s.random.below(7)] : s.random.between(0, 13);
    float value = s.random.unit();
    const int32_t kind = s.random.below(8);
    // Kind 0 takes a fixed extreme, kind 1 NaN or infinity, and any other kind keeps the unit()
    // draw.
    if (kind == 0) value = values[s.random.below(7)];
    if (kind == 1) value = s.random.oneIn(2) ? __builtin_nanf("") : __builtin_inff();
    action("setParameter %d %g", index, static_cast<double>(value));
    AEffect* fx = s.host.effect();
    // setParameter is called directly rather than through dispatch, so this check takes the place
    // of dispatch's null test.
    if (fx) fx->setParameter(fx, index, value);
}

void suspendResume(StressState& s) {
    const bool resume = s.random.oneIn(2);
    action("effMainsChanged %d", resume ? 1 : 0);
    s.host.suspendResume(resume);
}

void sampleRate(StressState& s) {
    static const float rates[] = {44100.0f, 48000.0f, 96000.0f, 22050.0f, 8000.0f, 192000.0f};
    const float rate = rates[s.random.below(6)];
    action("effSetSampleRate %.0f", static_cast<double>(rate));
    s.host.setSampleRate(rate);
}

void blockSize(StressState& s) {
    static const int32_t sizes[] = {512, 1, 64, 2048, 4096, 17, 256};
    const int32_t frames = sizes[s.random.below(7)];
    action("effSetBlockSize %d", frames);
    s.host.setBlockSize(frames);
}

void hostDestroysWindow(StressState& s) {
    action("host destroys its window%s", s.host.editorOpen() ? " (editor open)" : "");
    s.host.destroyHostWindow();
}

void armReentry(StressState& s) {
    static const VstInt32 requests[] = {audioMasterBeginEdit, audioMasterAutomate, audioMasterEndEdit,
                                        audioMasterIdle,      audioMasterSizeWindow, 0};
    static const char* const names[] = {"begin-edit", "automate", "end-edit", "idle", "size-window",
                                        "any request"};
    static const Reentry reactions[] = {Reentry::Close, Reentry::CloseAndOpen, Reentry::CloseAndOpen,
                                        Reentry::EditIdle, Reentry::DestroyWindow};
    // Request and reaction are drawn independently; request index 5 arms with opcode 0, which the
    // host matches against any counted request.
    const int32_t request = s.random.below(6);
    const Reentry reaction = reactions[s.random.below(5)];
    action("arm: %s inside %s", reentryName(reaction), names[request]);
    s.host.arm(requests[request], reaction);
}

void runRandomAction(StressState& state) {
    size_t count = 0;
    const ActionKind* table = windowActionTable(count);
    int32_t total = 0;
    for (size_t i = 0; i < count; ++i) total += table[i].weight;
    // Cumulative pick: weights 3, 1, 2 give a total of 6; pick 4 skips the first (4-3=1), skips
    // the second (1-1=0) and runs the third.
    int32_t pick = state.random.below(total);
    for (size_t i = 0; i < count; ++i) {
        if (pick < table[i].weight) {
            table[i].run(state);
            break;
        }
        pick -= table[i].weight;
    }
    afterAction(state);
}

}  // namespace editor_stress
