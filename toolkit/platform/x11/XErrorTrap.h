// XErrorTrap: the editor's own X error handler for the length of a scope.
//
// Xlib reports a failed request (a window id that names no window, a window
// the host destroyed meanwhile) to one handler for the whole process, and the
// default handler ends the process. Every piece of the window layer and of
// the Cairo backend that sends requests on the plug-in's connection does so
// inside a trap: errors of that connection are counted, errors of any other
// connection (the host's own) go on to the handler that was installed
// before, so the host's error handling is left as it was. The handler is
// installed only while a trap exists and the previous one is put back
// afterwards, so a host that installs its own later keeps it.
//
// Errors arrive asynchronously: a request fails when the server gets to it,
// and Xlib sees the failure when it next reads from the connection. sync()
// waits for the server (a round trip), after which every failure of the
// requests sent before it has been counted.
//
// Traps nest (a paint inside the delivery of an event). All X calls of the
// layer run on the thread that opens, idles and closes the editor.
#pragma once

#include <X11/Xlib.h>

namespace toolkit {
namespace x11 {

class XErrorTrap {
public:
    explicit XErrorTrap(Display* display);
    // Restores the handler that was installed before. Does not wait for the
    // server: a caller that needs the failures waits with sync() first.
    ~XErrorTrap();
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

    // Waits until the server has handled every request sent so far; true
    // when any request on this connection failed since the trap was set.
    bool sync();
    // Failures counted so far (without waiting).
    bool failed() const { return errors > 0; }
    int errorCount() const { return errors; }
    // The caller is about to close the connection: sync() no longer touches
    // it (XCloseDisplay itself still runs inside the trap, and the failures
    // it collects are counted here).
    void closingDisplay() { closing = true; }

private:
    static int handler(Display* display, XErrorEvent* event);

    Display* display;
    XErrorHandler previous;
    XErrorTrap* outer;
    int errors = 0;
    bool closing = false;
};

}  // namespace x11
}  // namespace toolkit
