#include "toolkit/platform/x11/XErrorTrap.h"

namespace toolkit {
namespace x11 {

namespace {

// The innermost trap of the thread that runs the editors; the chain goes
// outwards through `outer`.
XErrorTrap* innermost = nullptr;
// The handler that was installed before the outermost trap: the one errors of
// other connections are passed on to.
XErrorHandler foreign = nullptr;

}  // namespace

XErrorTrap::XErrorTrap(Display* d) : display(d), outer(innermost) {
    previous = XSetErrorHandler(&XErrorTrap::handler);
    if (!outer) foreign = previous;
    innermost = this;
}

XErrorTrap::~XErrorTrap() {
    innermost = outer;
    XSetErrorHandler(previous);
    if (!outer) foreign = nullptr;
}

bool XErrorTrap::sync() {
    if (!closing) XSync(display, False);
    return failed();
}

int XErrorTrap::handler(Display* d, XErrorEvent* event) {
    for (XErrorTrap* trap = innermost; trap; trap = trap->outer)
        if (trap->display == d) {
            ++trap->errors;
            return 0;
        }
    return foreign ? foreign(d, event) : 0;
}

}  // namespace x11
}  // namespace toolkit
