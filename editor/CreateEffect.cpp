// The plug-in's factory: the entry point asks it for the one effect object,
// which gets the edition's editor where windows can be made.
#include <new>

#include "editor/AEffGUIEditor.h"
#include "editor/Editor.h"
#include "effect/Edition.h"
#include "effect/EditionFactory.h"
#include "host/ModuleHandle.h"
#include "toolkit/LibraryModule.h"

namespace {

AEffEditor* makeEditor(AudioEffect* effect) {
    // A process with no window system to show it in (a Linux host without a
    // display) gets the effect without an editor: the host then shows its
    // own controls, as it would for any effect without one.
    if (!AEffGUIEditor::windowSystemAvailable()) return nullptr;
    // Without memory for it the effect simply has no editor.
    return new (std::nothrow) Editor(effect);
}

}  // namespace

AudioEffect* createEffect(audioMasterCallback hostCallback) {
    // The toolkit finds its images and registers its window class under
    // this library's handle; it gets it before the editor loads anything.
    toolkit::setLibraryModule(moduleHandle);
    return EDITION_NAMESPACE::newKvEffect(hostCallback, makeEditor);
}
