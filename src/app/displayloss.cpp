#include "displayloss.h"

#include "core/appstate.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QThread>

#if QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
#endif

#include <X11/Xlib.h>
#include <X11/Xlibint.h>

#include <array>
#include <atomic>
#include <chrono>
#include <mutex>
#include <cstdlib>
#include <thread>

namespace {

DisplayLoss::Ends s_ends;
QtMessageHandler s_nextMessageHandler = nullptr;
XIOErrorHandler s_nextIoErrorHandler = nullptr;
std::atomic<bool> s_watching{false};
// Set on any thread as the loss is first seen.
std::atomic<bool> s_gone{false};
// The interface thread's end has begun.
bool s_ending = false;

bool onInterfaceThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void noteLoss()
{
    if (!s_gone.exchange(true) && s_ends.armGuard)
        s_ends.armGuard();
}

void queueEnd();

// Whatever calls exit() once the loss was seen (the plugin, should the close handle events;
// Xlib, for a display other than the interface's) ends the process at once: the objects exit
// would tear down are still in use. Another thread that calls exit() before anything reported
// the loss to us (a library giving up on its own connection to the display) waits here for the
// interface thread's end instead, which the loss is then taken for.
void endAtOnceWhenGone()
{
    if (!s_watching)
        return;
    if (s_gone)
        std::_Exit(1);
    if (onInterfaceThread())
        return;
    noteLoss();
    queueEnd();
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}

// On the interface thread, in a place where the frame may close: the event loop, or the xcb
// plugin's event processing.
void endOnInterfaceThread()
{
    if (s_ending || !s_watching)
        return;
    s_ending = true;
    noteLoss();
    AppState::displayGone = true;
    if (s_ends.close)
        s_ends.close();
    if (s_ends.endProcess)
        s_ends.endProcess();
}

void queueEnd()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &endOnInterfaceThread, Qt::QueuedConnection);
}

// The displays Xlib found broken. From then on it drops their requests instead of sending
// them, but it never empties their buffer: a thread that goes on making requests fills it,
// and the request that no longer fits is written through a null pointer. Until the process
// ends their buffers are kept empty.
std::array<std::atomic<Display *>, 4> s_brokenDisplays{};
// Held while a buffer is emptied: once the watch ends, no display is touched any more.
std::mutex s_emptying;

void keepBrokenDisplaysEmpty()
{
    for (;;) {
        {
            const std::lock_guard<std::mutex> lock(s_emptying);
            for (const std::atomic<Display *> &slot : s_brokenDisplays) {
                if (Display *display = slot.load())
                    display->bufptr = display->buffer;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void noteBrokenDisplay(Display *display)
{
    if (!display)
        return;
    for (std::atomic<Display *> &slot : s_brokenDisplays) {
        Display *free = nullptr;
        if (slot.load() == display || slot.compare_exchange_strong(free, display))
            break;
    }
    static const bool emptying = [] {
        std::thread(keepBrokenDisplaysEmpty).detach();
        return true;
    }();
    Q_UNUSED(emptying);
}

// Xlib's I/O error, on the thread whose call found the connection broken, inside that call.
int onIoError(Display *display)
{
    noteBrokenDisplay(display);
    noteLoss();
    queueEnd();
    return 0;
}

// Xlib ends the process here after the I/O error unless told otherwise: the interface thread
// ends it, once the frame has closed.
void onIoErrorExit(Display *, void *)
{
}

void onMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (s_nextMessageHandler)
        s_nextMessageHandler(type, context, message);
    if (type != QtWarningMsg || !message.startsWith(QLatin1String("The X11 connection broke")))
        return;
    // The plugin ends the process (exit) once this returns: the end runs before, here.
    if (onInterfaceThread()) {
        endOnInterfaceThread();
        return;
    }
    // Another thread that exit() would follow (Xlib's report through a handler other than
    // ours): it waits here for the interface thread's end, or the guard's.
    noteLoss();
    queueEnd();
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}

void takeXlibErrors()
{
    s_nextIoErrorHandler = XSetIOErrorHandler(onIoError);
#if QT_CONFIG(xcb)
    const auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    const auto *x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (Display *display = x11 ? x11->display() : nullptr)
        XSetIOErrorExitHandler(display, onIoErrorExit, nullptr);
#endif
}

} // namespace

namespace DisplayLoss {

void watch(Ends ends)
{
    if (s_watching)
        return;
    s_ends = std::move(ends);
    s_gone = false;
    s_ending = false;
    s_watching = true;
    s_nextMessageHandler = qInstallMessageHandler(onMessage);
    takeXlibErrors();
    static const bool exitWatched = std::atexit(endAtOnceWhenGone) == 0;
    Q_UNUSED(exitWatched);
}

void stopWatching()
{
    if (!s_watching)
        return;
    s_watching = false;
    qInstallMessageHandler(s_nextMessageHandler);
    s_nextMessageHandler = nullptr;
    XSetIOErrorHandler(s_nextIoErrorHandler);
    s_nextIoErrorHandler = nullptr;
    // The displays are closed after this: their buffers are no longer ours to empty.
    const std::lock_guard<std::mutex> lock(s_emptying);
    for (std::atomic<Display *> &slot : s_brokenDisplays)
        slot.store(nullptr);
}

} // namespace DisplayLoss
