#pragma once

#include "testing_support/x_types.h"

#include <chrono>
#include <string>

namespace testing_support {

// A test's own Xlib connection, separate from whatever connection the code under test opens,
// so the test sees the server the way another client (a person's tools) would.
class XConnection {
public:
    // Opens $DISPLAY (or the given name); check ok() before use.
    explicit XConnection(const char* displayName = nullptr);
    ~XConnection();
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    bool ok() const { return display_ != nullptr; }
    Display* display() const { return display_; }
    Window root() const;
    int screenWidth() const;
    int screenHeight() const;

    // Interned atom by name (created if missing).
    Atom atom(const char* name) const;

    // True when a window manager has announced itself on the root (_NET_SUPPORTING_WM_CHECK).
    bool windowManagerRunning() const;

    // Returns once a running window manager handles new windows (true at once without one).
    // NOTE: openbox announces itself before it is ready and may drop a map request made in
    // that gap, leaving the window unmapped for good; a probe window is mapped until it shows.
    bool waitForWindowManager(std::chrono::milliseconds timeout = std::chrono::seconds(30)) const;

    // Returns once every event that the requests sent so far on this connection (XTest input
    // among them) caused for the program's own connection has reached that connection's
    // queue: a round trip here, then one there. A test can then check that something did
    // not happen without waiting for a time.
    void syncWithPlatform() const;

private:
    Display* display_ = nullptr;
};

// Name of the display the tests run on, or an empty string when $DISPLAY is unset.
std::string displayName();

}  // namespace testing_support
