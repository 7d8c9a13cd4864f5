/*
 * Hosts one edition's effect through its AEffect record. create picks the factory and parameter
 * table by edition name and sends effOpen. The caller then runs prepare, setParameter and resume
 * in that order before process, and the destructor sends effMainsChanged off only if resume ran,
 * then effClose. Parameter names come from the effect through the dispatcher, and keys are matched
 * after folding away case, spaces and underscores, so parameterKey and resolveParameter agree on
 * which parameters share a name and number them from 1 in index order.
 */
#include "tools/render/EffectHost.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "effect/EditionFactory.h"
#include "host/AudioEffect.h"
#include "host/Opcodes.h"

namespace render {

namespace {

// The tool answers as a VST 2.4 host of version 2400 and ignores the rest
// (automation never happens: there is no editor).
VstIntPtr VSTCALLBACK hostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*,
                                   float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

// Folds a name for comparison by dropping spaces and underscores and lowercasing the rest, so
// "Mix_B" and "mix b" both become "mixb".
std::string folded(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == ' ' || c == '_') continue;
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

}  // namespace

std::unique_ptr<EffectHost> EffectHost::create(const std::string& edition, std::string& error) {
    AudioEffect* effect = nullptr;
    const edition_model::ParameterRow* rows = nullptr;
    if (edition == "vesk") {
        effect = tovra_vesk::newKvEffect(hostCallback);
        rows = tovra_vesk::edition::kParameters;
    } else if (edition == "brin") {
        effect = tovra_brin::newKvEffect(hostCallback);
        rows = tovra_brin::edition::kParameters;
    } else {
        error = "unknown edition '" + edition + "' (use vesk or brin)";
        return nullptr;
    }
    if (!effect) {
        error = "not enough memory for the effect";
        return nullptr;
    }
    // effOpen is sent here once, before the caller can query names or values, so parameterValue
    // reads the effect's state straight after opening.
    std::unique_ptr<EffectHost> host(new EffectHost(effect->getEffectRecord(), rows));
    host->dispatch(effOpen);
    return host;
}

EffectHost::~EffectHost() {
    // Suspends only if resume ran, so a host that was only listed or failed before starting goes
    // straight to effClose.
    if (running) dispatch(effMainsChanged, 0, 0);
    // effClose closes and destroys the effect.
    record->dispatcher(record, effClose, 0, 0, nullptr, 0.0f);
}

VstIntPtr EffectHost::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                               float opt) const {
    return record->dispatcher(record, opcode, index, value, ptr, opt);
}

int EffectHost::parameterCount() const { return record->numParams; }

std::string EffectHost::effectName() const {
    // Room for 64 characters plus a terminator, zero-filled so the result is empty when the effect
    // writes nothing.
    char text[64 + 1] = {};
    dispatch(effGetEffectName, 0, 0, text);
    return text;
}

std::string EffectHost::parameterName(int index) const {
    char text[64 + 1] = {};
    dispatch(effGetParamName, index, 0, text);
    return text;
}

std::string EffectHost::parameterDisplay(int index) const {
    char text[64 + 1] = {};
    dispatch(effGetParamDisplay, index, 0, text);
    return text;
}

float EffectHost::parameterValue(int index) const {
    return record->getParameter(record, index);
}

std::string EffectHost::parameterDescription(int index) const {
    // An out-of-range index gives an empty text instead of reading past the table, which has
    // numParams rows.
    return index >= 0 && index < parameterCount() ? rows[index].longName : "";
}

std::string EffectHost::parameterKey(int index) const {
    const std::string name = parameterName(index);
    // count is how many parameters fold to this name, and position is this one's rank among them,
    // counted from 1. With three parameters named "Decay", the second gives "Decay.2", while a
    // unique name gets no suffix.
    int count = 0, position = 0;
    for (int i = 0; i < parameterCount(); ++i) {
        if (folded(parameterName(i)) != folded(name)) continue;
        ++count;
        if (i == index) position = count;
    }
    return count > 1 ? name + "." + std::to_string(position) : name;
}

int EffectHost::resolveParameter(const std::string& key, std::string& error) const {
    const int count = parameterCount();
    // A key starting with a digit is an index only if strtol consumes all of it without overflow.
    // "2x" falls through to the name lookup, while "99" with 20 parameters is rejected here.
    if (!key.empty() && std::isdigit(static_cast<unsigned char>(key[0]))) {
        char* end = nullptr;
        errno = 0;
        long n = std::strtol(key.c_str(), &end, 10);
        if (*end == '\0' && errno == 0) {
            if (n >= 0 && n < count) return static_cast<int>(n);
            error = "unknown parameter " + key + ": indices run from 0 to " +
                    std::to_string(count - 1);
            return -1;
        }
    }

    std::string name = key;
    int wanted = 0;  // 0: the only parameter of that name
    std::string::size_type dot = key.rfind('.');
    // Splits at the last dot only when digits alone follow it, so "Decay.2" asks for the second
    // "Decay" and "Decay." keeps its dot as part of the name.
    if (dot != std::string::npos && dot + 1 < key.size()) {
        bool digits = true;
        for (std::string::size_type i = dot + 1; i < key.size(); ++i)
            digits = digits && std::isdigit(static_cast<unsigned char>(key[i]));
        if (digits) {
            name = key.substr(0, dot);
            wanted = std::atoi(key.c_str() + dot + 1);
            if (wanted < 1) {
                error = "unknown parameter '" + key + "' (units count from 1)";
                return -1;
            }
        }
    }

    // One pass counts every parameter of the folded name; found is the first match when no unit
    // was given, otherwise the wanted-th. Example: "decay.3" with two matches leaves found at -1
    // and is rejected below.
    int found = -1, matches = 0;
    for (int i = 0; i < count; ++i) {
        if (folded(parameterName(i)) != folded(name)) continue;
        ++matches;
        if (wanted == 0 && matches == 1) found = i;
        if (wanted == matches) found = i;
    }
    if (matches == 0 || (wanted > 0 && (wanted > matches || found < 0))) {
        error = "unknown parameter '" + key + "' (see --list)";
        return -1;
    }
    // An unsuffixed name shared by several parameters is refused rather than resolved to the first
    // of them.
    if (wanted == 0 && matches > 1) {
        error = "parameter name '" + key + "' is shared by " + std::to_string(matches) +
                " parameters: add the unit, e.g. " + name + ".1 or " + name + ".2";
        return -1;
    }
    return found;
}

void EffectHost::prepare(float rate, int blockSize) {
    // The rate travels in the opt argument and the block size in value.
    dispatch(effSetSampleRate, 0, 0, nullptr, rate);
    dispatch(effSetBlockSize, 0, blockSize);
}

void EffectHost::setParameter(int index, float value) {
    record->setParameter(record, index, value);
}

void EffectHost::resume() {
    dispatch(effMainsChanged, 0, 1);
    // Lets the destructor send the matching effMainsChanged off.
    running = true;
}

void EffectHost::process(float** inputs, float** outputs, int frames) {
    record->processReplacing(record, inputs, outputs, frames);
}

}  // namespace render
