/*
 * Drives a live X display by starting the command-line tools xdotool, xprop and import as child
 * processes and reading what they print. Every helper goes through run. While a tool works, run
 * waits in a local event loop rather than blocking, so the test's own servers keep answering. run
 * turns a start failure, a crash, a non-zero exit or a timeout into a null string, and the bool
 * helpers report success as output that is not null. The query helpers parse the tools' text
 * output line by line, and waitUntil polls a condition while events keep flowing between checks.
 */
#include "xdriver.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

namespace XDriver {

QStringList missingTools()
{
    QStringList missing;
    // Each name is looked up on PATH, and the result keeps this order; an empty list means all
    // three were found.
    for (const char *tool : {"xdotool", "xprop", "import"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            missing.append(QLatin1String(tool));
    }
    return missing;
}

QString run(const QString &program, const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    // Only standard output is returned, so standard error is sent nowhere instead of collecting in
    // a buffer nobody reads.
    process.setStandardErrorFile(QProcess::nullDevice());
    QEventLoop loop;
    // Three ways out of the loop: the tool finished, it failed to start or run, or the timer
    // fired.
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    // The timer is tied to the loop, so it cannot fire after run has returned and the loop is
    // gone.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    process.start(program, arguments);
    // A start failure can be signalled during start itself, before the loop runs, and that quit
    // would be lost; the state check skips the loop instead of waiting the whole timeout.
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    // Still running after the loop means the timer ended it: the tool is killed, reaped for up to
    // a second, and the default-constructed null string is returned.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(1000);
        return {};
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    const QString output = QString::fromLocal8Bit(process.readAllStandardOutput());
    // Output may be null when the tool printed nothing, and that would look like failure;
    // windowactivate prints nothing on success, so activate depends on this empty substitute.
    return output.isNull() ? QStringLiteral("") : output;
}

QStringList visibleWindows(qint64 pid)
{
    // One window id per line; SkipEmptyParts drops the empty piece after the final newline, and a
    // failed run yields an empty list.
    return run(QStringLiteral("xdotool"),
               {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                QString::number(pid)})
        .split(u'\n', Qt::SkipEmptyParts);
}

QString windowName(const QString &window)
{
    return run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), window}).trimmed();
}

QString windowType(const QString &window)
{
    // "_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_DIALOG, ...": the first type.
    const QString line = run(QStringLiteral("xprop"), {QStringLiteral("-id"), window,
                                                       QStringLiteral("_NET_WM_WINDOW_TYPE")});
    // Traced: "X(ATOM) = _A, _B" gives " _A, _B" after the first '=', then " _A" before the first
    // ',', then "_A". A line without '=' gives an empty string.
    return line.section(u'=', 1).section(u',', 0, 0).trimmed();
}

QRect windowGeometry(const QString &window)
{
    // The --shell output holds lines such as "X=10", "WIDTH=300" and also keys like WINDOW or
    // SCREEN, which the loop ignores.
    const QStringList lines = run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"),
                                                              QStringLiteral("--shell"), window})
                                  .split(u'\n', Qt::SkipEmptyParts);
    QRect rect;
    for (const QString &line : lines) {
        const int value = line.section(u'=', 1).toInt();
        // moveLeft and moveTop keep the size, and setWidth and setHeight keep the corner, so the
        // order of the lines does not matter; with no output the rect stays a null QRect.
        if (line.startsWith(QLatin1String("X=")))
            rect.moveLeft(value);
        else if (line.startsWith(QLatin1String("Y=")))
            rect.moveTop(value);
        else if (line.startsWith(QLatin1String("WIDTH=")))
            rect.setWidth(value);
        else if (line.startsWith(QLatin1String("HEIGHT=")))
            rect.setHeight(value);
    }
    return rect;
}

bool activate(const QString &window)
{
    // With --sync xdotool returns only once the window is active; five seconds bounds that wait
    // instead of the default fifteen.
    return !run(QStringLiteral("xdotool"),
                {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window}, 5000)
                .isNull();
}

QString activeWindow()
{
    return run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}).trimmed();
}

bool key(const QStringList &combinations)
{
    // --clearmodifiers lifts modifiers held at the moment so they don't join the combinations; 200
    // ms separates one combination from the next.
    return !run(QStringLiteral("xdotool"),
                QStringList{QStringLiteral("key"), QStringLiteral("--clearmodifiers"),
                            QStringLiteral("--delay"), QStringLiteral("200")} +
                    combinations)
                .isNull();
}

bool type(const QString &text, int delayMs)
{
    // The limit grows with the text: 20 characters at 50 ms give 15000 + 1000 = 16000 ms. "--"
    // ends the options, so text starting with '-' is typed rather than parsed.
    return !run(QStringLiteral("xdotool"),
                {QStringLiteral("type"), QStringLiteral("--clearmodifiers"),
                 QStringLiteral("--delay"), QString::number(delayMs), QStringLiteral("--"), text},
                15000 + int(text.size()) * delayMs)
                .isNull();
}

bool click(QPoint at, int count)
{
    // Move and click are chained in one xdotool call; button 1 is clicked count times, 80 ms
    // apart.
    return !run(QStringLiteral("xdotool"),
                // No --sync: it waits for a motion that never comes when the pointer is there
                // already.
                {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                 QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(count),
                 QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")})
                .isNull();
}

bool screenshot(const QString &window, const QString &file)
{
    // The "png:" prefix fixes the format whatever the file's extension is.
    return !run(QStringLiteral("import"), {QStringLiteral("-silent"), QStringLiteral("-window"),
                                           window, QStringLiteral("png:") + file})
                .isNull();
}

bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // The condition is checked before the deadline, so one that already holds returns true even
    // with a timeout of 0.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        // qWait keeps processing events between checks, so the condition can become true while the
        // loop waits.
        QTest::qWait(100);
    }
    return true;
}

} // namespace XDriver
