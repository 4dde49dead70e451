#include "core/strings.h"
#include "platform/browserpage.h"
#include "platform/pagewatchdog.h"
#include "platform/desktoplauncher.h"
#include "platform/webbrowser.h"
#include "pagescript.h"
#include "testserver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlScheme>
#include <QWebEngineHistory>
#include <QWebEngineView>
#include <QBuffer>
#include <QPainter>
#include <QPdfDocument>
#include <QtTest>

#include <algorithm>

#include <sys/stat.h>

namespace {

// A page taller than the view, with a field half-way down.
QByteArray tallPage()
{
    QByteArray rows;
    for (int i = 1; i <= 120; ++i)
        rows += "<p>Row " + QByteArray::number(i) + "</p>";
    return "<html><body>" + rows + "<input id=field>" + rows + "</body></html>";
}

} // namespace

// A browser whose page is covered lets go of its view's drawing of the page and makes it anew
// when the page is shown again; the page itself stays as it was.
class TestWebBrowser : public QObject
{
    Q_OBJECT

    TestServer m_server;

private slots:
    void initTestCase()
    {
        m_server.setRoute(QStringLiteral("/tall"), TestServer::Route("200 OK", tallPage()));
    }

    // The schemes the engine leaves to the desktop's programs, and the ones it loads itself
    // (an address of those must never be taken from it).
    void addressesLeftToTheDesktop_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("desktop");
        QTest::newRow("mail") << "mailto:someone@example.org" << true;
        QTest::newRow("telephone, capitals") << "TEL:+1555" << true;
        QTest::newRow("a program's own") << "zoommtg://join?id=1" << true;
        QTest::newRow("web") << "https://example.org/" << false;
        QTest::newRow("file") << "file:///tmp/a.html" << false;
        QTest::newRow("blank") << "about:blank" << false;
        QTest::newRow("script") << "javascript:void(0)" << false;
        QTest::newRow("blob") << "blob:https://example.org/1" << false;
        QTest::newRow("the engine's pdf viewer")
            << "chrome-extension://mhjfbmdgcfjbbpaeojofohoefgiehjai/index.html" << false;
        QTest::newRow("a registered scheme") << "quarvel-test:page" << false;
        QTest::newRow("no scheme") << "example.org" << false;
    }
    void addressesLeftToTheDesktop()
    {
        QFETCH(QString, address);
        QFETCH(bool, desktop);
        QWebEngineProfile profile;
        QCOMPARE(DesktopLauncher::isForDesktop(QUrl(address), &profile), desktop);
    }

    // With the video switch off a page's audio and video are not even asked for.
    void videoSwitchDecidesWhetherMediaIsAsked_data()
    {
        QTest::addColumn<bool>("videos");
        QTest::newRow("off") << false;
        QTest::newRow("on") << true;
    }
    void videoSwitchDecidesWhetherMediaIsAsked()
    {
        QFETCH(bool, videos);
        const QString clip = QStringLiteral("/clip-%1.webm").arg(videos ? "on" : "off");
        m_server.setRoute(clip, TestServer::Route("200 OK", "not a video", "video/webm"));
        m_server.setRoute(QStringLiteral("/media"),
                          TestServer::Route("200 OK", "<video id=v preload=auto src='" + clip.toUtf8() + "'></video>"));
        WebBrowser browser;
        browser.setDownloadControl(DownloadControl::Images | (videos ? DownloadControl::Videos : 0));
        QSignalSpy loaded(browser.page(), &QWebEnginePage::loadFinished);
        const qsizetype mark = m_server.mark();
        browser.navigate(m_server.url(QStringLiteral("/media")));
        QVERIFY(loaded.wait(30000));
        // Blocked or not a video, the element ends in an error; asked for, it was asked first.
        QTRY_VERIFY_WITH_TIMEOUT(
            evaluateInPage(browser.page(), QStringLiteral("document.getElementById('v').error !== null")).toBool(), 30000);
        QCOMPARE(m_server.countSince(mark, clip) > 0, videos);
    }

    // Only a regular file or a folder is opened of a file address; a pipe, a device or a socket
    // would hold the engine's open without end.
    void fileAddressesTheEngineMayOpen()
    {
        QTemporaryDir dir;
        const auto path = [&dir](const char *name) { return dir.filePath(QLatin1String(name)); };
        QFile file(path("page.html"));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("<p>x</p>") > 0);
        file.close();
        QCOMPARE(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
        QVERIFY(QFile::link(path("pipe"), path("link-to-pipe")));
        QVERIFY(QFile::link(path("page.html"), path("link-to-page")));
        QVERIFY(QDir(dir.path()).mkdir("folder"));
        const struct
        {
            QUrl url;
            bool mayOpen;
        } rows[] = {
            {QUrl::fromLocalFile(path("page.html")), true},
            {QUrl::fromLocalFile(path("link-to-page")), true},
            {QUrl::fromLocalFile(path("folder")), true},
            {QUrl::fromLocalFile(path("missing.html")), true}, // the engine says it is not there
            {QUrl::fromLocalFile(path("pipe")), false},
            {QUrl::fromLocalFile(path("link-to-pipe")), false},
            {QUrl::fromLocalFile(QStringLiteral("/dev/zero")), false},
            {QUrl(QStringLiteral("http://127.0.0.1/pipe")), true},
        };
        for (const auto &row : rows)
            QVERIFY2(PageRequestInterceptor::mayOpen(row.url) == row.mayOpen,
                     qPrintable(row.url.toString()));
    }

    // A pipe as the address, or linked from a page, fails as a file that cannot be opened, at
    // once, and the page goes on: the engine never waits on it.
    void pipeAddressFailsAtOnce()
    {
        QTemporaryDir dir;
        const QString pipe = dir.filePath(QStringLiteral("a-pipe"));
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        QFile page(dir.filePath(QStringLiteral("links.html")));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<title>Links</title><iframe id=f src='a-pipe'></iframe>"
                   "<a id=l href='a-pipe'>pipe</a>");
        page.close();

        WebBrowser browser;
        browser.setLoadErrorsSuppressed(true);
        QSignalSpy status(&browser, &WebBrowser::statusTextChanged);
        QSignalSpy loaded(browser.page(), &QWebEnginePage::loadFinished);
        QVERIFY(browser.navigate(QUrl::fromLocalFile(pipe).toString()));
        QVERIFY(loaded.wait(10000));
        QCOMPARE(loaded.last().at(0).toBool(), false);
        QVERIFY(browser.loadFailed());
        const QString said = QUrl::fromLocalFile(pipe).toDisplayString() + QStringLiteral(" could not be opened.");
        QTRY_VERIFY(std::any_of(status.cbegin(), status.cend(),
                                [&](const QList<QVariant> &args) { return args.at(0).toString() == said; }));
        // Refresh tries again at once: a page with no place in its history is no form's answer.
        loaded.clear();
        QVERIFY(qobject_cast<BrowserPage *>(browser.page())->reloadPage(QWebEnginePage::Reload));
        QVERIFY(loaded.wait(10000));
        QCOMPARE(loaded.last().at(0).toBool(), false);

        // From a page: the frame and the link fail, the page stays.
        loaded.clear();
        QVERIFY(browser.navigate(page.fileName()));
        QVERIFY(loaded.wait(10000));
        QCOMPARE(loaded.last().at(0).toBool(), true);
        QCOMPARE(browser.page()->title(), QStringLiteral("Links"));
        loaded.clear();
        evaluateInPage(browser.page(), QStringLiteral("document.getElementById('l').click(); true"));
        QVERIFY(loaded.wait(10000));
        QCOMPARE(loaded.last().at(0).toBool(), false);
    }

    // A site's answer with an error status is its page for the error: with the engine's error
    // page off, the status text says what the site answered, not that nothing opened.
    void errorAnswerIsTheSitesOwnPage()
    {
        m_server.setRoute(
            QStringLiteral("/gone"),
            TestServer::Route("404 Not Found", TestServer::html(QStringLiteral("Not here"))));
        WebBrowser browser;
        browser.setLoadErrorsSuppressed(true);
        QSignalSpy status(&browser, &WebBrowser::statusTextChanged);
        QSignalSpy loaded(browser.page(), &QWebEnginePage::loadFinished);
        const QString gone = m_server.url(QStringLiteral("/gone"));
        QVERIFY(browser.navigate(gone));
        QVERIFY(loaded.wait(10000));
        QCOMPARE(browser.page()->title(), QStringLiteral("Not here"));
        QStringList said;
        for (const QList<QVariant> &args : std::as_const(status))
            said.append(args.at(0).toString());
        QVERIFY2(said.contains(loadResString(14943).arg(gone).arg(404)),
                 qPrintable(said.join(u'|')));
        QVERIFY2(!said.contains(loadResString(14906).arg(gone)), qPrintable(said.join(u'|')));
    }

    // Stop ends a load, but on a page that has loaded it leaves the page's own connections
    // alone: a live event stream stays open.
    void stopLeavesALoadedPagesConnections()
    {
        const QByteArray first = "data: one\n\n";
        TestServer::Route events("200 OK", first + "data: two\n\n", "text/event-stream");
        events.cutAt = first.size();
        events.cut = TestServer::Cut::Hold;
        m_server.setRoute(QStringLiteral("/events"), events);
        m_server.setRoute(
            QStringLiteral("/live"),
            TestServer::Route("200 OK", TestServer::html(QStringLiteral("Live"), QStringLiteral(
                "<script>var stream = new EventSource('/events');"
                "stream.onmessage = function (e) { document.title = 'got ' + e.data; };</script>"))));
        WebBrowser browser;
        QVERIFY(browser.navigate(m_server.url(QStringLiteral("/live"))));
        QTRY_COMPARE_WITH_TIMEOUT(browser.page()->title(), QStringLiteral("got one"), 10000);
        QTRY_VERIFY(!browser.page()->isLoading());
        browser.stop();
        std::optional<int> state;
        browser.page()->runJavaScript(QStringLiteral("stream.readyState"),
                                      [&state](const QVariant &value) { state = value.toInt(); });
        QTRY_VERIFY_WITH_TIMEOUT(state.has_value(), 10000);
        QCOMPARE(*state, 1); // open
        m_server.finishHeldAnswer();
    }

    // With loading errors suppressed, Back and Forward still move through a place the engine
    // cannot show again by itself (the answer to a form, kept by no cache): the engine's page
    // for it shows, and the places before it stay reachable; the form is not sent again.
    void historyMovesPastAPlaceThatCannotBeShownAgain()
    {
        m_server.setRoute(
            QStringLiteral("/order"),
            TestServer::Route("200 OK", TestServer::html(QStringLiteral("Order"), QStringLiteral(
                "<form method=post action=/ordered><input type=hidden name=q value=1>"
                "<button style='position:fixed;left:0;top:0;width:100%;height:100%'>Send</button>"
                "</form>"))));
        m_server.setRoute(QStringLiteral("/ordered"),
                          TestServer::Route("200 OK", TestServer::html(QStringLiteral("Ordered"))));
        WebBrowser browser;
        browser.setLoadErrorsSuppressed(true);
        browser.resize(600, 400);
        browser.show();
        QWebEnginePage *page = browser.page();
        QVERIFY(browser.navigate(m_server.url(QStringLiteral("/order"))));
        QTRY_COMPARE_WITH_TIMEOUT(page->title(), QStringLiteral("Order"), 10000);
        // Sent by the user's click, as the engine's history wants it to count.
        auto *view = browser.findChild<QWebEngineView *>();
        QTRY_VERIFY_WITH_TIMEOUT(view->focusProxy(), 10000);
        QVERIFY(QTest::qWaitFor([&] {
            QTest::mouseClick(view->focusProxy(), Qt::LeftButton, {}, QPoint(100, 100));
            return QTest::qWaitFor([&] { return page->title() == QLatin1String("Ordered"); }, 2000);
        }, 20000));
        QVERIFY(browser.navigate(m_server.page(QStringLiteral("Next"))));
        QTRY_COMPARE_WITH_TIMEOUT(page->title(), QStringLiteral("Next"), 10000);
        QTRY_VERIFY(!page->isLoading());
        const qsizetype posts = m_server.log().size();

        browser.goBack();
        QTRY_COMPARE_WITH_TIMEOUT(page->url().path(), QStringLiteral("/ordered"), 10000);
        QTRY_VERIFY(!page->isLoading());
        browser.goBack();
        QTRY_COMPARE_WITH_TIMEOUT(page->title(), QStringLiteral("Order"), 10000);
        QTRY_VERIFY(!page->isLoading());
        browser.goForward();
        QTRY_COMPARE_WITH_TIMEOUT(page->url().path(), QStringLiteral("/ordered"), 10000);
        QTRY_VERIFY(!page->isLoading());
        browser.goForward();
        QTRY_COMPARE_WITH_TIMEOUT(page->title(), QStringLiteral("Next"), 10000);
        for (qsizetype i = posts; i < m_server.log().size(); ++i)
            QVERIFY2(m_server.log()[i].method != "POST", "the form was sent again");
        // An address the user opens still fails quietly, as the setting has it.
        QTRY_VERIFY(!page->isLoading());
        QVERIFY(browser.navigate(QStringLiteral("http://127.0.0.1:1/")));
        QTRY_VERIFY_WITH_TIMEOUT(browser.loadFailed(), 10000);
        QCOMPARE(page->title(), QStringLiteral("Next"));
    }

    // A page prints without the colour behind its text.
    void printLeavesBackgroundsOut()
    {
        m_server.setRoute(QStringLiteral("/dark"),
                          TestServer::Route("200 OK", TestServer::html(QStringLiteral("Dark"),
                              QStringLiteral("<style>html,body{background:#102040;color:#ffee88}"
                                             "</style><h1>Night</h1>"))));
        WebBrowser browser;
        QVERIFY(browser.navigate(m_server.url(QStringLiteral("/dark"))));
        QTRY_COMPARE_WITH_TIMEOUT(browser.page()->title(), QStringLiteral("Dark"), 10000);
        QTRY_VERIFY(!browser.page()->isLoading());
        QByteArray pdf;
        browser.page()->printToPdf([&pdf](const QByteArray &result) { pdf = result; });
        QTRY_VERIFY_WITH_TIMEOUT(!pdf.isEmpty(), 20000);
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::ReadOnly);
        QPdfDocument document;
        document.load(&buffer);
        QCOMPARE(document.status(), QPdfDocument::Status::Ready);
        const QImage sheet = document.render(0, QSize(200, 280));
        QVERIFY(!sheet.isNull());
        // On white paper (a newer QtPdf leaves what nothing covers transparent), the middle of
        // the sheet, away from the heading, stays blank.
        QImage paper(sheet.size(), QImage::Format_RGB32);
        paper.fill(Qt::white);
        QPainter(&paper).drawImage(0, 0, sheet);
        QVERIFY2(qGray(paper.pixel(100, 200)) > 200,
                 qPrintable(QColor(paper.pixel(100, 200)).name()));
    }

    // The link the status text names goes with its page.
    void linkOfAPageThatGoesLeavesTheStatus()
    {
        WebBrowser browser;
        QSignalSpy status(&browser, &WebBrowser::statusTextChanged);
        QVERIFY(browser.navigate(m_server.page(QStringLiteral("Links"))));
        QTRY_COMPARE_WITH_TIMEOUT(browser.page()->title(), QStringLiteral("Links"), 10000);
        QTRY_VERIFY(!browser.page()->isLoading());
        const QString link = m_server.page(QStringLiteral("Linked"));
        Q_EMIT browser.page()->linkHovered(link); // as the engine tells of a link pointed at
        QCOMPARE(status.last().at(0).toString(), link);
        QVERIFY(browser.navigate(link));
        QTRY_COMPARE_WITH_TIMEOUT(browser.page()->title(), QStringLiteral("Linked"), 10000);
        QCOMPARE(status.last().at(0).toString(), QString());
    }

    // A page still waiting for its first answer stands for the address it was asked for: what
    // is saved of it then (the open pages at the end, a group) is that address.
    void pageNotAnsweredYetStandsForItsAddress()
    {
        WebBrowser browser;
        const QString slow = m_server.url(QStringLiteral("/slow?ms=3000&title=Late"));
        QVERIFY(browser.navigate(slow));
        QCOMPARE(browser.locationUrl(), slow);
        QTRY_COMPARE_WITH_TIMEOUT(browser.locationName(), QStringLiteral("Late"), 10000);
        QCOMPARE(browser.locationUrl(), slow);
    }

    // A password in the address opens the page, and goes nowhere the address is shown or kept.
    void passwordOfTheAddressIsNotShown()
    {
        WebBrowser browser;
        QSignalSpy navigations(&browser, &WebBrowser::beforeNavigate);
        QSignalSpy completed(&browser, &WebBrowser::documentCompleted);
        QUrl address(m_server.page(QStringLiteral("Signed")));
        address.setUserName(QStringLiteral("me"));
        address.setPassword(QStringLiteral("hush"));
        QVERIFY(browser.navigate(address));
        QVERIFY(completed.wait(10000));
        address.setPassword({});
        QCOMPARE(completed.last().at(0).toString(), address.toString());
        QCOMPARE(browser.locationUrl(), address.toString());
        QCOMPARE(navigations.first().at(0).toString(), address.toString());
        QCOMPARE(browser.page()->url().password(), QStringLiteral("hush")); // the engine's own
    }

    // A page stuck in a script is found out by what the user does to it (a key on it, Refresh,
    // Stop, an address): the question offers to end it, and the page's place says it stopped.
    void stuckPageIsFoundOutByWhatTheUserDoes()
    {
        WebBrowser browser;
        browser.resize(600, 400);
        browser.show();
        QSignalSpy loaded(browser.page(), &QWebEnginePage::loadFinished);
        QVERIFY(browser.navigate(m_server.page(QStringLiteral("Stuck"))));
        QVERIFY(loaded.wait(10000));
        auto *watchdog = browser.findChild<PageWatchdog *>();
        QVERIFY(watchdog);
        watchdog->setAnswerTimeout(300);
        auto *view = browser.findChild<QWebEngineView *>();
        QTRY_VERIFY(view->focusProxy());
        QTest::keyClick(view->focusProxy(), Qt::Key_A);
        QVERIFY(watchdog->isWaitingForAnswer());
        QTRY_VERIFY(!watchdog->isWaitingForAnswer());
        QVERIFY(!watchdog->isAsking());

        // What the page is sent after this waits behind it.
        browser.page()->runJavaScript(QStringLiteral("for (;;) {}"));
        QSignalSpy ended(browser.page(), &QWebEnginePage::renderProcessTerminated);
        for (const auto &act : std::initializer_list<std::function<void()>>{
                 [&] { browser.reload(); }, [&] { browser.stop(); },
                 [&] { browser.navigate(m_server.page(QStringLiteral("Same site"))); }}) {
            QTRY_VERIFY(!watchdog->isWaitingForAnswer() && !watchdog->isAsking());
            act();
            QTRY_VERIFY(watchdog->isAsking());
            browser.findChild<QMessageBox *>(QStringLiteral("pageEndQuestion"))->button(QMessageBox::No)->click();
        }
        QTest::mouseClick(view->focusProxy(), Qt::LeftButton, {}, QPoint(20, 20));
        QTRY_VERIFY(watchdog->isAsking());
        browser.findChild<QMessageBox *>(QStringLiteral("pageEndQuestion"))->button(QMessageBox::Yes)->click();
        QVERIFY(ended.wait(10000));
        QTRY_VERIFY(browser.pageEnded());
    }

    void hiddenPageLetsItsDrawingGoAndComesBackAsItWas()
    {
        WebBrowser browser;
        browser.resize(400, 300);
        browser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&browser));
        QWebEnginePage *page = browser.page();
        QSignalSpy loaded(page, &QWebEnginePage::loadFinished);
        browser.navigate(m_server.url(QStringLiteral("/tall")));
        QVERIFY(loaded.wait(30000));
        evaluateInPage(page, QStringLiteral("window.scrollTo(0, 900); document.getElementById('field').value = 'typed'"));
        QTRY_COMPARE(evaluateInPage(page, QStringLiteral("window.scrollY")).toInt(), 900);

        auto *drawing = browser.findChild<QQuickWidget *>();
        QVERIFY(drawing);
        QQuickWindow *scene = drawing->quickWindow();
        QTRY_VERIFY(scene->isSceneGraphInitialized());
        QSignalSpy letGo(scene, &QQuickWindow::sceneGraphInvalidated);
        QSignalSpy madeAnew(scene, &QQuickWindow::sceneGraphInitialized);
        QSignalSpy loadStarted(page, &QWebEnginePage::loadStarted);
        // Drawn with a graphics API, the scene goes and comes back with its textures; the
        // software drawing of a display-less run keeps its scene.
        const bool graphics = scene->rendererInterface()->graphicsApi() != QSGRendererInterface::Software;

        browser.setPageVisible(false);
        QVERIFY(!page->isVisible());
        QVERIFY(!drawing->isVisible());
        QVERIFY(!scene->isPersistentSceneGraph());
        if (graphics)
            QTRY_COMPARE(letGo.count(), 1);

        browser.setPageVisible(true);
        QVERIFY(page->isVisible());
        QVERIFY(drawing->isVisible());
        if (graphics)
            QTRY_COMPARE(madeAnew.count(), 1);
        QCOMPARE(browser.page(), page);
        QCOMPARE(evaluateInPage(page, QStringLiteral("window.scrollY")).toInt(), 900);
        QCOMPARE(evaluateInPage(page, QStringLiteral("document.getElementById('field').value")).toString(),
                 QStringLiteral("typed"));
        QCOMPARE(loadStarted.count(), 0);
    }
};

int main(int argc, char **argv)
{
    // A scheme the program would serve itself, registered before the engine starts.
    QWebEngineUrlScheme::registerScheme(QWebEngineUrlScheme("quarvel-test"));
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestWebBrowser test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_webbrowser.moc"
