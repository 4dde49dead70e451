#include "app/displayloss.h"
#include "core/appstate.h"

#include <QThread>
#include <QtTest>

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
};

QTEST_GUILESS_MAIN(TestDisplayLoss)
#include "tst_displayloss.moc"
