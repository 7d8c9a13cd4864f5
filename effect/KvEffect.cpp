// KvEffect: construction, parameters, names and displays, programs, sample
// rate, suspend and close. The block path is in KvEffectSignalPath.cpp.
#include "effect/KvEffect.h"

#include <cstring>
#include <new>

#include "effect/AppliedValue.h"
#include "effect/FloatingPointState.h"
#include "effect/ParameterMapping.h"
#include "host/Opcodes.h"

inline namespace EDITION_NAMESPACE {

namespace {

constexpr int kEffectNameLength = 32;
constexpr int kVendorTextLength = 64;

// Copies at most maxLen characters of source and puts a zero at text[maxLen].
void copyText(char* text, const char* source, int maxLen) {
    if (!text) return;
    std::strncpy(text, source, static_cast<size_t>(maxLen));
    text[maxLen] = '\0';
}

// The unit settings that no parameter changes.
void applyFixedSettings(ReverbEngine& unit) {
    unit.setParameter(EngineParam::DampingFreq, 0.0f);
    unit.setParameter(EngineParam::Density, 1.0f);
}

void applyFixedMixes(ReverbEngine& unit) {
    unit.setParameter(EngineParam::Mix, 1.0f);
    unit.setParameter(EngineParam::EarlyMix, 1.0f);
}

// The parameter names a host reads, from the edition's table.
void copyParameterNames(char (&names)[edition::kNumParameters][edition::kParameterNameLength]) {
    for (VstInt32 i = 0; i < edition::kNumParameters; ++i)
        std::strncpy(names[i], edition::kParameters[i].name, edition::kParameterNameLength);
}

}  // namespace

AudioEffect* newKvEffect(audioMasterCallback hostCallback) {
    return EDITION_NAMESPACE::newKvEffect(hostCallback, nullptr);
}

AudioEffect* newKvEffect(audioMasterCallback hostCallback, EditorFactory makeEditor) {
    // The units compute their first dimensions while they are constructed,
    // before the effect's own code runs.
    ScopedEffectFloatState floatState;
    return new (std::nothrow) KvEffect(hostCallback, makeEditor);
}

KvEffect::KvEffect(audioMasterCallback hostCallback, EditorFactory makeEditor)
    : AudioEffectX(hostCallback, edition::kNumPrograms, edition::kNumParameters), makeEditor(makeEditor) {
    setCanReplacing(true);
    setNumInputs(edition::kNumInputs);
    setNumOutputs(edition::kNumOutputs);
    setUniqueId(edition::kUniqueId);
    std::memset(programName, 0, sizeof programName);
    std::strncpy(programName, edition::kDefaultProgramName, kProgramNameLength);
    std::memset(parameterValues, 0, sizeof parameterValues);
    std::memset(parameterNames, 0, sizeof parameterNames);
    std::memset(dryCopy, 0, sizeof dryCopy);
    std::memset(unitInputCopy, 0, sizeof unitInputCopy);
    std::memset(unitScratch, 0, sizeof unitScratch);
    sampleRate = edition::kInitialSampleRate;
    initialise();
}

KvEffect::~KvEffect() {
    // A host that destroys the effect without effClose still gets its memory
    // back; after close this finds nothing left to free.
    freeHeapObjects();
}

void KvEffect::initialise() {
    ScopedEffectFloatState floatState;
    copyParameterNames(parameterNames);

    if (kNumUnits > 1) {
        unitInputs = new (std::nothrow) float*[2]();
        unitOutputs = new (std::nothrow) float*[2]();
    }
    for (UnitOutput& out : unitOutput) {
        out.highPassLeft = new (std::nothrow) OnePoleHighPass();
        out.highPassRight = new (std::nothrow) OnePoleHighPass();
    }

    resetEngines();
    wetGain = 1.0f;
    dryGain = 0.0f;

    for (const edition::DefaultsStep& s : edition::kDefaultsOrder) {
        switch (s.step) {
            case edition::Step::Default:
                setParameter(s.target, edition::kParameters[s.target].defaultValue);
                break;
            case edition::Step::FixedSettings: applyFixedSettings(units[s.target]); break;
            case edition::Step::FixedMixes: applyFixedMixes(units[s.target]); break;
        }
    }
    createEditor();
}

void KvEffect::resetEngines() {
    ScopedEffectFloatState floatState;
    for (int u = 0; u < kNumUnits; ++u) resetUnit(u);

    std::memset(dryCopy, 0, sizeof dryCopy);
    std::memset(unitScratch, 0, sizeof unitScratch);
    std::memset(unitInputCopy, 0, sizeof unitInputCopy);

    for (UnitOutput& out : unitOutput)
        for (OnePoleHighPass* f : {out.highPassLeft, out.highPassRight})
            if (f) f->setSampleRate(sampleRate);
}

void KvEffect::apply(VstInt32 index, float value) {
    using edition::Setting;
    const edition::ParameterRow& row = edition::kParameters[index];
    const float v = applied::value(value);
    switch (row.setting) {
        case Setting::Level:
            unitRunning[row.unit] = mapping::levelRuns(v);
            units[row.unit].setParameter(EngineParam::Gain, v);
            break;
        case Setting::PreDelay: units[row.unit].setParameter(EngineParam::PreDelay, v); break;
        case Setting::Decay: {
            // The tank size follows the decay (which clears the tank), then
            // the feedback target.
            const float decay = applied::decay(value);
            units[row.unit].setParameter(EngineParam::Size, mapping::decaySize(decay));
            units[row.unit].setParameter(EngineParam::Decay, decay);
            break;
        }
        case Setting::LowPass:
            units[row.unit].setParameter(EngineParam::BandwidthFreq, mapping::lowPassBandwidth(v));
            break;
        case Setting::HighPass: {
            // A disabled pair keeps its last cutoff.
            UnitOutput& out = unitOutput[row.unit];
            out.highPassEnabled = mapping::highPassRuns(v);
            if (!out.highPassEnabled) break;
            if (out.highPassLeft) out.highPassLeft->setCutoff(v);
            if (out.highPassRight) out.highPassRight->setCutoff(v);
            break;
        }
        case Setting::Pan: {
            const mapping::PanGains pan = mapping::panGains(v);
            unitOutput[row.unit].panLeft = pan.left;
            unitOutput[row.unit].panRight = pan.right;
            break;
        }
        case Setting::Stereo: stereoSplit = mapping::stereoOn(v); break;
        case Setting::Mix: {
            const mapping::MixGains mix = mapping::mixGains(v);
            wetGain = mix.wet;
            dryGain = mix.dry;
            break;
        }
    }
}

void KvEffect::freeHeapObjects() {
    delete[] unitInputs;
    delete[] unitOutputs;
    unitInputs = unitOutputs = nullptr;
    for (UnitOutput& out : unitOutput) {
        delete out.highPassLeft;
        delete out.highPassRight;
        out.highPassLeft = out.highPassRight = nullptr;
    }
}

bool KvEffect::hasHeapObjects() const {
    if (kNumUnits > 1 && !(unitInputs && unitOutputs)) return false;
    for (const UnitOutput& out : unitOutput)
        if (!out.highPassLeft || !out.highPassRight) return false;
    return true;
}

// Brings a unit to the current rate, clears it and gives it its Decay again,
// whose tank size depends on the rate.
void KvEffect::resetUnit(int unit) {
    ReverbEngine& engine = units[unit];
    engine.setSampleRate(sampleRate);
    engine.reset();
    const VstInt32 decay = edition::parameterFor(edition::kParameters, unit, edition::Setting::Decay);
    setParameter(decay, parameterValues[decay]);
}

void KvEffect::createEditor() {
    // The editor attaches itself (setEditor) while it is made.
    if (makeEditor) makeEditor(this);
}

void KvEffect::close() { freeHeapObjects(); }

void KvEffect::suspend() { resetEngines(); }

void KvEffect::setSampleRate(float rate) {
    if (!(rate > 0.0f) || rate - rate != 0.0f) return;  // zero, negative, NaN, infinite
    if (rate == sampleRate) return;
    ScopedEffectFloatState floatState;
    sampleRate = rate;
    resetEngines();
    for (VstInt32 i = 0; i < edition::kNumParameters; ++i) setParameter(i, parameterValues[i]);
}

void KvEffect::setParameter(VstInt32 index, float value) {
    if (!edition::isParameter(index)) return;
    ScopedEffectFloatState floatState;
    parameterValues[index] = value;
    if (editor) editor->setParameter(index, value);
    apply(index, value);
}

float KvEffect::getParameter(VstInt32 index) {
    return edition::isParameter(index) ? parameterValues[index] : 0.0f;
}

void KvEffect::getParameterDisplay(VstInt32 index, char* text) {
    if (!text) return;
    if (edition::isParameter(index))
        formatFloat(parameterValues[index], text, edition::kParameterNameLength);
    else
        copyText(text, "    ", edition::kParameterNameLength);
    text[edition::kParameterNameLength] = '\0';
}

void KvEffect::getParameterName(VstInt32 index, char* text) {
    if (!text) return;
    if (edition::isParameter(index)) {
        // The field is not terminated when the name fills all of it.
        std::memcpy(text, parameterNames[index], edition::kParameterNameLength);
        text[edition::kParameterNameLength] = '\0';
    } else {
        copyText(text, "    ", edition::kParameterNameLength);
    }
}

bool KvEffect::getParameterProperties(VstInt32 index, VstParameterProperties* p) {
    if (!p || !edition::isParameter(index)) return false;
    const edition::ParameterRow& row = edition::kParameters[index];
    // Every field the flags do not announce stays zero. The short label too:
    // the names fill all 8 bytes of it, with no room for the terminating
    // zero, and hosts have them from effGetParamName anyway.
    std::memset(p, 0, sizeof *p);
    copyText(p->label, row.longName, kVstMaxLabelLen - 1);
    if (edition::isSwitch(row)) {
        p->flags |= kVstParameterIsSwitch | kVstParameterUsesIntegerMinMax;
        p->minInteger = 0;
        p->maxInteger = 1;
    }
    const int group = edition::groupNumber(edition::kParameters, index);
    if (group != 0) {
        p->flags |= kVstParameterSupportsDisplayCategory;
        p->category = static_cast<VstInt16>(group);
        p->numParametersInCategory =
            static_cast<VstInt16>(edition::groupSize(edition::kParameters, index));
        copyText(p->categoryLabel, row.group, kVstMaxCategLabelLen - 1);
    }
    return true;
}

VstInt32 KvEffect::getPlugCategory() { return kPlugCategRoomFx; }

void KvEffect::setProgramName(char* name) {
    if (!name) return;
    // strncpy pads a shorter name with zeros, as the field is kept.
    std::strncpy(programName, name, kProgramNameLength);
    programName[kProgramNameLength] = '\0';
}

void KvEffect::getProgramName(char* name) { copyText(name, programName, kProgramNameLength); }

bool KvEffect::getEffectName(char* name) {
    copyText(name, edition::kEffectName, kEffectNameLength);
    return true;
}

bool KvEffect::getVendorString(char* text) {
    copyText(text, edition::kVendor, kVendorTextLength);
    return true;
}

bool KvEffect::getProductString(char* text) {
    copyText(text, edition::kEffectName, kVendorTextLength);
    return true;
}

VstInt32 KvEffect::getVendorVersion() { return edition::kVendorVersion; }

}  // inline namespace EDITION_NAMESPACE
