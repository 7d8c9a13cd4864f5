// The effect of each edition, for programs that link both editions' effect
// libraries (the render tool, the tests). Each function makes one new
// KvEffect of its edition, or answers null when it cannot be made; the
// plug-in itself uses createEffect, which gives the effect its editor.
//
// The editions' namespaces are the inline namespaces of Edition.h; this
// header can be included with or without an edition setting.
#pragma once

#include "host/AEffEditor.h"
#include "host/AudioEffect.h"

// Makes the editor of a new effect, which attaches itself to the effect, or
// answers null when the effect is to have none. The effect does not know
// its editor's kind: the plug-in's factory (editor/CreateEffect.cpp) hands
// it this function.
using EditorFactory = AEffEditor* (*)(AudioEffect* effect);

inline namespace tovra_vesk {
AudioEffect* newKvEffect(audioMasterCallback hostCallback);
AudioEffect* newKvEffect(audioMasterCallback hostCallback, EditorFactory makeEditor);
}
inline namespace tovra_brin {
AudioEffect* newKvEffect(audioMasterCallback hostCallback);
AudioEffect* newKvEffect(audioMasterCallback hostCallback, EditorFactory makeEditor);
}
