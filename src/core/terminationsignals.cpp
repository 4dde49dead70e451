#include "core/terminationsignals.h"

#include <QSocketNotifier>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

int s_pipe[2] = {-1, -1};

// When the first signal was served (its end began), in milliseconds of the monotonic clock
// (never 0 then); 0 until then. Read by the handler, which may run on any thread.
std::atomic<long long> s_servedAt{0};
static_assert(std::atomic<long long>::is_always_lock_free, "read in a signal handler");

long long monotonicMs()
{
    struct timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now); // safe in a signal handler
    return std::max(1LL, static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000);
}

void setDisposition(int signalNumber, void (*handler)(int))
{
    struct sigaction action{};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signalNumber, &action, nullptr);
}

extern "C" void onTerminationSignal(int signalNumber)
{
    const int savedErrno = errno;
    const long long servedAt = s_servedAt.load();
    if (servedAt != 0 && monotonicMs() - servedAt >= TerminationSignals::kTogetherMs) {
        // The end asked for has had its time: this signal ends the program as it would without
        // a handler (it is blocked while this runs, and taken as the handler returns).
        setDisposition(signalNumber, SIG_DFL);
        ::raise(signalNumber);
        errno = savedErrno;
        return;
    }
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(s_pipe[1], &byte, 1);
    errno = savedErrno;
}

void setDispositions(void (*handler)(int))
{
    for (const int signalNumber : kSignals)
        setDisposition(signalNumber, handler);
}

void closePipe()
{
    for (int &fd : s_pipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

} // namespace

TerminationSignals::TerminationSignals(QObject *parent)
    : QObject(parent)
{
    Q_ASSERT(s_pipe[0] < 0);
    if (::pipe2(s_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("Termination signals: no pipe (%s); they end the program at once",
                 std::strerror(errno));
        s_pipe[0] = s_pipe[1] = -1;
        return;
    }
    m_notifier = new QSocketNotifier(s_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::onActivated);
    s_servedAt = 0;
    setDispositions(onTerminationSignal);
}

TerminationSignals::~TerminationSignals()
{
    setDispositions(SIG_DFL);
    delete m_notifier;
    closePipe();
}

void TerminationSignals::onActivated()
{
    // The first signal is served; the others came with it, or while its end has not had
    // kTogetherMs yet (a later one does not get here), and are part of the same request.
    unsigned char bytes[16];
    int first = 0;
    for (;;) {
        const ssize_t n = ::read(s_pipe[0], bytes, sizeof bytes);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        if (!first)
            first = bytes[0];
    }
    if (!first || m_received)
        return;
    m_received = first;
    s_servedAt = monotonicMs();
    Q_EMIT terminationRequested(m_received);
}

void TerminationSignals::endAfter(int milliseconds, int status)
{
    std::thread([milliseconds, status] {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        std::_Exit(status);
    }).detach();
}
