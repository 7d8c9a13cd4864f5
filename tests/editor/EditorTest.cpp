// The editor of one edition (this file is compiled once per edition) on the
// native stand-ins: the recording drawing backend holds the three images, the
// stand-in window layer takes the scripted mouse input, and a recording host
// sees what the effect asks of it.
#include "editor/Editor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tests/editor/EditorTestSupport.h"
#include "toolkit/CAnimKnob.h"
#include "toolkit/CDrawContext.h"
#include "toolkit/CFontDesc.h"
#include "toolkit/CFrame.h"
#include "toolkit/COnOffButton.h"
#include "toolkit/CParamDisplay.h"
#include "toolkit/StandInFramePlatform.h"
#include "toolkit/platform/native/RasterBackend.h"

using namespace editor_test;
using namespace editor_layout;
using namespace toolkit;

namespace {

// The knob strip holds 97 frames, each 40 px tall. A value v shows frame int(v * 96); for example
// 0.3 shows frame 28.
constexpr int32_t kStripFrames = 97;
constexpr uint32_t kBackground = 0xFF302838;
constexpr uint32_t kSwitchDown = 0xFF00FF00;  // upper half, value 0
constexpr uint32_t kSwitchUp = 0xFFFF0000;    // lower half, any other value

// The switch's left edge, where the edition has one.
constexpr int32_t switchLeft() {
    // The loop runs at compile time. It returns 0 when the edition's table has no switch, so
    // kSwitchLeft means something only where kHasSwitch holds.
    for (const Placement& p : kPlacements)
        if (p.kind == ControlKind::Switch) return p.left;
    return 0;
}
constexpr int32_t kSwitchLeft = switchLeft();

#if defined(TOVRA_EDITION_VESK) && TOVRA_EDITION_VESK
// The width must match the background image, because the editor reports its size from that image.
// kMix is the parameter that mixPlacement looks up.
constexpr int32_t kWidth = 642;
constexpr int32_t kMix = 13;
#else
constexpr int32_t kWidth = 310;
constexpr int32_t kMix = 5;
#endif
constexpr int32_t kHeight = 120;

// Strip frame k is filled with a colour of its own, so a drawn knob tells
// which frame it shows.
uint32_t stripColour(int32_t frame) { return 0xFF000000u | 0x100u * static_cast<uint32_t>(frame + 1); }

// A knob is 40 by 40, the size of one strip frame.
CRectangle knobRect(int32_t left) { return CRectangle(left, kKnobTop, left + 40, kKnobTop + 40); }
CRectangle displayRect(int32_t left) {
    // Its display sits 2 px to the right of the knob's left edge and is 40 px wide: a knob at left
    // 100 has its display span 102 to 142.
    return CRectangle(left + 2, kDisplayTop, left + 42, kDisplayBottom);
}
::VstKeyCode arrowUp() {
    ::VstKeyCode k;
    // Only the virtual code is set. The tests send it to the focused knob to start a one-step edit
    // gesture.
    k.virt = 12;
    return k;
}
CPosition centreOf(const CRectangle& r) {
    // Integer division: a knob at left 100 has its centre at x 120, y kKnobTop + 20.
    return CPosition((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

std::string twoDecimals(float v) {
    char text[32];
    // The format the display is expected to use: 0.3f gives "0.30".
    std::snprintf(text, sizeof text, "%2.2f", static_cast<double>(v));
    return text;
}

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        RasterBackend& backend = RasterBackend::instance();
        // Clearing the shared backend first stops images and counts left over from another test
        // from leaking into this one.
        backend.reset();
        backend.addImageResource(kBackgroundResource, RasterSurface(kWidth, kHeight, kBackground));
        // Each 40-row band of the strip gets the colour of its frame index, y / 40.
        RasterSurface strip(40, 40 * kStripFrames);
        for (int32_t y = 0; y < strip.height; ++y)
            for (int32_t x = 0; x < strip.width; ++x) strip.setPixel(x, y, stripColour(y / 40));
        backend.addImageResource(kKnobStripResource, strip);
        // The lever image is 12 by 44. Its top 22 rows are kSwitchDown and its bottom 22 rows
        // kSwitchUp; the 12 by 22 switch shows one half, chosen by its value.
        RasterSurface lever(12, 44, kSwitchDown);
        for (int32_t y = 22; y < 44; ++y)
            for (int32_t x = 0; x < 12; ++x) lever.setPixel(x, y, kSwitchUp);
        backend.addImageResource(kSwitchResource, lever);

        effect = new TestEffect(kParameterCount);
        editor = new Editor(effect);  // owned by the effect
        // Every parameter starts at 0.5, so each control begins mid-range unless a test changes
        // it.
        for (int32_t i = 0; i < kParameterCount; ++i) effect->setParameter(i, 0.5f);
    }
    void TearDown() override {
        // Deleting the effect also destroys the editor and any frame it still has open. The fonts
        // and backend are then cleared so isRunning and liveObjects start fresh in the next test.
        delete effect;
        CFontDesc::dropStaticPlatformFonts();
        RasterBackend::instance().reset();
    }

    void open() {
        // A failed ASSERT here returns only from this helper, and the calling test carries on.
        ASSERT_TRUE(editor->open(&parentWindow));
        ASSERT_NE(editor->frame, nullptr);
    }
    StandInFramePlatform& window() {
        return *static_cast<StandInFramePlatform*>(editor->frame->getPlatform());
    }
    // Draws the whole frame onto `screen`, leaving every control clean.
    void paint() {
        // The context is dropped through release rather than delete.
        auto* context = new CDrawContext(editor->frame, &screen, nullptr);
        editor->frame->drawInRect(context, CRectangle(0, 0, kWidth, kHeight));
        context->release();
    }
    std::vector<std::string> textsDrawnBy(CView* view) {
        // Earlier calls are cleared, so only the strings this one view draws are collected.
        RasterBackend::instance().clearCalls();
        auto* context = new CDrawContext(editor->frame, &screen, nullptr);
        view->draw(context);
        context->release();
        std::vector<std::string> texts;
        for (const auto& call : RasterBackend::instance().callsOf(RasterBackend::Op::DrawString))
            texts.push_back(call.text);
        return texts;
    }
    // The strip frame a painted knob shows, -1 when its centre shows none.
    int32_t frameShownAt(const CRectangle& knob) {
        // The knob's centre pixel is sampled, which lies inside the strip frame it shows.
        const uint32_t pixel = screen.pixel(knob.left + 20, knob.top + 20);
        for (int32_t k = 0; k < kStripFrames; ++k)
            if (pixel == stripColour(k)) return k;
        return -1;
    }
    const Placement& mixPlacement() {
        for (const Placement& p : kPlacements)
            if (p.parameter == kMix) return p;
        // Falls back to the first placement if no placement uses kMix.
        return kPlacements[0];
    }

    RecordingHost host;
    TestEffect* effect = nullptr;
    Editor* editor = nullptr;
    int parentWindow = 0;
    RasterSurface screen{kWidth, kHeight};
};

TEST_F(EditorTest, ReportsTheBackgroundSizeBeforeAnyOpen) {
    ERect* rect = nullptr;
    ASSERT_TRUE(editor->getRect(&rect));
    EXPECT_EQ(rect->top, 0);
    EXPECT_EQ(rect->left, 0);
    EXPECT_EQ(rect->bottom, kHeight);
    EXPECT_EQ(rect->right, kWidth);
    EXPECT_FALSE(editor->isOpen());
}

// Children must follow the table order: each knob is directly followed by its display, and a
// switch adds a single child. The final count proves there are no other children. Opening also
// sets the shared knob mode to 2.
TEST_F(EditorTest, OpenBuildsTheLayoutInTableOrder) {
    open();
    EXPECT_TRUE(editor->isOpen());
    CFrame* frame = editor->frame;
    EXPECT_EQ(frame->getViewRect(), CRectangle(0, 0, kWidth, kHeight));
    int32_t child = 0;
    for (const Placement& p : kPlacements) {
        SCOPED_TRACE(p.parameter);
        if (p.kind == ControlKind::Knob) {
            CAnimKnob* knob = editor->knobFor(p.parameter);
            ASSERT_NE(knob, nullptr);
            EXPECT_EQ(frame->childAt(child++), knob);
            EXPECT_EQ(knob->getViewRect(), knobRect(p.left));
            EXPECT_EQ(knob->getTag(), p.parameter);
            EXPECT_EQ(knob->getListener(), editor);
            EXPECT_EQ(knob->getFrameCount(), kStripFrames);
            EXPECT_EQ(knob->getFrameHeight(), 40);
            EXPECT_EQ(knob->getHandleInset(), 0);
            EXPECT_FLOAT_EQ(knob->getDefaultValue(), 0.5f);
            EXPECT_FLOAT_EQ(knob->getWheelStep(), 0.1f);

            CParamDisplay* display = editor->displayFor(p.parameter);
            ASSERT_NE(display, nullptr);
            EXPECT_EQ(frame->childAt(child++), display);
            EXPECT_EQ(display->getViewRect(), displayRect(p.left));
            EXPECT_EQ(display->getFont(), kFontSize11);
            EXPECT_EQ(display->getFontColor(), kColorWhite);
            EXPECT_EQ(display->getBackColor(), kColorBlack);
            EXPECT_EQ(display->getFrameColor(), kColorWhite);
            EXPECT_TRUE(display->isTransparent());
            EXPECT_EQ(display->getListener(), nullptr);
            EXPECT_EQ(editor->switchFor(p.parameter), nullptr);
        } else {
            CControl* button = editor->switchFor(p.parameter);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(frame->childAt(child++), button);
            EXPECT_TRUE(button->isKindOf("COnOffButton"));
            EXPECT_EQ(button->getViewRect(), CRectangle(kSwitchLeft, kSwitchTop, kSwitchLeft + 12,
                                                         kSwitchTop + 22));
            EXPECT_EQ(button->getTag(), p.parameter);
            EXPECT_EQ(static_cast<COnOffButton*>(button)->getNotifyOrder(), kNotifyAfterIdle);
            EXPECT_EQ(editor->knobFor(p.parameter), nullptr);
            EXPECT_EQ(editor->displayFor(p.parameter), nullptr);
        }
    }
    EXPECT_EQ(frame->childCount(), child);
    EXPECT_EQ(AEffGUIEditor::knobMode(), 2);
}

TEST_F(EditorTest, EveryControlStartsAtTheEffectsValue) {
    // Parameter 0 gets 0.05, which should show strip frame 4 and the text "0.05".
    for (int32_t i = 0; i < kParameterCount; ++i) effect->setParameter(i, (i + 1) / 20.0f);
    open();
    paint();
    for (const Placement& p : kPlacements) {
        SCOPED_TRACE(p.parameter);
        const float v = (p.parameter + 1) / 20.0f;
        if (p.kind == ControlKind::Knob) {
            EXPECT_EQ(frameShownAt(knobRect(p.left)), static_cast<int32_t>(v * 96.0f));
            EXPECT_EQ(textsDrawnBy(editor->displayFor(p.parameter)),
                      std::vector<std::string>{twoDecimals(v)});
        } else {
            // Any nonzero value shows the lower half. The sampled pixel (6, 11) lies inside the 12
            // by 22 switch.
            EXPECT_EQ(screen.pixel(kSwitchLeft + 6, kSwitchTop + 11), kSwitchUp);
        }
    }
}

// A value set through the effect draws nothing at once. The next idle invalidates only that
// parameter's knob and then its display, or the switch alone. Painting after each step cleans the
// frame before the next parameter is tried.
TEST_F(EditorTest, HostAutomationRedrawsOnlyThatParametersControlsAtTheNextIdle) {
    open();
    paint();
    for (const Placement& p : kPlacements) {
        SCOPED_TRACE(p.parameter);
        window().invalidated.clear();
        effect->setParameter(p.parameter, 0.8f);  // the host's setParameter
        EXPECT_TRUE(window().invalidated.empty()) << "nothing is drawn before the idle pass";
        editor->idle();
        std::vector<CRectangle> expected;
        if (p.kind == ControlKind::Knob)
            expected = {knobRect(p.left), displayRect(p.left)};
        else
            expected = {CRectangle(kSwitchLeft, kSwitchTop, kSwitchLeft + 12, kSwitchTop + 22)};
        EXPECT_EQ(window().invalidated, expected);
        paint();
    }
}

TEST_F(EditorTest, ValuesOutsideTheParametersAndWhileClosedChangeNothing) {
    effect->setParameter(0, 0.25f);
    // Closed, this value is dropped: after opening, the knob shows the effect's 0.25.
    editor->setParameter(0, 0.9f);  // closed: ignored
    open();
    EXPECT_FLOAT_EQ(editor->knobFor(kPlacements[0].parameter)->getValue(),
                    effect->getParameter(kPlacements[0].parameter));
    paint();
    window().invalidated.clear();
    // Indices at or above kParameterCount, and below 0, cause no invalidation.
    editor->setParameter(kParameterCount, 0.5f);
    editor->setParameter(20, 0.5f);
    editor->setParameter(-1, 0.5f);
    editor->idle();
    EXPECT_TRUE(window().invalidated.empty());
}

// The knob is dragged up 1 px at a time from 0.5, with one automate per pixel at 0.5 + d / 200 (d
// = 4 gives 0.520). The gesture ends at 0.55 inside one begin-edit and end-edit pair, and the
// display follows the value.
TEST_F(EditorTest, DraggingMixAutomatesItAtOneTwoHundredthPerPixel) {
    open();
    const CPosition start = centreOf(knobRect(mixPlacement().left));
    window().pressButton(start, kButtonLeft);
    for (int32_t d = 1; d <= 10; ++d)
        window().movePointer(CPosition(start.x, start.y - d), kButtonLeft);
    window().releaseButton(CPosition(start.x, start.y - 10), kButtonLeft);

    std::vector<std::string> expected{"begin-edit " + std::to_string(kMix)};
    for (int32_t d = 1; d <= 10; ++d) {
        char line[40];
        std::snprintf(line, sizeof line, "automate %d %.3f", kMix, 0.5 + d / 200.0);
        expected.push_back(line);
    }
    expected.push_back("end-edit " + std::to_string(kMix));
    EXPECT_EQ(host.lines(), expected);
    EXPECT_NEAR(effect->getParameter(kMix), 0.55f, 1e-6f);
    EXPECT_NEAR(editor->displayFor(kMix)->getValue(), 0.55f, 1e-6f);
}

TEST_F(EditorTest, ControlClickResetsToHalfAndTheWheelStepsATenth) {
    effect->setParameter(kMix, 0.8f);
    open();
    const CPosition centre = centreOf(knobRect(mixPlacement().left));
    window().pressButton(centre, kButtonLeft | kModifierControl);
    window().releaseButton(centre, kButtonLeft | kModifierControl);
    EXPECT_FLOAT_EQ(effect->getParameter(kMix), 0.5f);
    const std::string m = std::to_string(kMix);
    // A control-click is expected to nest two begin-edits around a single automate back to 0.5,
    // then end both.
    EXPECT_EQ(host.lines(), (std::vector<std::string>{"begin-edit " + m, "begin-edit " + m,
                                                      "automate " + m + " 0.500", "end-edit " + m,
                                                      "end-edit " + m}));
    host.clear();
    // A wheel turn of 120 adds 0.1 (0.5 to 0.6) in its own begin, automate and end sequence.
    window().turnWheel(centre, 120);
    EXPECT_NEAR(effect->getParameter(kMix), 0.6f, 1e-6f);
    EXPECT_EQ(host.lines(), (std::vector<std::string>{"begin-edit " + m, "automate " + m + " 0.600",
                                                      "end-edit " + m}));
}

TEST_F(EditorTest, ClickingTheSwitchSetsStereoAfterRepainting) {
    if (!kHasSwitch) GTEST_SKIP() << "this edition has no switch";
    open();
    const CPosition centre(kSwitchLeft + 6, kSwitchTop + 11);
    window().pressButton(centre, kButtonLeft);
    window().releaseButton(centre, kButtonLeft);
    EXPECT_FLOAT_EQ(effect->getParameter(12), 1.0f);
    // The host's "idle" comes before the edit requests, which fits the button's kNotifyAfterIdle
    // notify order; the value goes from 0 to 1.
    EXPECT_EQ(host.lines(), (std::vector<std::string>{"idle", "begin-edit 12", "automate 12 1.000",
                                                      "end-edit 12"}));
}

TEST_F(EditorTest, HostSwitchValueShowsTheLeverWithoutTouchingKnobs) {
    if (!kHasSwitch) GTEST_SKIP() << "this edition has no switch";
    open();
    paint();
    effect->setParameter(12, 0.3f);
    for (const Placement& p : kPlacements) {
        if (p.kind == ControlKind::Knob) {
            // Changing the switch's parameter must leave every knob clean.
            EXPECT_FALSE(editor->knobFor(p.parameter)->isDirty());
        }
    }
    paint();
    EXPECT_EQ(screen.pixel(kSwitchLeft + 6, kSwitchTop + 11), kSwitchUp);
}

TEST_F(EditorTest, ReopeningBuildsNewControlsInLinearKnobMode) {
    open();
    editor->close();
    // Closing drops the frame and the controls that knobFor returns.
    EXPECT_EQ(editor->frame, nullptr);
    EXPECT_FALSE(editor->isOpen());
    EXPECT_EQ(editor->knobFor(kMix), nullptr);
    editor->setKnobMode(1);
    effect->setParameter(kMix, 0.2f);  // while closed
    open();
    // The mode set while closed is replaced by 2 when the editor opens, and the knob takes the
    // value the effect got while closed.
    EXPECT_EQ(AEffGUIEditor::knobMode(), 2);
    EXPECT_FLOAT_EQ(editor->knobFor(kMix)->getValue(), 0.2f);
    // Linear: pressing does not jump to the pointer's angle; moving 10 px up adds 0.05.
    const CRectangle knob = knobRect(mixPlacement().left);
    window().pressButton(CPosition(knob.left + 20, knob.top), kButtonLeft);
    EXPECT_FLOAT_EQ(effect->getParameter(kMix), 0.2f);
    window().movePointer(CPosition(knob.left + 20, knob.top - 10), kButtonLeft);
    window().releaseButton(CPosition(knob.left + 20, knob.top - 10), kButtonLeft);
    EXPECT_NEAR(effect->getParameter(kMix), 0.25f, 1e-6f);
}

TEST_F(EditorTest, OpeningAnOpenEditorReplacesItsFrame) {
    open();
    const int32_t liveWithOneFrame = RasterBackend::instance().liveObjects();
    open();
    EXPECT_EQ(RasterBackend::instance().liveObjects(), liveWithOneFrame)
        << "the first frame's images are gone";
    // Two children per placement, minus one if a switch exists: for example, seven placements
    // including a switch give 13.
    EXPECT_EQ(editor->frame->childCount(),
              static_cast<int32_t>(2 * kPlacements.size()) - (kHasSwitch ? 1 : 0));
}

TEST_F(EditorTest, ForeignTagsAreIgnored) {
    open();
    // Neither tag, kParameterCount nor -1, names a parameter, so the editor must make no host
    // request for either.
    COnOffButton stray(CRectangle(0, 0, 1, 1), editor, kParameterCount, nullptr);
    stray.setValue(1.0f);
    editor->valueChanged(&stray);
    stray.setTag(-1);
    editor->valueChanged(&stray);
    EXPECT_TRUE(host.requests.empty());
}

// A host that closes the editor (or closes and reopens it) from inside one of
// the editor's own requests, at every request of every gesture: the gesture
// unwinds in the old controls without touching freed ones (the sanitizer
// build checks), every begin-edit still gets its end-edit, and the editor
// opens and works again afterwards.
TEST_F(EditorTest, HostClosingTheEditorInsideItsCallbacks) {
    enum class Gesture { Drag, Wheel, ArrowKey, ResetClick, SwitchClick };
    const struct {
        Gesture gesture;
        const char* name;
    } gestures[] = {{Gesture::Drag, "drag"},
                    {Gesture::Wheel, "wheel"},
                    {Gesture::ArrowKey, "arrow key"},
                    {Gesture::ResetClick, "control+click"},
                    {Gesture::SwitchClick, "switch click"}};
    const struct {
        int32_t opcode;
        const char* name;
    } requests[] = {{audioMasterBeginEdit, "begin-edit"},
                    {audioMasterAutomate, "automate"},
                    {audioMasterEndEdit, "end-edit"},
                    {audioMasterIdle, "idle"}};

    const CPosition mix = centreOf(knobRect(mixPlacement().left));
    // Returns null once the frame is gone, so input is sent only while a frame exists.
    auto input = [&]() -> StandInFramePlatform* {
        return editor->frame ? static_cast<StandInFramePlatform*>(editor->frame->getPlatform())
                             : nullptr;
    };
    for (const auto& g : gestures) {
        if (g.gesture == Gesture::SwitchClick && !kHasSwitch) continue;
        for (const auto& r : requests) {
            // Only the switch asks for idle time during its gesture.
            if (r.opcode == audioMasterIdle && g.gesture != Gesture::SwitchClick) continue;
            for (const bool reopen : {false, true}) {
                SCOPED_TRACE(std::string(g.name) + ", " + r.name + (reopen ? ", reopen" : ", close"));
                editor->close();
                effect->setParameter(kMix, 0.8f);
                effect->setParameter(12, 0.0f);
                open();
                if (g.gesture == Gesture::ArrowKey) {  // the knob takes the focus first
                    input()->pressButton(mix, kButtonLeft);
                    input()->releaseButton(mix, kButtonLeft);
                }
                editor->setIdleSystem(nullptr);  // the switch's idle run is due at once
                host.clear();
                bool fired = false;
                // Fires once, at the first request with the chosen opcode. It closes the editor
                // from inside that request and, in the reopen case, opens a new frame straight
                // away.
                host.onRequest = [&](const HostRequest& request) {
                    if (fired || request.opcode != r.opcode) return;
                    fired = true;
                    editor->close();
                    if (reopen) editor->open(&parentWindow);
                };
                switch (g.gesture) {
                    case Gesture::Drag:
                        input()->pressButton(mix, kButtonLeft);
                        // input() is checked again before each step, because a request made during
                        // the gesture may have closed the frame.
                        for (int32_t d = 1; d <= 3 && input(); ++d)
                            input()->movePointer(CPosition(mix.x, mix.y - d), kButtonLeft);
                        if (input()) input()->releaseButton(CPosition(mix.x, mix.y - 3), kButtonLeft);
                        break;
                    case Gesture::Wheel:
                        input()->turnWheel(mix, 120);
                        break;
                    case Gesture::ArrowKey: {
                        ::VstKeyCode up = arrowUp();
                        // Sent through the editor rather than the window, since onKeyDown also
                        // answers when no frame exists.
                        editor->onKeyDown(up);
                        break;
                    }
                    case Gesture::ResetClick:
                        input()->pressButton(mix, kButtonLeft | kModifierControl);
                        if (input()) input()->releaseButton(mix, kButtonLeft | kModifierControl);
                        break;
                    case Gesture::SwitchClick: {
                        const CPosition lever(kSwitchLeft + 6, kSwitchTop + 11);
                        input()->pressButton(lever, kButtonLeft);
                        if (input()) input()->releaseButton(lever, kButtonLeft);
                        break;
                    }
                }
                host.onRequest = nullptr;
                EXPECT_TRUE(fired) << "the gesture never made that request";
                // A frame is left only when the host reopened the editor.
                EXPECT_EQ(editor->frame != nullptr, reopen);

                // Every begin-edit is ended, and nothing is ended that was not begun.
                std::map<int32_t, int32_t> depth;
                for (const HostRequest& q : host.requests) {
                    if (q.opcode == audioMasterBeginEdit) ++depth[q.index];
                    if (q.opcode == audioMasterEndEdit) {
                        EXPECT_GT(depth[q.index], 0) << "end-edit " << q.index << " without begin";
                        --depth[q.index];
                    }
                }
                for (const auto& entry : depth) EXPECT_EQ(entry.second, 0) << "parameter " << entry.first;

                // A later open works like the first.
                editor->close();
                open();
                host.clear();
                input()->pressButton(mix, kButtonLeft);
                input()->movePointer(CPosition(mix.x, mix.y - 2), kButtonLeft);
                input()->releaseButton(CPosition(mix.x, mix.y - 2), kButtonLeft);
                const std::vector<std::string> lines = host.lines();
                // A 2 px drag with a single move must give exactly begin-edit, one automate and
                // end-edit.
                ASSERT_EQ(lines.size(), 3u);
                EXPECT_EQ(lines.front(), "begin-edit " + std::to_string(kMix));
                EXPECT_EQ(lines.back(), "end-edit " + std::to_string(kMix));
            }
        }
    }
}

// effEditOpen on an open editor closes the old frame first; its owed
// end-edit reaches a host that answers it by opening the editor again. The
// frame that opened inside must not be overwritten (it would never go: its
// window, images and graphics library would stay for the process's life).
TEST_F(EditorTest, OpenWhileOpenWhenTheHostReopensInsideTheOldFramesEndEdit) {
    open();
    // Pressing without releasing leaves an end-edit still owed when the frame is closed.
    window().pressButton(centreOf(knobRect(mixPlacement().left)), kButtonLeft);  // begin-edit owed
    bool reopened = false;
    host.onRequest = [&](const HostRequest& request) {
        if (reopened || request.opcode != audioMasterEndEdit) return;
        reopened = true;
        editor->close();
        editor->open(&parentWindow);
    };
    open();
    host.onRequest = nullptr;
    EXPECT_TRUE(reopened);
    EXPECT_EQ(host.lines().back(), "end-edit " + std::to_string(kMix));
    // If the frame opened inside the end-edit had been overwritten, its backend objects would
    // still be alive after this delete.
    delete effect;  // closes the editor
    effect = nullptr;
    EXPECT_FALSE(RasterBackend::instance().isRunning()) << "a frame was left behind";
}

// The host calls that reach the editor in an order no well-behaved host
// uses: close twice, open while open, idle and keys while closed, and the
// host's window gone before close. None leaves a frame behind, and a later
// open works.
TEST_F(EditorTest, HostCallsOutOfOrder) {
    ::VstKeyCode up = arrowUp();
    editor->close();
    editor->close();
    editor->idle();
    EXPECT_FALSE(editor->onKeyDown(up));
    open();
    open();
    window().destroyBySystem();
    editor->idle();
    editor->onKeyDown(up);
    editor->close();
    editor->close();
    EXPECT_EQ(editor->frame, nullptr);
    open();
    EXPECT_TRUE(editor->frame->isOpen());
    // The last open's platform is new, so it reports exactly the one window made for that frame.
    EXPECT_EQ(window().windowsCreated, 1);
}

TEST_F(EditorTest, OpenAndCloseManyTimesAndDestroyWhileOpen) {
    // Repeated open, idle and close cycles must each release their frame.
    for (int i = 0; i < 50; ++i) {
        open();
        editor->idle();
        editor->close();
    }
    open();
    // The effect (and with it the editor) dies while the editor is open: the
    // frame goes first, so nothing is left that calls back into the editor.
    delete effect;
    effect = nullptr;
    // isRunning is false only when no frame's resources remain in the backend.
    EXPECT_EQ(RasterBackend::instance().isRunning(), false);
}

}  // namespace
