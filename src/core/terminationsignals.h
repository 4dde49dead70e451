#pragma once

#include <QObject>

class QSocketNotifier;

// The signals that ask the program to end (SIGTERM, SIGHUP, SIGINT: a log-out, a shut-down,
// kill, Ctrl+C), delivered by the event loop as terminationRequested, once. The handler only
// writes the signal's number into a pipe; the event loop reads it there. Signals that come
// together (a closing terminal sends SIGHUP, the session's end SIGTERM, often both) are one
// request: those that come before the first is served, or less than kTogetherMs after, are
// part of it. One that comes later, when the end the first one asked for has run that long,
// ends the program at once, as it would without a watcher. One watcher at a time.
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    // How long the end a signal asked for runs before another signal cuts it short.
    static constexpr int kTogetherMs = 1000;

    explicit TerminationSignals(QObject *parent = nullptr);
    // Gives the signals their default action back.
    ~TerminationSignals() override;

    // False when the pipe or a handler could not be set up (the signals then end the program
    // at once, as they would without a watcher).
    bool isWatching() const { return m_notifier != nullptr; }
    // The signal that asked the program to end; 0 until one did.
    int received() const { return m_received; }

    // Ends the process with status after the given time, wherever it is by then: what runs
    // after a termination request may not hold the program up longer than that.
    static void endAfter(int milliseconds, int status);

signals:
    void terminationRequested(int signalNumber);

private:
    void onActivated();

    QSocketNotifier *m_notifier = nullptr;
    int m_received = 0;
};
