/*
 * Tests CFrame's event routing by driving it through FrameRig, whose platform object synthesizes
 * pointer moves, button presses, wheel turns, window leaves and capture loss, while ProbeViews and
 * ProbeContainers record what reaches them in one shared EventLog. runScript is the common driver:
 * it clears the log before each scripted step, so every expected string holds only that step's
 * events, and it checks both the platform call's answer and the joined log. Other tests read
 * CFrame state directly to check modal views, keyboard focus and Tab order, removal of targets
 * mid-event, resizing, drop registration, editor forwarding, close from inside a handler, and the
 * order in which destruction undoes construction.
 */
#include "toolkit/CFrame.h"

#include <gtest/gtest.h>

#include "ViewProbe.h"
#include "toolkit/MouseObserver.h"

namespace toolkit {
namespace {

// One scripted input step and what it must produce.
enum class Do { Move, Press, Release, Leave, LoseCapture };
// Log entries such as A:entered(20,20) are joined with single spaces; an empty string asserts that
// no view heard anything during the step.
struct Step {
    Do action;
    CPosition where;
    int32_t buttons;
    MouseResult result;
    const char* log;  // events the views received, in order
};

// Steps run in order against one rig, so hover, capture and focus state carry over from each step
// into the next; SCOPED_TRACE tags any failure with the step's index.
void runScript(FrameRig& rig, const std::vector<Step>& steps) {
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        rig.log.clear();
        MouseResult r = 0;
        switch (s.action) {
            case Do::Move: r = rig.platform->movePointer(s.where, s.buttons); break;
            case Do::Press: r = rig.platform->pressButton(s.where, s.buttons); break;
            case Do::Release: r = rig.platform->releaseButton(s.where, s.buttons); break;
            // leaveWindow takes no position, so the pointer is placed first; the exit then reports
            // that spot in frame coordinates, as A:exited(250,30) shows below.
            case Do::Leave:
                rig.platform->pointer = s.where;
                r = rig.platform->leaveWindow();
                break;
            // loseCapture returns nothing, so the step's own expected result is copied in and only
            // the log is really checked for this action.
            case Do::LoseCapture:
                rig.platform->pointer = s.where;
                rig.platform->loseCapture();
                r = s.result;  // answers nothing
                break;
        }
        EXPECT_EQ(r, s.result);
        EXPECT_EQ(rig.log.joined(), s.log);
    }
}

// A at (10,10)-(50,50) in the frame; container C at (100,0)-(200,100)
// holding B at (10,10)-(40,40) of C, i.e. (110,10)-(140,40) of the frame.
struct Layout : FrameRig {
    // Creation order sets tree order: A and C are direct children of the frame, and passing c
    // makes B a child of C, with its rectangle given in C's coordinates.
    Layout() {
        a = probe("A", CRectangle(10, 10, 50, 50));
        c = container("C", CRectangle(100, 0, 200, 100));
        b = probe("B", CRectangle(10, 10, 40, 40), c);
    }
    ProbeView* a;
    ProbeContainer* c;
    ProbeView* b;
};

// A view gets positions relative to its parent. A's parent is the frame, so A sees frame
// coordinates, while B's are offset by C's origin (100,0): frame point (115,15) reaches B as
// (15,15), and (150,90) as (50,90). The move to (150,90) is handled because B exits. At (150,91),
// inside C but outside B with nothing hovered, no view hears the move and the answer is
// kMouseNotHandled. A second leave finds nothing to exit, yet still answers kMouseHandled.
TEST(CFrame, HoverSendsExitThenEnterInEachViewsOwnCoordinates) {
    Layout rig;
    runScript(rig, {
        {Do::Move, {20, 20}, 0, kMouseHandled, "A:entered(20,20)"},
        {Do::Move, {25, 26}, 0, kMouseHandled, "A:moved(25,26)"},
        {Do::Move, {115, 15}, 0, kMouseHandled, "A:exited(115,15) B:entered(15,15)"},
        {Do::Move, {150, 90}, 0, kMouseHandled, "B:exited(50,90)"},
        {Do::Move, {150, 91}, 0, kMouseNotHandled, ""},
        {Do::Move, {30, 30}, 0, kMouseHandled, "A:entered(30,30)"},
        {Do::Leave, {250, 30}, 0, kMouseHandled, "A:exited(250,30)"},
        {Do::Leave, {250, 30}, 0, kMouseHandled, ""},
    });
    EXPECT_EQ(rig.frame->getMouseOverView(), nullptr);
}

// The second move passes the right button and shift, but no press was delivered, so A is only
// hovered and the buttons it last saw must still be 0.
TEST(CFrame, HoverMovesCarryNoButtons) {
    Layout rig;
    rig.platform->movePointer(CPosition(20, 20), 0);
    rig.platform->movePointer(CPosition(21, 20), kButtonRight | kModifierShift);
    EXPECT_EQ(rig.a->lastButtons, 0);
}

// After a handled press A holds the mouse. Moves over B's area at (120,20) and (130,30) still go
// to A, in A's parent (frame) coordinates, and the drag moves carry kButtonLeft. B is entered only
// on the first move after the release, with x = 130 - 100 = 30.
TEST(CFrame, ADragKeepsTheMovesAndNeverEntersOrExits) {
    Layout rig;
    runScript(rig, {
        {Do::Move, {20, 20}, 0, kMouseHandled, "A:entered(20,20)"},
        // The press first ends the hover (frame coordinates), then lands.
        {Do::Press, {20, 20}, kButtonLeft, kMouseHandled, "A:exited(20,20) A:down(20,20)"},
        {Do::Move, {120, 20}, kButtonLeft, kMouseHandled, "A:moved(120,20)"},
        {Do::Move, {130, 30}, kButtonLeft, kMouseHandled, "A:moved(130,30)"},
        {Do::Release, {130, 30}, kButtonLeft, kMouseHandled, "A:up(130,30)"},
        {Do::Move, {130, 30}, 0, kMouseHandled, "B:entered(30,30)"},
    });
    EXPECT_EQ(rig.a->lastButtons, kButtonLeft);
}

// When A answers kMouseNotHandled the frame takes no capture, so the matching release is heard by
// nobody. Flipping A's answer to kMouseHandled then shows the capture taken on the press and
// dropped on the release.
TEST(CFrame, ANotHandledPressIsNotCapturedAndItsReleaseReachesNoView) {
    Layout rig;
    rig.a->downResult = kMouseNotHandled;
    runScript(rig, {
        {Do::Press, {20, 20}, kButtonLeft, kMouseNotHandled, "A:down(20,20)"},
        {Do::Release, {20, 20}, kButtonLeft, kMouseNotHandled, ""},
    });
    EXPECT_FALSE(rig.platform->captured);
    rig.a->downResult = kMouseHandled;
    rig.platform->pressButton(CPosition(20, 20), kButtonLeft);
    EXPECT_TRUE(rig.platform->captured);
    rig.platform->releaseButton(CPosition(20, 20), kButtonLeft);
    EXPECT_FALSE(rig.platform->captured);
}

// A gesture whose button-up will never come still ends: the view holding
// the mouse gets its mouseUp before a second press lands, or when the system
// takes the capture away. Without it a knob's begin-edit stays open.
TEST(CFrame, AGestureEndsWhenItsReleaseCannotCome) {
    // The second press carries both buttons while A still holds the mouse, so A first gets an up
    // at the new point in frame coordinates, (115,15), and only then does B get its down at
    // (15,15). On capture loss, B's up arrives at the pointer, x = 300 - 100 = 200. After that no
    // view holds the mouse, so a move with the right button still down and the following release
    // both reach nobody.
    Layout rig;
    runScript(rig, {
        {Do::Press, {20, 20}, kButtonLeft, kMouseHandled, "A:down(20,20)"},
        // Another button goes down before the first came up.
        {Do::Press, {115, 15}, kButtonLeft | kButtonRight, kMouseHandled, "A:up(115,15) B:down(15,15)"},
        {Do::Move, {116, 16}, kButtonRight, kMouseHandled, "B:moved(16,16)"},
        // The capture goes elsewhere: the release happens at the pointer.
        {Do::LoseCapture, {300, 40}, 0, kMouseHandled, "B:up(200,40)"},
        {Do::Move, {301, 40}, kButtonRight, kMouseNotHandled, ""},
        {Do::Release, {301, 40}, 0, kMouseNotHandled, ""},
        // Losing a capture the frame does not hold is no event.
        {Do::LoseCapture, {20, 20}, 0, kMouseHandled, ""},
    });
    EXPECT_FALSE(rig.platform->captured);
}

// Two moves inside the window ask the platform for leave tracking only once; after the leave is
// delivered, the next move asks again, bringing the count to 2.
TEST(CFrame, LeaveTrackingIsRequestedOnceAndReArmedAfterTheLeave) {
    Layout rig;
    rig.platform->movePointer(CPosition(1, 1));
    rig.platform->movePointer(CPosition(2, 1));
    EXPECT_EQ(rig.platform->leaveRequests, 1);
    rig.platform->leaveWindow();
    rig.platform->movePointer(CPosition(3, 1));
    EXPECT_EQ(rig.platform->leaveRequests, 2);
}

// Writes into the views' own EventLog so that observer and view events interleave in one string
// and their relative order can be checked. The casts assume every entered or exited view is a
// ProbeView, which holds below since only A is hovered.
struct RecordingObserver : MouseObserver {
    explicit RecordingObserver(EventLog& l) : log(l) {}
    void onMouseEntered(CView* v, CFrame*) override { log.add(static_cast<ProbeView*>(v)->name, "obsEntered"); }
    void onMouseExited(CView* v, CFrame*) override { log.add(static_cast<ProbeView*>(v)->name, "obsExited"); }
    void onMouseMoved(CFrame*, const CPosition& p) override { log.add("observer", "moved", p); }
    void onMouseDown(CFrame*, const CPosition& p) override { log.add("observer", "down", p); }
    EventLog& log;
};

// The expected strings pin down the order. The observer hears a move before A is entered, but
// hears an exit only after A's own exited. On a press the hover ends first, then the observer gets
// its down, then A gets its down. The release adds no observer entry, and the next move re-enters
// A because the press had ended the hover.
TEST(CFrame, TheMouseObserverHearsEveryStep) {
    Layout rig;
    RecordingObserver observer(rig.log);
    rig.frame->setMouseObserver(&observer);
    EXPECT_EQ(rig.frame->getMouseObserver(), &observer);
    runScript(rig, {
        {Do::Move, {20, 20}, 0, kMouseHandled,
         "observer:moved(20,20) A:entered(20,20) A:obsEntered"},
        {Do::Press, {20, 20}, kButtonLeft, kMouseHandled,
         "A:exited(20,20) A:obsExited observer:down(20,20) A:down(20,20)"},
        {Do::Release, {20, 20}, kButtonLeft, kMouseHandled, "A:up(20,20)"},
        {Do::Move, {21, 20}, 0, kMouseHandled,
         "observer:moved(21,20) A:entered(21,20) A:obsEntered"},
        {Do::Leave, {300, 20}, 0, kMouseHandled, "A:exited(300,20) A:obsExited"},
    });
}

// Deltas come in steps of 120, so 240 reaches A as wheel2 and -240 as wheel-2. A delta of 60, less
// than a notch, still reaches A as wheel0 and counts as handled. B again sees C-relative
// coordinates. Points over no probe view, whether inside C at (150,90) or in empty space at
// (70,70), are not handled.
TEST(CFrame, WheelGoesToTheTopmostChildUnlessADragIsRunning) {
    Layout rig;
    struct Case {
        int32_t delta;
        CPosition where;
        bool handled;
        const char* log;
    } cases[] = {
        {240, {20, 20}, true, "A:wheel2(20,20)"},
        {-240, {20, 20}, true, "A:wheel-2(20,20)"},
        {60, {20, 20}, true, "A:wheel0(20,20)"},  // less than a notch
        {120, {115, 15}, true, "B:wheel1(15,15)"},
        {120, {150, 90}, false, ""},
        {120, {70, 70}, false, ""},
    };
    for (const Case& c : cases) {
        rig.log.clear();
        EXPECT_EQ(rig.platform->turnWheel(c.where, c.delta), c.handled);
        EXPECT_EQ(rig.log.joined(), c.log);
    }
    // A handled press starts a drag; during it the wheel is neither delivered nor answered as
    // handled.
    rig.platform->pressButton(CPosition(20, 20), kButtonLeft);
    rig.log.clear();
    EXPECT_FALSE(rig.platform->turnWheel(CPosition(20, 20), 120));
    EXPECT_EQ(rig.log.joined(), "");
    // A horizontal scroll reaches a plain view reversed.
    rig.platform->releaseButton(CPosition(20, 20), kButtonLeft);
    rig.log.clear();
    rig.frame->wheelOnAxis(CPosition(20, 20), kWheelHorizontal, 1.0f, 0);
    EXPECT_EQ(rig.log.joined(), "A:wheel-1(20,20)");
}

// setModalView adds M as the frame's last child. While M is set, a press and release at (20,20),
// outside M, reach no view and are not handled. A move there reaches M as a plain move, with no
// entered or exited, and a wheel turn at (20,20) goes to M as well.
TEST(CFrame, AModalViewTakesAllMouseInput) {
    Layout rig;
    auto* modal = new ProbeView("M", CRectangle(60, 60, 90, 90), rig.log);
    ASSERT_TRUE(rig.frame->setModalView(modal));
    EXPECT_EQ(rig.frame->getModalView(), modal);
    EXPECT_EQ(rig.frame->childAt(rig.frame->childCount() - 1), modal) << "drawn last, on top";
    runScript(rig, {
        {Do::Press, {20, 20}, kButtonLeft, kMouseNotHandled, ""},
        {Do::Release, {20, 20}, kButtonLeft, kMouseNotHandled, ""},
        {Do::Move, {20, 20}, 0, kMouseHandled, "M:moved(20,20)"},
        {Do::Press, {70, 70}, kButtonLeft, kMouseHandled, "M:down(70,70)"},
        {Do::Release, {70, 70}, kButtonLeft, kMouseHandled, "M:up(70,70)"},
    });
    rig.log.clear();
    EXPECT_TRUE(rig.platform->turnWheel(CPosition(20, 20), 120));
    EXPECT_EQ(rig.log.joined(), "M:wheel1(20,20)");

    // When the modal view answers kMouseHandledNoTracking to its down, the frame reports the press
    // as kMouseNotHandled.
    modal->downResult = kMouseHandledNoTracking;
    EXPECT_EQ(rig.platform->pressButton(CPosition(70, 70), kButtonLeft), kMouseNotHandled);
    modal->downResult = kMouseHandled;
    // With this extra retain the count is 2 after the frame lets M go, so both releases below are
    // needed to free it.
    modal->retain();
    EXPECT_TRUE(rig.frame->setModalView(nullptr));
    EXPECT_FALSE(rig.frame->hasChild(modal));
    EXPECT_EQ(modal->referenceCount(), 2) << "removal without forget keeps the creator's reference";
    modal->release();
    modal->release();
}

// setModalView answers false for a view already in the tree, and also while another modal view is
// set, leaving the first one in place. Removing the modal view through removeChild clears the
// modal slot, after which a new one is accepted.
TEST(CFrame, SetModalViewRefusals) {
    Layout rig;
    ProbeView first("first", CRectangle(), rig.log);
    ProbeView second("second", CRectangle(), rig.log);
    first.retain();  // the frame must never drop the last reference of a stack object
    second.retain();
    EXPECT_FALSE(rig.frame->setModalView(rig.a)) << "already attached";
    EXPECT_TRUE(rig.frame->setModalView(&first));
    EXPECT_FALSE(rig.frame->setModalView(&second)) << "another modal view exists";
    EXPECT_EQ(rig.frame->getModalView(), &first);
    EXPECT_TRUE(rig.frame->removeChild(&first, false));
    EXPECT_EQ(rig.frame->getModalView(), nullptr) << "removing the modal view clears it";
    EXPECT_TRUE(rig.frame->setModalView(&second));
    EXPECT_TRUE(rig.frame->setModalView(nullptr));
}

// With a modal view set, the first Tab focuses M and answers 1. The next Tab answers -1 and leaves
// the focus on M, so A is never reached although it accepts focus.
TEST(CFrame, TabWithAModalViewFocusesOnlyTheModalView) {
    Layout rig;
    rig.a->setAcceptsFocus(true);
    auto* modal = new ProbeView("M", CRectangle(60, 60, 90, 90), rig.log);
    modal->setAcceptsFocus(true);
    rig.frame->setModalView(modal);
    VstKeyCode tab = key(kVirtualKeyTab);
    EXPECT_EQ(rig.frame->keyDown(tab), 1);
    EXPECT_EQ(rig.frame->getFocusView(), modal);
    EXPECT_EQ(rig.frame->keyDown(tab), -1);
    EXPECT_EQ(rig.frame->getFocusView(), modal);
    rig.frame->setModalView(nullptr);
    modal->release();
}

// f1, f2 (inside container N), plain, f3: focusable views in tree order.
struct FocusLayout : FrameRig {
    // Tree order is f1, then N holding f2, then plain, then f3; plain never accepts focus, so
    // tabbing skips it.
    FocusLayout() {
        f1 = probe("f1", CRectangle(0, 0, 10, 10));
        n = container("N", CRectangle(20, 0, 60, 40));
        f2 = probe("f2", CRectangle(0, 0, 10, 10), n);
        plain = probe("plain", CRectangle(70, 0, 80, 10));
        f3 = probe("f3", CRectangle(90, 0, 100, 10));
        for (CView* v : {f1, f2, f3}) v->setAcceptsFocus(true);
    }
    ProbeView *f1, *f2, *f3, *plain;
    ProbeContainer* n;
};

// N logs newFocus when the focus moves to a view inside it and oldFocus when it moves out, in both
// cases before the losing view's focusLost. Shift-Tab from f1, the first focusable view, clears
// the focus and answers -1.
TEST(CFrame, TabWalksTheFocusThroughTheTreeAndShiftTabWalksBack) {
    FocusLayout rig;
    VstKeyCode tab = key(kVirtualKeyTab);
    VstKeyCode backTab = key(kVirtualKeyTab, kKeyModifierShift);
    struct Row {
        VstKeyCode* k;
        int32_t answer;
        CView* focus;
        const char* log;
    } rows[] = {
        {&tab, 1, rig.f1, "f1:keyDown f1:focusGained"},
        {&tab, 1, rig.f2, "f1:keyDown N:newFocus f1:focusLost f2:focusGained"},
        {&tab, 1, rig.f3, "f2:keyDown N:oldFocus f2:focusLost f3:focusGained"},
        {&backTab, 1, rig.f2, "f3:keyDown N:newFocus f3:focusLost f2:focusGained"},
        {&backTab, 1, rig.f1, "f2:keyDown N:oldFocus f2:focusLost f1:focusGained"},
        {&backTab, -1, nullptr, "f1:keyDown f1:focusLost"},
    };
    // Every keyDown first offers the key to the focus view (which declines).
    for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        rig.log.clear();
        EXPECT_EQ(rig.frame->keyDown(*rows[i].k), rows[i].answer);
        EXPECT_EQ(rig.frame->getFocusView(), rows[i].focus);
        std::string expected = rows[i].log;
        // The first row starts with no focus view, so no view is offered the key and the expected
        // log drops its leading f1:keyDown entry.
        if (i == 0) expected = expected.substr(std::string("f1:keyDown ").size());
        EXPECT_EQ(rig.log.joined(), expected);
    }
}

// With no focus view, the key goes to M alone; M declines it, so the answer is -1. Once f3 has
// focus, keyUp goes to f3 and then to M. When f3 answers 5, M is not asked and 5 is returned.
TEST(CFrame, KeysGoToTheFocusViewThenTheModalViewOnly) {
    FocusLayout rig;
    auto* modal = new ProbeView("M", CRectangle(60, 60, 90, 90), rig.log);
    rig.frame->setModalView(modal);
    VstKeyCode k = key(13);
    EXPECT_EQ(rig.frame->keyDown(k), -1);
    EXPECT_EQ(rig.log.joined(), "M:keyDown") << "other children are not offered keys";
    rig.frame->setFocusView(rig.f3);
    rig.log.clear();
    EXPECT_EQ(rig.frame->keyUp(k), -1);
    EXPECT_EQ(rig.log.joined(), "f3:keyUp M:keyUp");
    rig.f3->keyResult = 5;
    rig.log.clear();
    EXPECT_EQ(rig.frame->keyDown(k), 5);
    EXPECT_EQ(rig.log.joined(), "f3:keyDown");
    rig.frame->setModalView(nullptr);
    modal->release();
}

// The press at (5,5) lands on f1, but the focus is taken from f2 first: N's oldFocus and f2's
// focusLost are logged before f1's down. The focus then stays empty, although f1 accepts focus.
TEST(CFrame, AClickClearsTheFocusBeforeItIsDelivered) {
    FocusLayout rig;
    rig.frame->setFocusView(rig.f2);
    rig.log.clear();
    rig.platform->pressButton(CPosition(5, 5), kButtonLeft);
    EXPECT_EQ(rig.log.joined(), "N:oldFocus f2:focusLost f1:down(5,5)");
    EXPECT_EQ(rig.frame->getFocusView(), nullptr);
}

// f1's focusLost hook asks for f3 while the focus is moving from f1 to f2; that nested request is
// dropped and f2 ends up focused. With the hook removed, a later request for f3 succeeds, so the
// guard does not stay set.
TEST(CFrame, FocusChangesStartedDuringAFocusChangeAreIgnored) {
    FocusLayout rig;
    rig.frame->setFocusView(rig.f1);
    rig.f1->onFocusLost = [&](ProbeView&) { rig.frame->setFocusView(rig.f3); };
    rig.frame->setFocusView(rig.f2);
    EXPECT_EQ(rig.frame->getFocusView(), rig.f2);
    // The guard is released afterwards.
    rig.f1->onFocusLost = nullptr;
    rig.frame->setFocusView(rig.f3);
    EXPECT_EQ(rig.frame->getFocusView(), rig.f3);
}

// Gaining and losing focus each mark a focus-accepting view dirty. plain, which does not accept
// focus, stays clean and logs no focusGained when asked to take it.
TEST(CFrame, FocusMarksViewsThatAcceptItDirty) {
    FocusLayout rig;
    rig.f1->setDirty(false);
    rig.plain->setDirty(false);
    rig.frame->setFocusView(rig.f1);
    EXPECT_TRUE(rig.f1->isDirty());
    rig.f1->setDirty(false);
    rig.log.clear();
    rig.frame->setFocusView(rig.plain);
    EXPECT_TRUE(rig.f1->isDirty());
    EXPECT_FALSE(rig.plain->isDirty());
    EXPECT_EQ(rig.log.joined(), "f1:focusLost");
}

// Each case makes A one kind of target in a fresh Layout, removes it, then drives input that would
// have reached it; no A: entry may appear. The extra retain around removeChild(..., true) shows A
// surviving the removal and dying only on the test's own release, so the frame kept no reference
// to it.
TEST(CFrame, RemovedTargetsAreNeverReachedAgain) {
    struct Case {
        const char* label;
        std::function<void(Layout&)> arm;    // makes the view a target
        std::function<void(Layout&)> after;  // drives input that would reach it
    } cases[] = {
        {"mouse-down view removed during the drag",
         [](Layout& r) { r.platform->pressButton(CPosition(20, 20), kButtonLeft); },
         [](Layout& r) {
             EXPECT_EQ(r.platform->movePointer(CPosition(21, 21), kButtonLeft), kMouseNotHandled);
             EXPECT_EQ(r.platform->releaseButton(CPosition(21, 21), kButtonLeft), kMouseNotHandled);
         }},
        {"mouse-over view removed",
         [](Layout& r) { r.platform->movePointer(CPosition(20, 20)); },
         [](Layout& r) {
             r.platform->movePointer(CPosition(120, 20));
             r.platform->leaveWindow();
             r.platform->pressButton(CPosition(150, 90), kButtonLeft);
         }},
        {"focus view removed",
         [](Layout& r) {
             r.a->setAcceptsFocus(true);
             r.frame->setFocusView(r.a);
         },
         [](Layout& r) {
             VstKeyCode k = key(13);
             r.frame->keyDown(k);
             r.frame->keyUp(k);
             VstKeyCode tab = key(kVirtualKeyTab);
             r.frame->keyDown(tab);
             EXPECT_EQ(r.frame->getFocusView(), nullptr);
         }},
        {"modal view removed",
         [](Layout& r) {
             // A is taken out of the tree first, because setModalView refuses a view that is still
             // attached.
             r.frame->removeChild(r.a, false);
             r.frame->setModalView(r.a);
         },
         [](Layout& r) {
             EXPECT_EQ(r.frame->getModalView(), nullptr);
             r.platform->pressButton(CPosition(20, 20), kButtonLeft);
             VstKeyCode k = key(13);
             r.frame->keyDown(k);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Layout rig;
        int destroyed = 0;
        rig.a->destroyed = &destroyed;
        c.arm(rig);
        rig.a->retain();
        EXPECT_TRUE(rig.frame->removeChild(rig.a, true));
        EXPECT_EQ(destroyed, 0);
        rig.a->release();
        EXPECT_EQ(destroyed, 1);
        rig.log.clear();
        c.after(rig);
        EXPECT_EQ(rig.log.joined().find("A:"), std::string::npos) << rig.log.joined();
    }
}

// B is hovered and focused when its container is removed. B is destroyed at once, and both the
// mouse-over and focus slots are cleared. Later input reaches only A, and the key finds no focus
// view, so it logs nothing.
TEST(CFrame, RemovingAContainerForgetsTargetsInsideIt) {
    Layout rig;
    int destroyed = 0;
    rig.b->destroyed = &destroyed;
    rig.b->setAcceptsFocus(true);
    rig.platform->movePointer(CPosition(120, 20));
    rig.frame->setFocusView(rig.b);
    EXPECT_EQ(rig.frame->getMouseOverView(), rig.b);
    rig.frame->removeChild(rig.c, true);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(rig.frame->getMouseOverView(), nullptr);
    EXPECT_EQ(rig.frame->getFocusView(), nullptr);
    rig.log.clear();
    rig.platform->movePointer(CPosition(20, 20));
    rig.platform->leaveWindow();
    VstKeyCode k = key(13);
    rig.frame->keyDown(k);
    EXPECT_EQ(rig.log.joined(), "A:entered(20,20) A:exited(20,20)");
}

// Each hook removes A from the frame while A is handling an event. Afterwards A must be destroyed
// exactly once and no view may hold the mouse; after a move into B's area, the mouse-over view may
// be empty or B. In the mouseDown case the press itself is still answered kMouseHandled, while the
// move and release after it are not.
TEST(CFrame, ViewsThatRemoveThemselvesWhileHandlingAreLetGo) {
    struct Case {
        const char* label;
        void (*arm)(ProbeView&, CFrame&);
        void (*drive)(StandInFramePlatform&);
    } cases[] = {
        {"in mouseDown",
         [](ProbeView& v, CFrame& f) {
             v.onMouseDown = [&f](ProbeView& self) { f.removeChild(&self, true); };
         },
         [](StandInFramePlatform& p) {
             EXPECT_EQ(p.pressButton(CPosition(20, 20), kButtonLeft), kMouseHandled);
             EXPECT_EQ(p.movePointer(CPosition(21, 21), kButtonLeft), kMouseNotHandled);
             EXPECT_EQ(p.releaseButton(CPosition(21, 21), kButtonLeft), kMouseNotHandled);
         }},
        {"in mouseEntered",
         [](ProbeView& v, CFrame& f) {
             v.onMouseEntered = [&f](ProbeView& self) { f.removeChild(&self, true); };
         },
         [](StandInFramePlatform& p) {
             p.movePointer(CPosition(20, 20));
             p.movePointer(CPosition(120, 20));
             p.leaveWindow();
         }},
        {"in mouseMoved during a drag",
         [](ProbeView& v, CFrame& f) {
             v.onMouseMoved = [&f](ProbeView& self) { f.removeChild(&self, true); };
         },
         [](StandInFramePlatform& p) {
             p.pressButton(CPosition(20, 20), kButtonLeft);
             p.movePointer(CPosition(21, 21), kButtonLeft);
             EXPECT_EQ(p.releaseButton(CPosition(21, 21), kButtonLeft), kMouseNotHandled);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Layout rig;
        int destroyed = 0;
        rig.a->destroyed = &destroyed;
        c.arm(*rig.a, *rig.frame);
        c.drive(*rig.platform);
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(rig.frame->getMouseDownView(), nullptr);
        EXPECT_EQ(rig.frame->getMouseOverView() == nullptr ||
                      rig.frame->getMouseOverView() == rig.b,
                  true);
    }
}

// FrameRig's frame starts at 0,0,200,100. Asking for the same size, or resizing a closed frame,
// answers false and causes no platform work. A real change answers true and triggers one chain
// resize and one back-buffer release. When the platform's chain cannot follow, the answer is still
// true and that work still happens, but the view rectangle stays 200 by 100.
TEST(CFrame, SetFrameSize) {
    struct Case {
        const char* label;
        bool open;
        bool chainEndsEarly;
        int32_t w, h;
        bool answer;
        CRectangle rect;
        size_t chainResizes;
    } cases[] = {
        {"same size", true, false, 200, 100, false, {0, 0, 200, 100}, 0},
        {"closed", false, false, 300, 100, false, {0, 0, 200, 100}, 0},
        {"grows", true, false, 300, 150, true, {0, 0, 300, 150}, 1},
        {"chain cannot follow", true, true, 300, 150, true, {0, 0, 200, 100}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        FrameRig rig;
        rig.frame->setOpen(c.open);
        rig.platform->chainEndsEarly = c.chainEndsEarly;
        EXPECT_EQ(rig.frame->setFrameSize(c.w, c.h), c.answer);
        EXPECT_EQ(rig.frame->getViewRect(), c.rect);
        EXPECT_EQ(rig.platform->chainResizes.size(), c.chainResizes);
        EXPECT_EQ(rig.platform->backBufferReleases, static_cast<int32_t>(c.chainResizes));
    }
}

// While the frame is open, the host's position and rectangle come from the platform, and
// moveHostWindow answers false even then. Once the system destroys the window, the frame is
// closed, forgets its parent window, and both queries fail.
TEST(CFrame, HostWindowQueriesNeedAnOpenFrame) {
    FrameRig rig;
    rig.platform->hostX = 7;
    rig.platform->hostY = 8;
    rig.platform->hostRect = CRectangle(1, 2, 3, 4);
    int32_t x = 0, y = 0;
    CRectangle r;
    EXPECT_TRUE(rig.frame->hostWindowPosition(x, y));
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
    EXPECT_TRUE(rig.frame->hostWindowRect(r));
    EXPECT_EQ(r, CRectangle(1, 2, 3, 4));
    EXPECT_FALSE(rig.frame->moveHostWindow(1, 1));
    rig.platform->destroyBySystem();
    EXPECT_FALSE(rig.frame->isOpen());
    EXPECT_EQ(rig.frame->getParentWindow(), nullptr);
    EXPECT_FALSE(rig.frame->hostWindowPosition(x, y));
    EXPECT_FALSE(rig.frame->hostWindowRect(r));
}

// The frame registers as a drop target once, on construction. Setting true again revokes the old
// registration before registering anew. Setting false when already unregistered still answers true
// and changes no counter.
TEST(CFrame, DropTargetRegistration) {
    FrameRig rig;
    EXPECT_TRUE(rig.frame->isDropActive()) << "registered with the window";
    EXPECT_EQ(rig.platform->dropRegistrations, 1);
    struct Row {
        bool flag;
        bool answer;
        bool active;
        int32_t registrations, revocations;
    } rows[] = {
        {true, true, true, 2, 1},   // re-registered: old target revoked first
        {false, true, false, 2, 2},
        {false, true, false, 2, 2},  // not registered and false: nothing to do
        {true, true, true, 3, 2},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(rig.frame->setDropActive(r.flag), r.answer);
        EXPECT_EQ(rig.frame->isDropActive(), r.active);
        EXPECT_EQ(rig.platform->dropRegistrations, r.registrations);
        EXPECT_EQ(rig.platform->dropRevocations, r.revocations);
    }

    // A frame with no parent window gets no window, so it can switch dropping off but not on, and
    // it never registers.
    auto* platform = new StandInFramePlatform();
    CFrame windowless(CRectangle(0, 0, 10, 10), nullptr, nullptr, platform);
    EXPECT_EQ(windowless.getWindow(), nullptr);
    EXPECT_FALSE(windowless.isDropActive());
    EXPECT_TRUE(windowless.setDropActive(false));
    EXPECT_FALSE(windowless.setDropActive(true));
    EXPECT_EQ(platform->dropRegistrations, 0);
}

// Reports the window layer's state at the two moments that matter: when
// the frame's children go, and when the frame lets go of its window layer.
struct WitnessPlatform : StandInFramePlatform {
    // The destructor writes the second snapshot. It runs as part of the frame's teardown, since
    // the test never deletes the platform itself.
    explicit WitnessPlatform(std::string& out) : report(out) {}
    ~WitnessPlatform() override { report += " | at the end: " + state(); }
    std::string state() const {
        return "drag service " + std::to_string(dragServiceDepth) + ", drop " +
               (dropRegistered ? "registered" : "revoked") + ", cursor restores " +
               std::to_string(cursorRestores) + ", windows destroyed " +
               std::to_string(windowsDestroyed) + ", back buffer releases " +
               std::to_string(backBufferReleases);
    }
    std::string& report;
};

struct Witness : CView {
    Witness(WitnessPlatform& p, int& count) : CView(CRectangle()), platform(p), destroyed(count) {}
    // Only the first destruction writes to the report, so the snapshot shows the state as the
    // frame starts tearing down its children.
    ~Witness() override {
        ++destroyed;
        if (destroyed == 1) platform.report += "children go: " + platform.state();
    }
    WitnessPlatform& platform;
    int& destroyed;
};

// The two snapshots pin down the teardown order. When the children go, the drop target is already
// revoked and the cursor restored once, while the drag service is still entered and the window and
// back buffer still exist. By the time the platform is destroyed, the drag service has been left,
// one window destroyed and one back buffer released.
TEST(CFrame, DestructionUndoesConstructionInOrder) {
    std::string report;
    int destroyed = 0;
    auto* platform = new WitnessPlatform(report);
    EventLog log;
    char host = 0;
    auto* modal = new ProbeView("M", CRectangle(), log);
    {
        CFrame frame(CRectangle(0, 0, 50, 50), &host, nullptr, platform);
        EXPECT_EQ(platform->getBoundFrame(), &frame);
        EXPECT_EQ(platform->dragServiceDepth, 1);
        EXPECT_EQ(platform->windowsCreated, 1);
        EXPECT_EQ(frame.getParentWindow(), &host);
        EXPECT_NE(frame.getWindow(), nullptr);
        EXPECT_TRUE(frame.isAttached());
        EXPECT_EQ(frame.getFrame(), &frame);
        for (int i = 0; i < 3; ++i) frame.addChild(new Witness(*platform, destroyed));
        frame.setModalView(modal);
        // The cursor set here is restored once during teardown, before the children go, as the
        // report shows.
        frame.setCursor(kCursorHand);
        EXPECT_EQ(platform->cursor, kCursorHand);
    }
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(report,
              "children go: drag service 1, drop revoked, cursor restores 1, windows destroyed 0, "
              "back buffer releases 0 | at the end: drag service 0, drop revoked, cursor restores 1, "
              "windows destroyed 1, back buffer releases 1");
    EXPECT_EQ(modal->referenceCount(), 1) << "the modal view's creator keeps its reference";
    modal->release();
}

// With an editor, knobMode comes from it (2 here), and edits are forwarded as the editor records
// them: 3 for the begin and -4, that is -(3+1), for the end. The same calls are then made with no
// editor to show they are tolerated. There knobMode is 0, ticks, pointer location and buttons are
// read from the platform, and clone answers nullptr.
TEST(CFrame, EditorInterfaceForwarding) {
    ProbeEditor editor;
    FrameRig rig(&editor);
    EXPECT_EQ(rig.frame->editor(), &editor);
    EXPECT_EQ(rig.frame->knobMode(), 2);
    rig.frame->beginEdit(3);
    rig.frame->endEdit(3);
    rig.frame->runEditorIdle();
    EXPECT_EQ(editor.edits, (std::vector<int32_t>{3, -4}));
    EXPECT_EQ(editor.idleRuns, 1);

    FrameRig bare;
    EXPECT_EQ(bare.frame->editor(), nullptr);
    EXPECT_EQ(bare.frame->knobMode(), 0);
    bare.frame->beginEdit(1);
    bare.frame->endEdit(1);
    bare.frame->runEditorIdle();
    bare.platform->clock = 1234;
    EXPECT_EQ(bare.frame->ticks(), 1234u);
    bare.platform->pointer = CPosition(3, 4);
    bare.platform->buttonState = kButtonLeft | kModifierAlt;
    CPosition where;
    EXPECT_TRUE(bare.frame->mouseLocation(where));
    EXPECT_EQ(where, CPosition(3, 4));
    EXPECT_EQ(bare.frame->mouseButtons(), kButtonLeft | kModifierAlt);
    EXPECT_EQ(bare.frame->clone(), nullptr);
}

// close() from inside a handler (the host closing the editor in one of its
// callbacks): the window, drop target and views go at once, the frame object
// only when the event has been delivered; the end-edits still owed reach the
// editor after the views are gone, latest first; nothing reaches it later.
TEST(CFrame, CloseInsideAnEventEndsTheFrameWhenTheEventIsDone) {
    // Counts its own deletion so the test can see when close lets the frame object go.
    struct CountedFrame : CFrame {
        CountedFrame(StandInFramePlatform* p, EditorInterface* e, int& gone, char& host)
            : CFrame(CRectangle(0, 0, 200, 100), &host, e, p), deleted(gone) {}
        ~CountedFrame() override { ++deleted; }
        int& deleted;
    };
    struct Case {
        const char* label;
        void (*drive)(StandInFramePlatform&);
    } cases[] = {
        {"press", [](StandInFramePlatform& p) { p.pressButton(CPosition(20, 20), kButtonLeft); }},
        {"hover", [](StandInFramePlatform& p) { p.movePointer(CPosition(20, 20)); }},
    };
    // Each case builds a heap frame that the test never deletes; the frame must delete itself, and
    // its view, once the event in which close ran has been delivered.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ProbeEditor editor;
        EventLog log;
        char host = 0;
        int frameGone = 0;
        int viewGone = 0;
        auto* platform = new StandInFramePlatform();
        auto* frame = new CountedFrame(platform, &editor, frameGone, host);
        auto* a = new ProbeView("A", CRectangle(10, 10, 50, 50), log);
        a->destroyed = &viewGone;
        frame->addChild(a);
        bool windowGoneInside = false;
        // Edits 4 and 9 begin and 4 ends, so the editor already holds 4, 9, -5; the still-open 9
        // is later ended as -10. Right after close, the window and the drop registration are gone
        // while the frame and the detached view still exist.
        const ProbeView::Hook closeInside = [&](ProbeView& self) {
            CFrame* f = self.getFrame();
            f->beginEdit(4);
            f->beginEdit(9);
            f->endEdit(4);
            f->close();
            windowGoneInside = platform->window() == nullptr && !platform->dropRegistered;
            EXPECT_EQ(frameGone, 0) << "deleted under the running handler";
            EXPECT_EQ(self.getFrame(), nullptr) << "the view is detached, not yet deleted";
            EXPECT_EQ(viewGone, 0);
        };
        a->onMouseDown = closeInside;
        a->onMouseEntered = closeInside;
        c.drive(*platform);
        EXPECT_TRUE(windowGoneInside);
        EXPECT_EQ(frameGone, 1);
        EXPECT_EQ(viewGone, 1);
        EXPECT_EQ(editor.edits, (std::vector<int32_t>{4, 9, -5, -10}));
        EXPECT_EQ(log.joined(), std::string("A:") + (c.label[0] == 'p' ? "down(20,20)" : "entered(20,20)"));
    }
}

// markDirtyIn with (10,0,15,5), whose left edge meets left's right edge at x=10, marks left dirty
// but not right, and answers false. invalidate clears the frame's own dirty flag and posts one
// rectangle covering the whole 200 by 100 frame; once the frame is hidden, invalidateRect posts
// nothing.
TEST(CFrame, InvalidateAndMarkDirtyIn) {
    FrameRig rig;
    ProbeView* left = rig.probe("left", CRectangle(0, 0, 10, 10));
    ProbeView* right = rig.probe("right", CRectangle(20, 0, 30, 10));
    left->setDirty(false);
    right->setDirty(false);
    EXPECT_FALSE(rig.frame->markDirtyIn(CRectangle(10, 0, 15, 5)));  // touches left's edge
    EXPECT_TRUE(left->isDirty());
    EXPECT_FALSE(right->isDirty());

    rig.platform->invalidated.clear();
    rig.frame->setDirty(true);
    rig.frame->invalidate();
    EXPECT_FALSE(rig.frame->CView::isDirty());
    ASSERT_EQ(rig.platform->invalidated.size(), 1u);
    EXPECT_EQ(rig.platform->invalidated[0], CRectangle(0, 0, 200, 100));
    rig.frame->setVisible(false);
    rig.frame->invalidateRect(CRectangle(0, 0, 5, 5));
    EXPECT_EQ(rig.platform->invalidated.size(), 1u);
}

}  // namespace
}  // namespace toolkit
