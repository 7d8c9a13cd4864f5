#include "editor/Editor.h"

#include "editor/ValueDisplay.h"
#include "host/AudioEffect.h"
#include "toolkit/CAnimKnob.h"
#include "toolkit/CBitmap.h"
#include "toolkit/CFontDesc.h"
#include "toolkit/CFrame.h"
#include "toolkit/COnOffButton.h"
#include "toolkit/CParamDisplay.h"
#include "toolkit/CRgba.h"

using namespace toolkit;

inline namespace EDITION_NAMESPACE {

using namespace editor_layout;

namespace {

bool isParameter(int32_t index) { return index >= 0 && index < Editor::kParameterCount; }

}  // namespace

Editor::Editor(AudioEffect* effect) : AEffGUIEditor(effect) {
    backgroundImage = new CBitmap(CResourceDescription(kBackgroundResource));
    backgroundImage->addRepresentation(CResourceDescription(kBackgroundResource2x), kArtworkDensity2x);
    setLogicalSize(backgroundImage->width(), backgroundImage->height());
}

Editor::~Editor() {
    // A host that reopens the editor from inside the end-edits of a closing
    // frame gets a new one; none may outlive the editor.
    while (frame) close();
    if (backgroundImage) backgroundImage->release();
    backgroundImage = nullptr;
}

bool Editor::open(void* window) {
    // A host that opens twice without closing gets one editor, not a second
    // frame on top of a leaked first one. Closing the first may send the
    // host end-edits, and a host may open the editor from inside those: that
    // frame is closed too, or it would be overwritten and never go.
    while (frame) close();
    parentWindow = window;

    const CRectangle size(0, 0, backgroundImage->width(), backgroundImage->height());
    frame = new CFrame(size, window, this);
    if (!frame->getWindow()) {
        // No window (no parent given, a parent that does not exist, no
        // display): an editor the user cannot see is not open. The host
        // hears so and may try again.
        close();
        return false;
    }
    frame->setBackground(backgroundImage);

    knobImage = new CBitmap(CResourceDescription(kKnobStripResource));
    knobImage->addRepresentation(CResourceDescription(kKnobStripResource2x), kArtworkDensity2x);
    if (kHasSwitch) {
        switchImage = new CBitmap(CResourceDescription(kSwitchResource));
        switchImage->addRepresentation(CResourceDescription(kSwitchResource2x), kArtworkDensity2x);
    }

    // A strip of square frames stacked top to bottom: its width is the knob
    // size and the frame height.
    const int32_t knobSize = knobImage->width();
    const int32_t frameCount = knobSize > 0 ? knobImage->height() / knobSize : 0;

    for (const Placement& placement : kPlacements) {
        const int32_t index = placement.parameter;
        const int32_t x = placement.left;
        if (placement.kind == ControlKind::Knob) {
            auto* knob = new CAnimKnob(CRectangle(x, kKnobTop, x + knobSize, kKnobTop + knobSize),
                                       this, index, frameCount, knobSize, knobImage,
                                       CPosition(0, 0));
            frame->addChild(knob);
            knobs[index] = knob;

            CParamDisplay* display = makeValueDisplay(x);
            frame->addChild(display);
            displays[index] = display;
        } else if (switchImage) {
            const int32_t width = switchImage->width();
            const int32_t height = switchImage->height() / 2;
            auto* button = new COnOffButton(
                CRectangle(x, kSwitchTop, x + width, kSwitchTop + height), this, index, switchImage);
            button->setNotifyOrder(kNotifyAfterIdle);
            frame->addChild(button);
            switches[index] = button;
        }
    }

    for (int32_t i = 0; i < kParameterCount; ++i)
        setParameter(i, effect ? effect->getParameter(i) : 0.0f);

    setKnobMode(2);

    // The knobs and the switch hold their own references from here on.
    knobImage->release();
    knobImage = nullptr;
    if (switchImage) switchImage->release();
    switchImage = nullptr;

    // Last: at a scale other than the one getRect answered, the host is
    // asked to resize, and it may close the editor while it does.
    adoptScale();
    return true;
}

void Editor::close() {
    // Forget the controls before the frame destroys them, so a setParameter
    // racing with close never reaches a freed control through the arrays.
    CFrame* closing = frame;
    frame = nullptr;
    knobs.fill(nullptr);
    switches.fill(nullptr);
    displays.fill(nullptr);
    parentWindow = nullptr;
    // The window and the controls go now; the frame object itself goes once
    // an event handler that may still be running in it (this close can come
    // from the host inside one of the editor's own callbacks) has unwound.
    if (closing) closing->close();
}

void Editor::setParameter(int32_t index, float value) {
    if (!frame || !isParameter(index)) return;
    if (knobs[index]) knobs[index]->setValue(value);
    if (switches[index]) switches[index]->setValue(value);
    if (displays[index]) displays[index]->setValue(value);
}

void Editor::valueChanged(CControl* control) {
    if (!control || !effect) return;
    const int32_t tag = control->getTag();
    if (!isParameter(tag)) return;
    effect->setParameterAutomated(tag, control->getValue());
}

CAnimKnob* Editor::knobFor(int32_t index) const {
    return frame && isParameter(index) ? knobs[index] : nullptr;
}

CControl* Editor::switchFor(int32_t index) const {
    return frame && isParameter(index) ? switches[index] : nullptr;
}

CParamDisplay* Editor::displayFor(int32_t index) const {
    return frame && isParameter(index) ? displays[index] : nullptr;
}

}  // inline namespace EDITION_NAMESPACE
