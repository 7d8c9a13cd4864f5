// KvEffect: the plug-in's effect class, one implementation for every
// edition, built over the edition's table (Edition.h): its units, what each
// parameter drives and the order of the defaults all come from there.
//
// What a host sees of the effect: its identity, its parameter table with
// names and eight-character value displays (and, for hosts that ask, long
// names, the switch and the groups), one program "Default" and no chunks; the parameter values are the effect's whole stored state. What it
// hears: processReplacing runs the reverb units (two in Vesk, one in Brin),
// their output high-pass filters, the pans and the dry/wet mix.
//
// Parameters: every value given is stored and shown as given; values inside
// 0..1 are applied as the edition's table says, values outside are limited
// on their way to the sound (AppliedValue.h). An index outside the table is
// ignored (reads 0, name and display "    ").
//
// Audio: two channels in, two out, any number of frames; outputs may be the
// input buffers. Blocks longer than kMaxBlock are processed in slices of
// kMaxBlock frames, with the same result as the host giving such blocks
// itself. NaN and infinite input samples never reach the reverb units (they
// would stay in its tank for ever); the dry part carries them as they came.
// The result does not depend on the floating-point control state of the
// calling thread.
//
// Threads: no locks. setParameter may run on any host thread while
// processReplacing runs on the audio thread; the fields it changes are plain
// 32-bit values that the signal path reads once per slice (a unit's size is
// taken over by the unit itself at its next block).
#pragma once

#include "dsp/OnePoleHighPass.h"
#include "dsp/Realtime.h"
#include "dsp/ReverbEngine.h"
#include "effect/Edition.h"
#include "effect/EditionFactory.h"
#include "host/AudioEffectX.h"

inline namespace EDITION_NAMESPACE {

class KvEffect : public AudioEffectX {
public:
    // Frames the internal buffers hold; longer blocks are sliced.
    static constexpr VstInt32 kMaxBlock = 2048;

    // makeEditor, when given, makes the effect's editor as the last step of
    // the construction (it may answer null: no editor).
    explicit KvEffect(audioMasterCallback hostCallback, EditorFactory makeEditor = nullptr);
    ~KvEffect() override;

    void close() override;
    void suspend() override;
    // Ignores rates that are zero, negative or not finite.
    void setSampleRate(float rate) override;
    void reservedFloat(float) override {}

    TOVRA_REALTIME void processReplacing(float** inputs, float** outputs,
                                         VstInt32 sampleFrames) override;

    void setParameter(VstInt32 index, float value) override;
    float getParameter(VstInt32 index) override;
    void getParameterDisplay(VstInt32 index, char* text) override;
    void getParameterName(VstInt32 index, char* text) override;

    void setProgramName(char* name) override;
    void getProgramName(char* name) override;

    // The long name, the switch and the group of a parameter, from the
    // edition's table; false (the record untouched) outside the table.
    bool getParameterProperties(VstInt32 index, VstParameterProperties* p) override;
    // A reverb: the room-effect category.
    VstInt32 getPlugCategory() override;

    bool getEffectName(char* name) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;
    VstInt32 getVendorVersion() override;

    // Called once, as the constructor's last step: names, heap objects,
    // resetEngines, the defaults, the editor.
    virtual void initialise();

    // Brings the units, buffers and high-pass filters to the current sample
    // rate and clears their history.
    void resetEngines();

private:
    static constexpr int kProgramNameLength = 24;
    static constexpr int kNumUnits = edition::kNumUnits;

    // A unit's output stage: its high-pass pair and its pan gains.
    struct UnitOutput {
        bool highPassEnabled = false;
        OnePoleHighPass* highPassLeft = nullptr;
        OnePoleHighPass* highPassRight = nullptr;
        // A unit without a Pan parameter reaches both channels at full level.
        float panLeft = 1.0f;
        float panRight = 1.0f;
    };

    // Applies a stored value to the units, filters and gains.
    void apply(VstInt32 index, float value);
    void resetUnit(int unit);
    // The editor makeEditor makes, if any; initialise's last step.
    void createEditor();
    void freeHeapObjects();
    // True when initialise made every heap object; without them the effect
    // passes its input through unchanged.
    bool hasHeapObjects() const;

    TOVRA_REALTIME void processSlice(float** inputs, float** outputs, VstInt32 frames);
    // The units' result, weighted, plus the dry part, into outputs.
    TOVRA_REALTIME void runUnits(float* const source[2], float** outputs, VstInt32 frames);

    char programName[kProgramNameLength + 1];
    EditorFactory makeEditor = nullptr;
    float parameterValues[edition::kNumParameters];
    char parameterNames[edition::kNumParameters][edition::kParameterNameLength];

    // Channel-pointer pairs for the first unit while two units run side by
    // side (heap objects, with the filters); null in one-unit editions.
    float** unitInputs = nullptr;
    float** unitOutputs = nullptr;
    ReverbEngine units[kNumUnits];
    UnitOutput unitOutput[kNumUnits];
    // A unit whose Level is 0 may stop: the second unit of a two-unit
    // edition does (the first always runs).
    bool unitRunning[kNumUnits] = {};
    float wetGain = 0.0f;
    float dryGain = 0.0f;
    // "Stereo": the first unit takes the left input, the second the right.
    bool stereoSplit = false;

    float dryCopy[2][kMaxBlock];
    // The first unit's output while the second one runs beside it.
    float unitScratch[2][kNumUnits > 1 ? kMaxBlock : 1];
    // The input as the units get it when the host's block holds samples
    // they must not see (NaN, infinity); see processSlice.
    float unitInputCopy[2][kMaxBlock];
};

}  // inline namespace EDITION_NAMESPACE
