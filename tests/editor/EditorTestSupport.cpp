/*
 * Implements the test effect, which keeps one float per parameter and passes each accepted change
 * on to its editor, and the draw context of the windowless frame platform.
 */
#include "tests/editor/EditorTestSupport.h"

#include <cstdio>

#include "toolkit/CDrawContext.h"

namespace editor_test {

TestEffect::TestEffect(int32_t numParams)
    : AudioEffectX(&RecordingHost::callback, 1, numParams), values(static_cast<size_t>(numParams)) {}

void TestEffect::setParameter(VstInt32 index, float value) {
    // Indices outside 0 to numParams - 1 are dropped, so neither the stored values nor the editor
    // hear of them.
    if (index < 0 || index >= static_cast<VstInt32>(values.size())) return;
    values[static_cast<size_t>(index)] = value;
    if (editor) guiEditor()->setParameter(index, value);
}

float TestEffect::getParameter(VstInt32 index) {
    return index >= 0 && index < static_cast<VstInt32>(values.size())
               ? values[static_cast<size_t>(index)]
               : 0.0f;
}

toolkit::CDrawContext* CountingFramePlatform::makeDrawContext() {
    return new toolkit::CDrawContext(getBoundFrame(), nullptr, nullptr);
}

}  // namespace editor_test
