// KvEffect as a host sees it, in both editions: identity, parameter table,
// names and displays, programs and stored state.
#include "effect/EditionFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "host/Opcodes.h"
#include "tests/effect/EffectTestSupport.h"

using namespace effect_test;

namespace {

// Expected host-visible identity of one edition; parameters is indexed by parameter number, one
// row for each.
struct Table {
    const EditionCase& edition;
    const char* name;
    VstInt32 uniqueId;
    std::vector<std::pair<std::string, std::string>> parameters;  // name, display
};

// Names are at most eight characters and repeat across the two units of the 14-parameter edition;
// each default display has six decimals, so it can be parsed back into the default value.
const Table kTables[] = {
    {kVesk,
     "Tovra Vesk",
     0x4B235433,
     {{"First Lv", "1.000000"},
      {"PreDelay", "0.000000"},
      {"Decay", "0.500000"},
      {"LowPass", "1.000000"},
      {"HighPass", "0.000000"},
      {"SecondLv", "1.000000"},
      {"PreDelay", "0.000000"},
      {"Decay", "0.500000"},
      {"LowPass", "1.000000"},
      {"HighPass", "0.000000"},
      {"Pan 1", "0.500000"},
      {"Pan 2", "0.500000"},
      {"Stereo", "0.000000"},
      {"Mix", "0.500000"}}},
    {kBrin,
     "Tovra Brin",
     0x4B235432,
     {{"PreDelay", "0.000000"},
      {"Decay", "0.500000"},
      {"LowPass", "1.000000"},
      {"HighPass", "0.000000"},
      {"Level", "0.500000"},
      {"Mix", "0.500000"}}},
};

// Passes every dispatcher argument with defaults, so a call spells out only what its opcode uses.
VstIntPtr dispatch(AEffect* e, VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                   void* ptr = nullptr, float opt = 0.0f) {
    return e->dispatcher(e, opcode, index, value, ptr, opt);
}

// Host text buffers, filled with a marker so that we see what was written.
struct Text {
    char c[80];
    // Filled with '#' so that a missing or misplaced terminator shows up as trailing '#'
    // characters in str().
    Text() { std::memset(c, '#', sizeof c); }
    std::string str() const { return std::string(c); }
};

TEST(KvEffect, IdentityAsTheHostSeesIt) {
    for (const Table& t : kTables) {
        SCOPED_TRACE(t.name);
        EffectPtr fx = makeEffect(t.edition);
        AEffect* e = fx->getEffectRecord();
        EXPECT_EQ(e->magic, kEffectMagic);
        EXPECT_EQ(e->uniqueID, t.uniqueId);
        // The host's parameter count must match the edition case used everywhere else in the
        // tests; there is one program and two channels in and out.
        EXPECT_EQ(e->numParams, t.edition.numParams);
        EXPECT_EQ(e->numPrograms, 1);
        EXPECT_EQ(e->numInputs, 2);
        EXPECT_EQ(e->numOutputs, 2);
        // No editor in these builds of the effect: replacing only.
        EXPECT_EQ(e->flags, effFlagsCanReplacing);
        // The rate is 44100 before any host has set one.
        EXPECT_EQ(fx->getSampleRate(), 44100.0f);

        Text name, vendor, product;
        EXPECT_EQ(dispatch(e, effGetEffectName, 0, 0, name.c), 1);
        EXPECT_EQ(name.str(), t.name);
        EXPECT_EQ(dispatch(e, effGetVendorString, 0, 0, vendor.c), 1);
        EXPECT_EQ(vendor.str(), "Korvid Dot Com");
        EXPECT_EQ(dispatch(e, effGetProductString, 0, 0, product.c), 1);
        EXPECT_EQ(product.str(), t.name);
        // Versions, category and tail size are fixed values returned by the dispatcher; a tail
        // size of 0 is what the host is told.
        EXPECT_EQ(dispatch(e, effGetVendorVersion), 1000);
        EXPECT_EQ(dispatch(e, effGetVstVersion), 2400);
        EXPECT_EQ(dispatch(e, effGetPlugCategory), 6);  // a room effect
        EXPECT_EQ(dispatch(e, effGetTailSize), 0);
    }
}

TEST(KvEffect, ParameterTableNamesDefaultsAndDisplays) {
    for (const Table& t : kTables) {
        SCOPED_TRACE(t.name);
        EffectPtr fx = makeEffect(t.edition);
        AEffect* e = fx->getEffectRecord();
        // Asserted first, so the loop below never reads past the rows of the table.
        ASSERT_EQ(static_cast<int>(t.parameters.size()), t.edition.numParams);
        for (int i = 0; i < t.edition.numParams; ++i) {
            SCOPED_TRACE("parameter " + std::to_string(i));
            Text name, display, label;
            dispatch(e, effGetParamName, i, 0, name.c);
            dispatch(e, effGetParamDisplay, i, 0, display.c);
            dispatch(e, effGetParamLabel, i, 0, label.c);
            EXPECT_EQ(name.str(), t.parameters[i].first);
            EXPECT_EQ(display.str(), t.parameters[i].second);
            EXPECT_EQ(label.str(), "");
            // The stored default must equal its own display parsed back; for example "0.500000"
            // gives 0.5f, so the table and the display format agree.
            EXPECT_EQ(e->getParameter(e, i), std::stof(t.parameters[i].second));
            EXPECT_EQ(dispatch(e, effCanBeAutomated, i), 1);
        }
        // An 8-character name comes back whole, with its zero at text[8].
        Text full;
        // Index 1 of the 14-parameter edition and index 0 of the 6-parameter edition are both
        // "PreDelay", exactly eight characters; comparing 9 bytes also checks the zero at text[8].
        dispatch(e, effGetParamName, t.edition.numParams == 14 ? 1 : 0, 0, full.c);
        EXPECT_EQ(std::memcmp(full.c, "PreDelay\0", 9), 0);

        // One past the table, and far outside it.
        for (int index : {t.edition.numParams, -1, 1000}) {
            SCOPED_TRACE("index " + std::to_string(index));
            Text name, display;
            dispatch(e, effGetParamName, index, 0, name.c);
            dispatch(e, effGetParamDisplay, index, 0, display.c);
            // Out-of-range indices get four spaces as name and display, and 0 as value.
            EXPECT_EQ(name.str(), "    ");
            EXPECT_EQ(display.str(), "    ");
            EXPECT_EQ(e->getParameter(e, index), 0.0f);
            e->setParameter(e, index, 0.75f);  // ignored
        }
        // Re-reading every default shows that none of the ignored writes above landed on a real
        // parameter.
        for (int i = 0; i < t.edition.numParams; ++i)
            EXPECT_EQ(e->getParameter(e, i), std::stof(t.parameters[i].second));
    }
}

// effGetParameterProperties: what hosts that show more than 8 characters
// see of each parameter.
TEST(KvEffect, ParameterPropertiesForHostsThatShowMore) {
    // The split is announced as an integer switch, which is why its row expects maxInteger 1 and
    // every other row 0.
    constexpr VstInt32 kSwitch = kVstParameterIsSwitch | kVstParameterUsesIntegerMinMax;
    constexpr VstInt32 kGroup = kVstParameterSupportsDisplayCategory;
    // Expected properties of one parameter; category 0 with 0 members means the parameter belongs
    // to no group.
    struct Row {
        const char* label;
        VstInt32 flags;
        VstInt32 maxInteger;
        VstInt16 category;
        VstInt16 inCategory;
        const char* categoryLabel;
    };
    // The ten unit parameters form two groups of five, categories 1 and 2; pans, split and mix
    // stay ungrouped.
    const Row vesk[] = {
        {"Reverb 1 level", kGroup, 0, 1, 5, "Reverb 1"},
        {"Reverb 1 pre-delay", kGroup, 0, 1, 5, "Reverb 1"},
        {"Reverb 1 decay", kGroup, 0, 1, 5, "Reverb 1"},
        {"Reverb 1 low-pass", kGroup, 0, 1, 5, "Reverb 1"},
        {"Reverb 1 high-pass", kGroup, 0, 1, 5, "Reverb 1"},
        {"Reverb 2 level", kGroup, 0, 2, 5, "Reverb 2"},
        {"Reverb 2 pre-delay", kGroup, 0, 2, 5, "Reverb 2"},
        {"Reverb 2 decay", kGroup, 0, 2, 5, "Reverb 2"},
        {"Reverb 2 low-pass", kGroup, 0, 2, 5, "Reverb 2"},
        {"Reverb 2 high-pass", kGroup, 0, 2, 5, "Reverb 2"},
        {"Reverb 1 pan", 0, 0, 0, 0, ""},
        {"Reverb 2 pan", 0, 0, 0, 0, ""},
        {"Stereo split", kSwitch, 1, 0, 0, ""},
        {"Dry/wet mix", 0, 0, 0, 0, ""},
    };
    // The 6-parameter edition announces no groups or switches, only longer labels.
    const Row brin[] = {
        {"Pre-delay", 0, 0, 0, 0, ""}, {"Decay", 0, 0, 0, 0, ""},
        {"Low-pass", 0, 0, 0, 0, ""},  {"High-pass", 0, 0, 0, 0, ""},
        {"Reverb level", 0, 0, 0, 0, ""}, {"Dry/wet mix", 0, 0, 0, 0, ""},
    };
    const struct {
        const EditionCase& edition;
        const Row* rows;
    } editions[] = {{kVesk, vesk}, {kBrin, brin}};

    for (const auto& ed : editions) {
        SCOPED_TRACE(ed.edition.label);
        EffectPtr fx = makeEffect(ed.edition);
        AEffect* e = fx->getEffectRecord();
        for (int i = 0; i < ed.edition.numParams; ++i) {
            SCOPED_TRACE("parameter " + std::to_string(i));
            const Row& want = ed.rows[i];
            // A host's record holds whatever was there before.
            VstParameterProperties p;
            // Any field the effect does not write keeps 0x5A bytes and so fails the zero checks
            // below.
            std::memset(&p, 0x5A, sizeof p);
            // A valid index returns 1.
            ASSERT_EQ(dispatch(e, effGetParameterProperties, i, 0, &p), 1);
            EXPECT_STREQ(p.label, want.label);
            EXPECT_EQ(p.flags, want.flags);
            EXPECT_EQ(p.minInteger, 0);
            EXPECT_EQ(p.maxInteger, want.maxInteger);
            EXPECT_EQ(p.category, want.category);
            EXPECT_EQ(p.numParametersInCategory, want.inCategory);
            EXPECT_STREQ(p.categoryLabel, want.categoryLabel);
            // Everything the flags do not announce is zero.
            EXPECT_EQ(p.stepFloat, 0.0f);
            EXPECT_EQ(p.smallStepFloat, 0.0f);
            EXPECT_EQ(p.largeStepFloat, 0.0f);
            EXPECT_EQ(p.stepInteger, 0);
            EXPECT_EQ(p.largeStepInteger, 0);
            EXPECT_EQ(p.displayIndex, 0);
            EXPECT_EQ(p.reserved, 0);
            const char zeros[16] = {};
            EXPECT_EQ(std::memcmp(p.shortLabel, zeros, sizeof p.shortLabel), 0);
            EXPECT_EQ(std::memcmp(p.future, zeros, sizeof p.future), 0);
        }
        // Outside the table: 0, and the host's record as it was.
        for (int index : {ed.edition.numParams, -1, 1000}) {
            SCOPED_TRACE("index " + std::to_string(index));
            VstParameterProperties p, before;
            std::memset(&p, 0x5A, sizeof p);
            before = p;
            // 0 is returned, and comparing against the saved copy proves that not one byte of the
            // record was written.
            EXPECT_EQ(dispatch(e, effGetParameterProperties, index, 0, &p), 0);
            EXPECT_EQ(std::memcmp(&p, &before, sizeof p), 0);
        }
        // A valid index with a null record also returns 0.
        EXPECT_EQ(dispatch(e, effGetParameterProperties, 0, 0, nullptr), 0);
    }
}

// Values outside 0..1 are kept as given, and the display is cut to eight characters: -0.25 prints
// as "-0.25000", while 1e9 and infinity both show "Huge!".
TEST(KvEffect, ValuesAreStoredAndShownAsGiven) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float value;
        const char* display;
    } cases[] = {
        {0.25f, "0.250000"}, {1.0f / 9.0f, "0.111111"}, {-0.25f, "-0.25000"},
        {2.0f, "2.000000"},  {1e9f, "Huge!"},           {inf, "Huge!"},
    };
    for (const EditionCase& ed : kEditions) {
        EffectPtr fx = makeEffect(ed);
        for (int i = 0; i < ed.numParams; ++i) {
            for (const auto& c : cases) {
                SCOPED_TRACE(std::string(ed.label) + " parameter " + std::to_string(i) + " = " +
                             c.display);
                fx->setParameter(i, c.value);
                // Compared through bitsOf rather than with float ==.
                EXPECT_EQ(bitsOf(fx->getParameter(i)), bitsOf(c.value));
                char text[16];
                fx->getParameterDisplay(i, text);
                EXPECT_STREQ(text, c.display);
            }
            // NaN is checked with isnan because NaN never equals itself; its display is not
            // asserted.
            fx->setParameter(i, nan);
            EXPECT_TRUE(std::isnan(fx->getParameter(i)));
        }
    }
}

// The single program has a settable name, and chunks are refused in both directions.
TEST(KvEffect, ProgramNameAndNoChunks) {
    for (const EditionCase& ed : kEditions) {
        SCOPED_TRACE(ed.label);
        EffectPtr fx = makeEffect(ed);
        AEffect* e = fx->getEffectRecord();
        Text name;
        dispatch(e, effGetProgramName, 0, 0, name.c);
        EXPECT_EQ(name.str(), "Default");
        EXPECT_EQ(dispatch(e, effGetProgram), 0);

        // A long name keeps its first 24 characters, terminated at [24].
        char longName[] = "abcdefghijklmnopqrstuvwxyz0123";
        // The 30-character name keeps its first 24 letters, "abcdefghijklmnopqrstuvwx".
        dispatch(e, effSetProgramName, 0, 0, longName);
        Text got;
        dispatch(e, effGetProgramName, 0, 0, got.c);
        EXPECT_EQ(got.str(), "abcdefghijklmnopqrstuvwx");
        // A shorter one replaces it completely.
        char shortName[] = "Hall";
        dispatch(e, effSetProgramName, 0, 0, shortName);
        dispatch(e, effGetProgramName, 0, 0, got.c);
        EXPECT_EQ(got.str(), "Hall");

        // Only program 0 exists, so selecting 1, -1 or 5 leaves the current program at 0.
        for (VstIntPtr program : {1, -1, 5}) {
            dispatch(e, effSetProgram, 0, program);
            EXPECT_EQ(dispatch(e, effGetProgram), 0);
        }

        // The pointer is preset to a known address; effGetChunk returning 0 and leaving it there
        // shows that no chunk is offered.
        void* chunk = &name;
        EXPECT_EQ(dispatch(e, effGetChunk, 0, 0, &chunk), 0);
        EXPECT_EQ(chunk, &name);
        float data[4] = {0.9f, 0.9f, 0.9f, 0.9f};
        // 16 bytes of 0.9 are refused with 0, and Mix keeps its default 0.5, so no parameter was
        // read from them.
        EXPECT_EQ(dispatch(e, effSetChunk, 0, sizeof data, data), 0);
        EXPECT_EQ(e->getParameter(e, ed.mix), 0.5f);
        EXPECT_EQ(e->flags & effFlagsProgramChunks, 0);
    }
}

// What a host does when it saves a project and loads it into a new effect:
// read every parameter, give them back in another order.
TEST(KvEffect, RestoredSettingsGiveTheSameStateAndSound) {
    for (const EditionCase& ed : kEditions) {
        SCOPED_TRACE(ed.label);
        EffectPtr original = makeEffect(ed);
        // Each value is (i*37 % 11 + 1)/12, between 1/12 and 11/12; for example i = 1 gives 37 %
        // 11 = 4, so 5/12.
        for (int i = 0; i < ed.numParams; ++i)
            original->setParameter(i, static_cast<float>((i * 37 % 11) + 1) / 12.0f);

        EffectPtr restored = makeEffect(ed);
        // Restored in reverse order, so any setting derived from several parameters must come out
        // the same whatever order the host uses.
        for (int i = ed.numParams - 1; i >= 0; --i)
            restored->setParameter(i, original->getParameter(i));

        for (int i = 0; i < ed.numParams; ++i) {
            EXPECT_EQ(restored->getParameter(i), original->getParameter(i));
            char a[16], b[16];
            original->getParameterDisplay(i, a);
            restored->getParameterDisplay(i, b);
            EXPECT_STREQ(a, b);
        }
        const Stereo input = testSignal(30000);
        // Equal sound shows that the derived engine state matches, not only the stored values and
        // displays.
        EXPECT_TRUE(render(*original, input, 512) == render(*restored, input, 512));
    }
}

}  // namespace
