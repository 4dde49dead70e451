#include "platform/pagewatchdog.h"
#include "testserver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTcpServer>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QtTest>

// A page that stops answering the user is asked about, and ended when the user says so.
class TestPageWatchdog : public QObject
{
    Q_OBJECT

    TestServer m_server;

    // A page shown in a window, loaded, with its watchdog; the window is what questions show over.
    struct WatchedPage
    {
        explicit WatchedPage(const QString &address)
        {
            auto *layout = new QVBoxLayout(&owner);
            layout->addWidget(view);
            owner.resize(800, 600);
            owner.show();
            QSignalSpy loaded(page, &QWebEnginePage::loadFinished);
            view->setUrl(QUrl(address));
            ok = loaded.wait(WaitBounds::kWaitMs) && loaded.last().first().toBool();
            watchdog.setAnswerTimeout(500);
        }
        QMessageBox *question() const
        {
            return owner.findChild<QMessageBox *>(QStringLiteral("pageEndQuestion"));
        }

        QWidget owner;
        QWebEngineView *view = new QWebEngineView(&owner);
        QWebEnginePage *page = view->page();
        int asked = 0;
        PageWatchdog watchdog{page, [this] { ++asked; return &owner; }, nullptr};
        bool ok = false;
    };

private slots:
    // A page that answers is never asked about. One stuck in a script is, once the time passed,
    // over its window, by its title; No keeps the page and the next act asks again after a
    // whole time; acts while asking bring no second question; Yes kills the page's process.
    void stuckPageIsAskedAboutAndEnded()
    {
        WatchedPage shown(m_server.page(QStringLiteral("Busy page")));
        QVERIFY(shown.ok);
        PageWatchdog &watchdog = shown.watchdog;
        QSignalSpy unresponsive(&watchdog, &PageWatchdog::unresponsive);
        QSignalSpy answered(&watchdog, &PageWatchdog::answered);

        watchdog.userActed();
        QVERIFY(watchdog.isWaitingForAnswer());
        QTRY_VERIFY(!watchdog.isWaitingForAnswer());
        QCOMPARE(unresponsive.count() + shown.asked, 0);

        const qint64 pid = shown.page->renderProcessPid();
        QVERIFY(pid > 0);
        shown.page->runJavaScript(QStringLiteral("for (;;) {}"));
        watchdog.userActed();
        QVERIFY(unresponsive.wait(WaitBounds::kWaitMs));
        QMessageBox *question = shown.question();
        QVERIFY(watchdog.isAsking() && question && question->isVisible());
        QCOMPARE(question->windowModality(), Qt::NonModal);
        QVERIFY2(question->text().startsWith(QStringLiteral("Busy page does not answer")),
                 qPrintable(question->text()));

        question->button(QMessageBox::No)->click();
        QTRY_VERIFY(!shown.question());
        watchdog.userActed();
        QVERIFY(watchdog.isWaitingForAnswer() && !watchdog.isAsking());
        QVERIFY(unresponsive.wait(WaitBounds::kWaitMs));
        QCOMPARE(shown.asked, 2);
        watchdog.userActed();
        QCOMPARE(shown.owner.findChildren<QMessageBox *>().size(), 1);
        QCOMPARE(shown.page->renderProcessPid(), pid);

        QSignalSpy ended(shown.page, &QWebEnginePage::renderProcessTerminated);
        shown.question()->button(QMessageBox::Yes)->click();
        QVERIFY(ended.wait(WaitBounds::kWaitMs));
        QCOMPARE(ended.first().first().value<QWebEnginePage::RenderProcessTerminationStatus>(),
                 QWebEnginePage::KilledTerminationStatus);
        QVERIFY(!watchdog.isAsking() && !watchdog.isWaitingForAnswer());
        QTRY_VERIFY(!shown.question());
        QCOMPARE(answered.count(), 0);
    }

    // A page whose own scripts are switched off (a content switch) still answers: what is sent
    // runs in the program's own world.
    void pageWithoutScriptsAnswers()
    {
        WatchedPage shown(m_server.page(QStringLiteral("Quiet page")));
        QVERIFY(shown.ok);
        shown.page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
        QSignalSpy loaded(shown.page, &QWebEnginePage::loadFinished);
        shown.view->reload();
        QVERIFY(loaded.wait(WaitBounds::kWaitMs));
        shown.watchdog.userActed();
        QVERIFY(shown.watchdog.isWaitingForAnswer());
        QTRY_VERIFY(!shown.watchdog.isWaitingForAnswer());
        QVERIFY(!shown.watchdog.isAsking());

        // Nor is the engine's own page for an address that failed taken for a stuck one.
        quint16 port = 0;
        {
            QTcpServer closed; // a port nobody listens on once it is closed
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            port = closed.serverPort();
        }
        loaded.clear();
        shown.view->setUrl(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)));
        QVERIFY(loaded.wait(WaitBounds::kWaitMs));
        shown.watchdog.userActed();
        QTRY_VERIFY(!shown.watchdog.isWaitingForAnswer());
        QVERIFY(!shown.watchdog.isAsking());
    }

    // A page busy for a while answers late: its question closes by itself. An address of the
    // same site typed while the page is stuck waits in the stuck process: the load it starts
    // does not end the wait, and the page is asked about. A page without a title is named by
    // its site.
    void lateAnswerClosesQuestionAndLoadOnStuckPageAsks()
    {
        m_server.setRoute(QStringLiteral("/untitled"),
                          TestServer::Route("200 OK", "<html><body>No title</body></html>"));
        WatchedPage shown(m_server.url(QStringLiteral("/untitled")));
        QVERIFY(shown.ok);
        PageWatchdog &watchdog = shown.watchdog;
        QSignalSpy unresponsive(&watchdog, &PageWatchdog::unresponsive);
        QSignalSpy answered(&watchdog, &PageWatchdog::answered);

        shown.page->runJavaScript(
            QStringLiteral("const end = Date.now() + 3000; while (Date.now() < end) {}"));
        watchdog.userActed();
        QVERIFY(unresponsive.wait(WaitBounds::kWaitMs));
        QVERIFY(shown.question());
        const QString site = QUrl(m_server.url(QString())).authority();
        QVERIFY2(shown.question()->text().startsWith(site + QStringLiteral(" does not answer")),
                 qPrintable(shown.question()->text()));
        QVERIFY(answered.wait(WaitBounds::kWaitMs));
        QVERIFY(!watchdog.isAsking());
        QTRY_VERIFY(!shown.question());

        shown.page->runJavaScript(QStringLiteral("for (;;) {}"));
        watchdog.userActed();
        shown.view->setUrl(QUrl(m_server.page(QStringLiteral("Next"))));
        QVERIFY(unresponsive.wait(WaitBounds::kWaitMs));
        QVERIFY(shown.question());
        QSignalSpy ended(shown.page, &QWebEnginePage::renderProcessTerminated);
        shown.question()->button(QMessageBox::Yes)->click();
        QVERIFY(ended.wait(WaitBounds::kWaitMs));
    }
};

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestPageWatchdog test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pagewatchdog.moc"
