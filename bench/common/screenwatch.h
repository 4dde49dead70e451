#pragma once

#include <QRgb>
#include <QString>

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// What reaches an X display, seen from outside the programs: every top-level window mapped (with
// a window manager, the frame it puts around a program's window) with the process it belongs to
// and whether it is an ordinary window (not a splash, a dialog or a menu), and the moment a colour
// first shows in the screen's pixels. A thread of its own watches, on a connection of its own,
// so the moments are taken as they happen, whatever the benchmark's own event loop does.
class ScreenWatch
{
public:
    using Clock = std::chrono::steady_clock;

    // Watches the X display named (":12"); invalid when there is none or it cannot be reached.
    explicit ScreenWatch(const QString &display);
    ~ScreenWatch();
    ScreenWatch(const ScreenWatch &) = delete;
    ScreenWatch &operator=(const ScreenWatch &) = delete;

    bool isValid() const { return m_valid; }
    // Starts watching anew for the colour: what was seen before is forgotten.
    void watch(QRgb colour);
    // Stops watching; what was seen stays readable.
    void stop();

    // When the first ordinary window of the process was mapped.
    std::optional<Clock::time_point> windowMapped(pid_t pid) const;
    // When the colour was first seen over a stretch of the screen (a few hundred pixels).
    std::optional<Clock::time_point> colourShown() const;

private:
    struct Mapped
    {
        Clock::time_point at;
        pid_t pid = 0;
        bool ordinary = false;
    };
    struct Connection;

    void run(QRgb colour);
    // The process and kind of the program's window in or below a newly mapped top-level window.
    Mapped lookAtMapped(unsigned window, Clock::time_point at) const;
    bool colourOnScreen(QRgb colour) const;

    std::unique_ptr<Connection> m_x;
    bool m_valid = false;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::vector<Mapped> m_mapped;
    std::optional<Clock::time_point> m_colourShown;
};
