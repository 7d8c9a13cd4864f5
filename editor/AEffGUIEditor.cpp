#include "editor/AEffGUIEditor.h"

#include <algorithm>
#include <utility>

#include "host/AudioEffect.h"
#include "host/AudioEffectX.h"
#include "toolkit/CDrawContext.h"
#include "toolkit/CFrame.h"
#include "toolkit/DisplayScale.h"
#include "toolkit/FramePlatform.h"
#include "toolkit/ViewGuard.h"

#ifdef _WIN32
#include <windows.h>
#include <ole2.h>
#endif

namespace {

// Shared by every editor of the library: the host sets it for all knobs.
int32_t processKnobMode = 0;

void initialiseOle() {
#ifdef _WIN32
    // Drag and drop needs OLE on the UI thread; the result (already
    // initialised, other apartment) does not change what the editor does.
    (void)OleInitialize(nullptr);
#endif
}

void uninitialiseOle() {
#ifdef _WIN32
    OleUninitialize();
#endif
}

}  // namespace

AEffGUIEditor::AEffGUIEditor(AudioEffect* effect)
    : AEffEditor(effect), idleSystem(&IdleSystem::platform()) {
    frame = nullptr;
    inIdle = false;
    if (effect) effect->setEditor(this);
    nextIdleTime = idleSystem->tickCount();
    initialiseOle();
}

AEffGUIEditor::~AEffGUIEditor() {
    // A derived editor closes its frame itself; one still left here would
    // keep a window whose views call back into this dying object.
    toolkit::CFrame* closing = frame;
    frame = nullptr;
    if (closing) closing->close();
    uninitialiseOle();
}

bool AEffGUIEditor::getRect(ERect** out) {
    if (!out) return false;
    *out = &rect;
    return true;
}

bool AEffGUIEditor::open(void* window) {
    parentWindow = window;
    return false;
}

void AEffGUIEditor::close() { parentWindow = nullptr; }

void AEffGUIEditor::idle() {
    if (!inIdle && frame) frame->idle();
}

namespace {

// The host's key record as the toolkit's: the same three fields.
toolkit::VstKeyCode toolkitKey(const VstKeyCode& key) {
    toolkit::VstKeyCode k;
    k.character = key.character;
    k.virt = key.virt;
    k.modifier = key.modifier;
    return k;
}

}  // namespace

// A key can start a gesture whose begin-edit the host answers by closing the
// editor: the frame is held until the key has been handled.
bool AEffGUIEditor::onKeyDown(VstKeyCode& key) {
    toolkit::CFrame* target = frame;
    if (!target) return false;
    toolkit::ViewGuard keep(target);
    toolkit::VstKeyCode k = toolkitKey(key);
    return target->keyDown(k) > 0;
}

bool AEffGUIEditor::onKeyUp(VstKeyCode& key) {
    toolkit::CFrame* target = frame;
    if (!target) return false;
    toolkit::ViewGuard keep(target);
    toolkit::VstKeyCode k = toolkitKey(key);
    return target->keyUp(k) > 0;
}

bool AEffGUIEditor::onWheel(float /*distance*/) { return false; }

bool AEffGUIEditor::setKnobMode(int32_t mode) {
    processKnobMode = mode;
    return true;
}

bool AEffGUIEditor::setContentScale(float scale) {
    if (!toolkit::isUsableScale(scale)) return false;
    hostScale = scale;
    applyScale(scale);
    return true;
}

void AEffGUIEditor::systemScaleChanged(float scale) {
    if (hostScale != 0.0f || !(scale > 0.0f)) return;
    applyScale(std::min(std::max(scale, toolkit::kMinScale), toolkit::kMaxScale));
}

void AEffGUIEditor::setLogicalSize(int32_t width, int32_t height) {
    logicalWidth = width;
    logicalHeight = height;
    rect.top = 0;
    rect.left = 0;
    rect.bottom = static_cast<int16_t>(toolkit::deviceLength(height, scaleInUse));
    rect.right = static_cast<int16_t>(toolkit::deviceLength(width, scaleInUse));
}

void AEffGUIEditor::adoptScale() {
    if (!frame) return;
    float scale = hostScale;
    if (scale == 0.0f) {
        const float system = frame->systemScale();
        scale = system > 0.0f ? std::min(std::max(system, toolkit::kMinScale), toolkit::kMaxScale) : 1.0f;
    }
    applyScale(scale);
}

void AEffGUIEditor::applyScale(float scale) {
    const ERect before = rect;
    scaleInUse = scale;
    setLogicalSize(logicalWidth, logicalHeight);
    toolkit::CFrame* target = frame;
    if (!target) return;
    // The host may close (or reopen) the editor from inside its resize:
    // the frame stays until this call is done with it.
    toolkit::ViewGuard keep(target);
    target->setScale(scale);
    const bool resized = before.right != rect.right || before.bottom != rect.bottom;
    if (resized) {
        if (auto* extended = dynamic_cast<AudioEffectX*>(effect))
            extended->hostSizeWindow(rect.right - rect.left, rect.bottom - rect.top);
    }
}

void AEffGUIEditor::setParameter(int32_t /*index*/, float /*value*/) {}

void AEffGUIEditor::draw(ERect* region) {
    if (!frame) return;
    toolkit::CRectangle area = frame->windowRect();
    if (region) {
        int32_t left = region->left, right = region->right;
        int32_t top = region->top, bottom = region->bottom;
        if (left > right) std::swap(left, right);
        if (top > bottom) std::swap(top, bottom);
        area = toolkit::CRectangle(left, top, right, bottom);
    }
    toolkit::CDrawContext* context = frame->makeDrawContext();
    frame->drawInRect(context, area);
    if (context) context->release();
}

void AEffGUIEditor::runIdleTasks() {
    uint32_t now = idleSystem->tickCount();
    if (now < nextIdleTime) {
        idleSystem->sleep(4);
        now += 4;
        if (now < nextIdleTime - 50) return;
    }
    idle();
    idleSystem->dispatchPendingPaint();
    nextIdleTime = now + 100;
    inIdle = true;
    if (effect) effect->hostIdle();
    inIdle = false;
}

int32_t AEffGUIEditor::getKnobMode() { return processKnobMode; }

int32_t AEffGUIEditor::knobMode() { return processKnobMode; }

bool AEffGUIEditor::windowSystemAvailable() { return toolkit::windowSystemAvailable(); }

void AEffGUIEditor::beginEdit(int32_t index) {
    if (auto* extended = dynamic_cast<AudioEffectX*>(effect)) extended->beginEdit(index);
}

void AEffGUIEditor::endEdit(int32_t index) {
    if (auto* extended = dynamic_cast<AudioEffectX*>(effect)) extended->endEdit(index);
}

void AEffGUIEditor::setIdleSystem(IdleSystem* system) {
    idleSystem = system ? system : &IdleSystem::platform();
    // Times of different clocks do not compare: start over from this one.
    nextIdleTime = idleSystem->tickCount();
}
