#include "app/displayloss.h"
#include "core/appstate.h"

#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QtTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <thread>

namespace {

// What the ends were asked to do, in order, with the thread each ran on.
struct Record
{
    QStringList steps;
    QList<QThread *> threads;
    QStringList passedOn; // the messages the handler before ours was given

    void note(const char *step)
    {
        steps << QLatin1String(step);
        threads << QThread::currentThread();
    }
};

Record *s_record = nullptr;

// The program's own display is told to let a call fail rather than end the process.
void returnFromIoError(Display *, void *)
{
}

void previousHandler(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (s_record)
        s_record->passedOn << message;
}

} // namespace

// However the display's loss is reported, the frame closes once, on the interface thread, and
// the process ends right after; the reporting thread is never where it closes.
class TestDisplayLoss : public QObject
{
    Q_OBJECT

    Record m_record;
    QtMessageHandler m_testHandler = nullptr;

    void watch()
    {
        m_record = Record();
        s_record = &m_record;
        AppState::displayGone = false;
        m_testHandler = qInstallMessageHandler(previousHandler);
        DisplayLoss::watch({[this] {
                                m_record.note("close");
                                QVERIFY(AppState::displayGone);
                            },
                            [this] { m_record.note("endProcess"); },
                            [this] { m_record.note("armGuard"); }});
    }

private slots:
    void cleanup()
    {
        DisplayLoss::stopWatching();
        qInstallMessageHandler(m_testHandler);
        s_record = nullptr;
        AppState::displayGone = false;
    }

    // The xcb plugin's warning comes from the event loop, and exit() follows it: the end runs
    // within the warning, once. Other messages only go on to the handler there was.
    void pluginWarningEndsWithinIt()
    {
        watch();
        qWarning("Something else");
        QVERIFY(m_record.steps.isEmpty());
        qWarning("The X11 connection broke (error 1). Did the X11 server die?");
        QCOMPARE(m_record.steps, (QStringList{"armGuard", "close", "endProcess"}));
        for (QThread *thread : std::as_const(m_record.threads))
            QCOMPARE(thread, QThread::currentThread());
        QCOMPARE(m_record.passedOn.size(), 2);
        QCOMPARE(m_record.passedOn.first(), QStringLiteral("Something else"));

        qWarning("The X11 connection broke (error 1). Did the X11 server die?");
        QCOMPARE(m_record.steps.size(), 3);
    }

    // Xlib's I/O error comes inside a drawing call of any thread (here another one): the call
    // returns, and the end runs afterwards on the interface thread, from its event loop.
    void xlibErrorEndsOnTheInterfaceThread()
    {
        watch();
        const XIOErrorHandler handler = XSetIOErrorHandler(nullptr);
        XSetIOErrorHandler(handler);
        QVERIFY(handler);
        std::thread drawing([handler] { handler(nullptr); });
        drawing.join();
        QCOMPARE(m_record.steps, QStringList{"armGuard"});
        QTRY_COMPARE_WITH_TIMEOUT(m_record.steps,
                                  (QStringList{"armGuard", "close", "endProcess"}), 10000);
        QCOMPARE(m_record.threads.at(1), QThread::currentThread());
        QCOMPARE(m_record.threads.at(2), QThread::currentThread());

        // A later report of the plugin finds the end done.
        qWarning("The X11 connection broke (error 1). Did the X11 server die?");
        QCOMPARE(m_record.steps.size(), 3);
    }

    // A thread that goes on making requests on a display whose server has gone (many times what
    // Xlib's buffer holds) fails them quietly: the buffer it can no longer send is kept empty.
    void requestsAfterTheLossDoNotOverflow()
    {
        const QString server = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (server.isEmpty())
            QSKIP("Xvfb is not installed");
        QProcess xvfb;
        xvfb.start(server, {QStringLiteral("-displayfd"), QStringLiteral("1"),
                            QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        QVERIFY(xvfb.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(xvfb.canReadLine(), 20000);
        const QByteArray name = ':' + xvfb.readLine().trimmed();
        Display *display = XOpenDisplay(name.constData());
        QVERIFY(display);
        XSetIOErrorExitHandler(display, returnFromIoError, nullptr);
        watch();
        xvfb.terminate(); // the server goes as it does at a session's end, its files with it
        QVERIFY(xvfb.waitForFinished());
        XSync(display, False); // finds the connection broken
        QCOMPARE(m_record.steps, QStringList{"armGuard"});

        const unsigned char title[] = "kept";
        for (int request = 0; request < 4000; ++request) {
            XChangeProperty(display, DefaultRootWindow(display), XA_WM_NAME, XA_STRING, 8,
                            PropModeReplace, title, 4);
            if (request % 100 == 0)
                QTest::qSleep(5);
        }
        QTRY_COMPARE_WITH_TIMEOUT(m_record.steps,
                                  (QStringList{"armGuard", "close", "endProcess"}), 10000);
        // Once the watch ends the display is ours again to close.
        DisplayLoss::stopWatching();
        XCloseDisplay(display);
    }
};

QTEST_GUILESS_MAIN(TestDisplayLoss)
#include "tst_displayloss.moc"
