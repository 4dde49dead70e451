#include "frame/framestartup.h"

#include <QSignalSpy>
#include <QtTest>

using Phase = FrameStartUp::Phase;

// The frame's start as one phase, without a window: which step may follow which, and when what
// waits for the frame on the screen runs.
class TestFrameStartUp : public QObject
{
    Q_OBJECT

    // Runs what is due now (zero timers, posted events), and nothing that waits for a time.
    static void spin()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

private slots:
    // An end from outside asks hasLoaded() whether to close or to give up: a start is given up
    // only while it loads, and closed only after that, once.
    void eachStepOnlyFromThePhaseBeforeIt()
    {
        FrameStartUp start;
        QSignalSpy phases(&start, &FrameStartUp::phaseChanged);
        QVERIFY(!start.hasLoaded() && !start.isOver());
        QVERIFY(!start.beginClose());
        QVERIFY(!start.show(true));
        QVERIFY(start.finishLoad());
        QVERIFY(!start.finishLoad());
        QVERIFY(!start.giveUp());
        QVERIFY(start.hasLoaded() && !start.hasShown());
        QVERIFY(start.show(true));
        QVERIFY(start.beginClose());
        QVERIFY(!start.beginClose());
        QVERIFY(start.hasLoaded() && start.isOver());
        QCOMPARE(phases.size(), 3);
        QCOMPARE(phases.last().first().value<Phase>(), Phase::Closing);

        FrameStartUp abandoned;
        QVERIFY(abandoned.giveUp());
        QVERIFY(!abandoned.hasLoaded() && abandoned.isOver());
        QVERIFY(!abandoned.finishLoad() && !abandoned.beginClose());
    }

    // Before the show nothing waiting runs, whatever the first page does; after the show and
    // its first paint it runs once the page has loaded, in the order it was given.
    void workWaitsForTheShownFrameAndItsPage()
    {
        FrameStartUp start;
        QStringList ran;
        start.whenSettled([&] { ran << QStringLiteral("notes"); });
        start.whenSettled([&] { ran << QStringLiteral("feeds"); });
        start.finishLoad();
        start.notePageLoaded(); // the page's head start, before the show
        start.notePainted(false);
        spin();
        QVERIFY(ran.isEmpty());

        QVERIFY(start.show(true));
        spin();
        QVERIFY(ran.isEmpty()); // not painted yet
        start.notePainted(true);
        QTRY_COMPARE(ran, QStringList({QStringLiteral("notes"), QStringLiteral("feeds")}));
        // Work that comes later runs soon, and nothing runs twice.
        start.whenSettled([&] { ran << QStringLiteral("later"); });
        start.notePageLoaded();
        start.notePainted(false);
        QTRY_COMPARE(ran.size(), 3);
        spin();
        QCOMPARE(ran.last(), QStringLiteral("later"));
        QCOMPARE(ran.size(), 3);
    }

    // A page that keeps loading holds the work up only a moment after the paint; a frame that
    // does not paint (started into the tray) does not hold it up at all.
    void workDoesNotWaitLongForASlowPageOrAnUnpaintedFrame()
    {
        FrameStartUp slow;
        bool slowRan = false;
        slow.whenSettled([&] { slowRan = true; });
        slow.finishLoad();
        slow.show(true);
        slow.notePainted(true);
        spin();
        QVERIFY(!slowRan);
        QTRY_VERIFY_WITH_TIMEOUT(slowRan, 10000);

        FrameStartUp tray;
        bool trayRan = false;
        tray.whenSettled([&] { trayRan = true; });
        tray.finishLoad();
        tray.show(false);
        QTRY_VERIFY(trayRan);
    }

    // A close or an abandoned start drops what was waiting, and takes nothing new.
    void anEndDropsTheWaitingWork()
    {
        FrameStartUp closed;
        int ran = 0;
        closed.whenSettled([&] { ++ran; });
        closed.finishLoad();
        closed.show(false);
        closed.beginClose();
        closed.whenSettled([&] { ++ran; });
        spin();
        QCOMPARE(ran, 0);

        FrameStartUp abandoned;
        abandoned.whenSettled([&] { ++ran; });
        abandoned.giveUp();
        abandoned.notePageLoaded();
        spin();
        QCOMPARE(ran, 0);
    }
};

QTEST_GUILESS_MAIN(TestFrameStartUp)
#include "tst_framestartup.moc"
