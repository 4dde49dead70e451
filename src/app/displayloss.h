#pragma once

#include <functional>

// The program's end when its X display goes away (its server ends, or the connection to it
// breaks). The loss is reported twice, and neither report is a place to end the program from:
// - Xlib's I/O error comes from inside whatever drawing call found the connection broken, on
//   whichever thread made it (the interface thread in the middle of painting a window, or the
//   web engine's GPU thread). Xlib would end the process there with exit(): its handlers are
//   ours instead, which take note and let the call fail (every later call on that display fails
//   at once, and its buffer is kept empty so that a full one never fails a request through a
//   null pointer), and the end is queued for the interface thread.
// - The xcb plugin warns ("The X11 connection broke (error N)") from the event loop on the
//   interface thread and then calls exit(): that is a clean place, and the end runs there.
// The end runs once, on the interface thread: close (the frame's close, or the start undone,
// with AppState::displayGone set), then endProcess, which does not return. The time limit
// (armGuard) is armed as soon as the loss is seen, on whatever thread that is.
namespace DisplayLoss {

struct Ends
{
    std::function<void()> close;
    std::function<void()> endProcess;
    std::function<void()> armGuard;
};

// Watches for the display's loss from now on (after the application object exists): installs
// a message handler in front of the one there was and, under xcb, Xlib's handlers.
void watch(Ends ends);
// Puts the previous handlers back; what happens on a loss from then on is Qt's own.
void stopWatching();

} // namespace DisplayLoss
