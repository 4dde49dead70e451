#include "core/terminationsignals.h"

#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <thread>

#include <unistd.h>

namespace {

using Handler = void (*)(int);

Handler dispositionOf(int signalNumber)
{
    struct sigaction action{};
    ::sigaction(signalNumber, nullptr, &action);
    return action.sa_handler;
}

// The program run by lateSignalEndsAtOnce: its end runs past kTogetherMs without the event loop,
// as a long close does, when SIGHUP comes. It prints "served" as the end begins, and "survived"
// when the signal did not end it.
int runLongEnd(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TerminationSignals watcher;
    QObject::connect(&watcher, &TerminationSignals::terminationRequested, &app, [] {
        std::puts("served");
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::milliseconds(TerminationSignals::kTogetherMs + 300));
        ::raise(SIGHUP);
        std::puts("survived");
        QCoreApplication::exit(0);
    });
    ::raise(SIGTERM);
    return app.exec();
}

} // namespace

class TestTerminationSignals : public QObject
{
    Q_OBJECT

private slots:
    // A real signal sent to this process reaches the event loop as terminationRequested, once.
    void signalReachesTheEventLoop_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::addColumn<bool>("throughKill");
        QTest::newRow("SIGTERM by kill") << int(SIGTERM) << true;
        QTest::newRow("SIGHUP") << int(SIGHUP) << false;
        QTest::newRow("SIGINT") << int(SIGINT) << false;
    }
    void signalReachesTheEventLoop()
    {
        QFETCH(int, signalNumber);
        QFETCH(bool, throughKill);
        TerminationSignals watcher;
        QVERIFY(watcher.isWatching());
        for (const int other : {SIGTERM, SIGHUP, SIGINT})
            QVERIFY(dispositionOf(other) != SIG_DFL);
        QSignalSpy spy(&watcher, &TerminationSignals::terminationRequested);
        QCOMPARE(watcher.received(), 0);

        if (throughKill)
            QCOMPARE(::kill(::getpid(), signalNumber), 0);
        else
            QCOMPARE(::raise(signalNumber), 0);
        // The handler only wrote: nothing is told before the event loop runs.
        QCOMPARE(spy.size(), 0);
        QVERIFY(spy.wait(5000));
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), signalNumber);
        QCOMPARE(watcher.received(), signalNumber);
    }

    // A closing terminal's SIGHUP and the session's SIGTERM, sent together, are one request;
    // so is a signal that comes just after the end began. The program is not ended by them.
    void signalsTogetherAreOneRequest()
    {
        TerminationSignals watcher;
        QSignalSpy spy(&watcher, &TerminationSignals::terminationRequested);
        QCOMPARE(::kill(::getpid(), SIGTERM), 0);
        QCOMPARE(::kill(::getpid(), SIGHUP), 0);
        QVERIFY(spy.wait(5000));
        QCOMPARE(::raise(SIGINT), 0);
        QTest::qWait(200); // the event loop reads the pipe again
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), int(SIGTERM));
        QCOMPARE(watcher.received(), int(SIGTERM));
    }

    // A signal that comes once the end has run kTogetherMs, the event loop held up, ends the
    // program at once, by that signal.
    void lateSignalEndsAtOnce()
    {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--long-end")});
        QVERIFY(child.waitForFinished(20000));
        QCOMPARE(child.readAllStandardOutput(), QByteArray("served\n"));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    }

    // A watcher that goes leaves the signals as it found them, and the next one watches anew.
    void watcherCanFollowAnother()
    {
        {
            TerminationSignals first;
            QVERIFY(first.isWatching());
        }
        QVERIFY(dispositionOf(SIGTERM) == SIG_DFL);
        TerminationSignals second;
        QVERIFY(second.isWatching());
        QSignalSpy spy(&second, &TerminationSignals::terminationRequested);
        QCOMPARE(::raise(SIGTERM), 0);
        QVERIFY(spy.wait(5000));
        QCOMPARE(spy.at(0).at(0).toInt(), int(SIGTERM));
    }
};

int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--long-end") == 0)
        return runLongEnd(argc, argv);
    QCoreApplication app(argc, argv);
    TestTerminationSignals test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_terminationsignals.moc"
