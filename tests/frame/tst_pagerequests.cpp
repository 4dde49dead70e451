#include "mainwindowtest.h"
#include "pagescript.h"

#include "core/filedialogfolder.h"
#include "document/findbar.h"
#include "frame/chrome/fullscreenbar.h"
#include "frame/documents/subwindowarrangement.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QLabel>
#include <QMdiSubWindow>

#include <csignal>

namespace {

// How long the engine may take for a step on a busy machine.
constexpr int kWait = 20000;

// A page whose every click asks for the whole screen; its title says whether it has it.
const QByteArray kFullScreenPage =
    "<html><head><title>Windowed</title></head><body style='margin:0'>"
    "<div style='width:100%;height:100vh;background:#2a6' "
    "onclick='document.body.requestFullscreen()'>Play</div><script>"
    "document.onfullscreenchange = function () {"
    "  document.title = document.fullscreenElement ? 'Full' : 'Windowed'; };"
    "</script></body></html>";

// What the frame shows around its pages (every band, the status bar, the side bar, F11's bar,
// the tab strip), and its window's state.
QString lookOf(MainWindow &frame)
{
    QString look =
        QStringLiteral("state %1, shown").arg(int(frame.windowState() & ~Qt::WindowActive));
    QList<QWidget *> parts;
    for (QToolBar *band : frame.findChildren<QToolBar *>(Qt::FindDirectChildrenOnly))
        parts << band;
    parts << frame.findChild<FrameStatusBar *>()->canvas()
          << frame.findChild<QDockWidget *>(QStringLiteral("sidebarDock"))
          << frame.findChild<FullScreenBar *>() << frame.findChild<DocumentTabBar *>();
    for (const QWidget *part : std::as_const(parts))
        look += part->isVisible() ? QStringLiteral(" 1") : QStringLiteral(" 0");
    return look;
}

// The desktop's program for "mailto:" addresses, as QDesktopServices hands them to it.
// Watches what the window system tells a window of its state.
class WindowReports : public QObject
{
public:
    explicit WindowReports(QWindow *window) : m_window(window) { window->installEventFilter(this); }
    ~WindowReports() override { m_window->removeEventFilter(this); }
    // Whether the window system told the window it is in this state.
    bool told(Qt::WindowStates state) const { return m_told.contains(int(state & ~Qt::WindowActive)); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::WindowStateChange && event->spontaneous())
            m_told.append(int(m_window->windowStates() & ~Qt::WindowActive));
        return false;
    }

private:
    QWindow *m_window;
    QList<int> m_told;
};

class MailProgram : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened << url; }
};

} // namespace

// What a page asks of the browser, through the real frame and engine: the whole screen, its
// process's end, a new window that only carried a download, a window the popup killer refuses,
// and an address only another program opens.
class TestPageRequests : public MainWindowTest
{
    Q_OBJECT

    // What a click into a page does: it may be asked again until it is done (a title set, the
    // whole screen asked for, which the page may still refuse at first, a line on the status
    // bar that a later one may replace), or it must be done once (a window opened, a download
    // asked), however long a busy machine takes.
    enum class Click { UntilDone, Once };
    // Clicks into the document's page (the engine takes clicks once the page has been drawn)
    // until done holds; a click to be done once is repeated only until the page has taken one.
    static bool clickInPage(DocumentWindow *document, const std::function<bool()> &done,
                            Click click = Click::UntilDone)
    {
        auto *view = document->findChild<QWebEngineView *>();
        QWidget *input = nullptr;
        if (!QTest::qWaitFor([&] { return (input = view->focusProxy()); }, 10000))
            return false;
        const QString taken = QStringLiteral("window.testClickTaken === true");
        if (evaluateInPage(view->page(),
                           QStringLiteral("addEventListener('mousedown', () => "
                                          "window.testClickTaken = true, true); true"))
            != QVariant(true))
            return false;
        if (!QTest::qWaitFor(
                [&] {
                    QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(100, 150));
                    return QTest::qWaitFor(done, 700)
                           || (click == Click::Once
                               && evaluateInPage(view->page(), taken) == QVariant(true));
                },
                20000))
            return false;
        return QTest::qWaitFor(done, 20000);
    }
    static QString titleOf(DocumentWindow *document)
    {
        return document->findChild<WebBrowser *>()->page()->title();
    }
    // The document's page fills the whole window.
    static bool pageFillsWindow(MainWindow &frame, DocumentWindow *document)
    {
        const QWebEngineView *view = document->findChild<QWebEngineView *>();
        return view->isVisible() && view->mapTo(&frame, QPoint(0, 0)) == QPoint(0, 0) &&
               view->size() == frame.size();
    }
    // Sets the window's state and waits until the window system has told it back: a report of
    // it left in the queue would reach the frame later, as if the window manager had changed the
    // state then. A window already in that state asks the window system nothing.
    static void setWindowState(MainWindow &frame, Qt::WindowStates state)
    {
        QWindow *window = frame.windowHandle();
        if ((frame.windowState() & ~Qt::WindowActive) == (state & ~Qt::WindowActive))
            return;
        WindowReports reports(window);
        frame.setWindowState(state);
        QTRY_VERIFY_WITH_TIMEOUT(reports.told(state), kWait);
    }
    QString statusText(MainWindow &frame)
    {
        return frame.findChild<FrameStatusBar *>()->panels()->panelText(QStringLiteral("Item1"));
    }

private slots:
    void initTestCase()
    {
        m_server.setRoute(QStringLiteral("/fullscreen"),
                          TestServer::Route("200 OK", kFullScreenPage));
    }
    void init() { resetForTest(); }

    // The page alone fills the screen; however it leaves, the frame comes back exactly as it
    // was, window state included.
    void pageFullScreenGivesTheFrameBack_data()
    {
        QTest::addColumn<QString>("frameBefore");
        QTest::addColumn<QString>("way");
        const struct
        {
            const char *frameBefore, *way;
        } rows[] = {
            {"normal", "Esc"},     {"maximised, bare", "Esc"}, {"F11", "Esc"},
            {"tiled", "Esc"},      {"normal", "the page"},     {"normal", "Ctrl+Tab"},
            {"normal", "Ctrl+F4"}, {"normal", "F11"},          {"normal", "window manager"}};
        for (const auto &row : rows)
            QTest::addRow("%s; %s", row.frameBefore, row.way)
                << QString::fromLatin1(row.frameBefore) << QString::fromLatin1(row.way);
    }
    void pageFullScreenGivesTheFrameBack()
    {
        QFETCH(QString, frameBefore);
        QFETCH(QString, way);
        auto frame = makeFrame(m_server.page("Other"));
        enterInNewTab(*frame, m_server.url("/fullscreen"));
        QTRY_COMPARE_WITH_TIMEOUT(tabCaptions(*frame), QStringList({"Other", "Windowed"}), kWait);
        DocumentWindow *player = activeFrameDocument(*frame);
        CommandRegistry *commands = frame->findChild<CommandRegistry *>();
        QMdiSubWindow *playerWindow = qobject_cast<QMdiSubWindow *>(player->parentWidget());
        setWindowState(*frame, Qt::WindowNoState);
        if (frameBefore == QLatin1String("maximised, bare")) {
            setWindowState(*frame, Qt::WindowMaximized);
            commands->trigger("mnuViewStatusBar");
            commands->trigger("mnuViewSidebar");
        } else if (frameBefore == QLatin1String("F11")) {
            commands->trigger("mnuViewFullScreen");
            frame->findChild<FullScreenBar *>()->barsButton()->click();
        } else if (frameBefore == QLatin1String("tiled")) {
            frame->findChild<DocumentArea *>()->arrangement()->tileHorizontally();
        }
        player->showFindBar();
        QTRY_VERIFY_WITH_TIMEOUT(frame->isVisible() && player->findBar()->isVisible(), kWait);
        const QString before = lookOf(*frame);
        const QRect playerPlace = playerWindow->geometry();

        QVERIFY(clickInPage(player, [&] { return titleOf(player) == QLatin1String("Full"); }));
        QTRY_VERIFY_WITH_TIMEOUT(frame->windowState() & Qt::WindowFullScreen, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(!lookOf(*frame).contains(QLatin1String(" 1")), kWait);
        QVERIFY(!player->findBar()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(pageFillsWindow(*frame, player), kWait);

        if (way == QLatin1String("Esc")) {
            QTest::keyClick(frame->windowHandle(), Qt::Key_Escape);
        } else if (way == QLatin1String("the page")) {
            player->findChild<WebBrowser *>()->page()->runJavaScript(
                QStringLiteral("document.exitFullscreen()"));
        } else if (way == QLatin1String("Ctrl+Tab")) {
            QTest::keyClick(frame->windowHandle(), Qt::Key_Tab, Qt::ControlModifier);
        } else if (way == QLatin1String("Ctrl+F4")) {
            QTest::keyClick(frame->windowHandle(), Qt::Key_F4, Qt::ControlModifier);
        } else if (way == QLatin1String("F11")) {
            QTest::keyClick(frame->windowHandle(), Qt::Key_F11);
        } else {
            frame->setWindowState(Qt::WindowMaximized);
        }
        // The window manager's choice of state stands.
        QString after = before;
        if (way == QLatin1String("window manager"))
            after.replace(QStringLiteral("state 0"),
                          QStringLiteral("state %1").arg(int(Qt::WindowMaximized)));
        QTRY_COMPARE_WITH_TIMEOUT(lookOf(*frame), after, kWait);
        QCOMPARE(AppState::fullScreen, frameBefore == QLatin1String("F11"));
        if (way == QLatin1String("Ctrl+F4")) {
            QTRY_COMPARE_WITH_TIMEOUT(tabCaptions(*frame), QStringList({"Other"}), kWait);
            frame->close();
            return;
        }
        // The page was told: it is windowed again when it is seen, and stays in the window.
        QTRY_VERIFY_WITH_TIMEOUT(!player->findChild<WebBrowser *>()->isFullScreen(), kWait);
        frame->findChild<DocumentArea *>()->bringToFront(player);
        QTRY_COMPARE_WITH_TIMEOUT(titleOf(player), QStringLiteral("Windowed"), kWait);
        QCOMPARE(lookOf(*frame), after);
        QVERIFY(player->findBar()->isVisible());
        if (frameBefore == QLatin1String("tiled"))
            QCOMPARE(playerWindow->geometry(), playerPlace);
        frame->close();
    }

    // The settings saved while a page has the screen are the frame's own.
    void closeInPageFullScreenKeepsTheFramesSettings()
    {
        auto frame = makeFrame(m_server.url("/fullscreen"));
        QTRY_COMPARE_WITH_TIMEOUT(tabCaptions(*frame), QStringList({"Windowed"}), kWait);
        DocumentWindow *player = activeFrameDocument(*frame);
        setWindowState(*frame, Qt::WindowNoState);
        const QRect normal = frame->geometry();
        QVERIFY(clickInPage(player, [&] { return titleOf(player) == QLatin1String("Full"); }));
        QTRY_VERIFY_WITH_TIMEOUT(frame->windowState() & Qt::WindowFullScreen, kWait);
        frame->close();
        QCOMPARE(store().read("Settings", "StatusBarVisible", {}), QStringLiteral("True"));
        QCOMPARE(store().read("Settings", "MainMaximized", {}), QStringLiteral("False"));
        QCOMPARE(store().read("Settings", "TabsBarVisible", {}), QStringLiteral("True"));
        QCOMPARE(store().read("Settings", "BrowseToolbarVisible", {}), QStringLiteral("True"));
        QCOMPARE(store().read("Sidebar", "EnableSidebar", {}), QStringLiteral("True"));
        QCOMPARE(twipsToPixels(store().read("Settings", "MainWidth", {}).toFloat()),
                 normal.width());
    }

    // A page whose process ends says so in its tab's place; Refresh brings it back, the other
    // tabs go on, and the session keeps its address.
    void endedPageSaysSoUntilRefreshed()
    {
        store().write("General", "SaveDocumentOnExit", "True");
        auto frame = makeFrame(m_server.page("Shown"));
        enterInNewTab(*frame, m_server.page("Covered"));
        enterInNewTab(*frame, m_server.page("Front"));
        QTRY_COMPARE_WITH_TIMEOUT(tabCaptions(*frame), QStringList({"Shown", "Covered", "Front"}),
                                  kWait);
        QTRY_VERIFY_WITH_TIMEOUT(!isLoading(documentAt(*frame, 3)), kWait);
        frame->findChild<DocumentArea *>()->bringToFront(documentAt(*frame, 1));
        auto pageOf = [&](int k) {
            return documentAt(*frame, k)->findChild<WebBrowser *>()->page();
        };
        auto noticeShown = [&](int k) {
            auto *notice =
                documentAt(*frame, k)->findChild<QLabel *>(QStringLiteral("pageEndedNotice"));
            return notice && notice->isVisible();
        };
        QTRY_VERIFY_WITH_TIMEOUT(
            pageOf(1)->renderProcessPid() > 0 && pageOf(2)->renderProcessPid() > 0, kWait);
        QVERIFY(pageOf(1)->renderProcessPid() != pageOf(3)->renderProcessPid());

        // The shown one and a covered one end.
        QSignalSpy shownEnded(pageOf(1), &QWebEnginePage::renderProcessTerminated);
        QSignalSpy coveredEnded(pageOf(2), &QWebEnginePage::renderProcessTerminated);
        ::kill(pageOf(1)->renderProcessPid(), SIGKILL);
        ::kill(pageOf(2)->renderProcessPid(), SIGKILL);
        QVERIFY(shownEnded.size() || shownEnded.wait(20000));
        QVERIFY(coveredEnded.size() || coveredEnded.wait(20000));
        QTRY_VERIFY_WITH_TIMEOUT(noticeShown(1), kWait);
        QVERIFY(!documentAt(*frame, 1)->findChild<QWebEngineView *>()->isVisible());
        QCOMPARE(tabCaptions(*frame), QStringList({"Shown", "Covered", "Front"}));
        QCOMPARE(documentAt(*frame, 2)->locationUrl(), QUrl(m_server.page("Covered")).toString());

        // The other tab still works.
        frame->findChild<DocumentArea *>()->bringToFront(documentAt(*frame, 3));
        frame->findChild<AddressBar *>()->setAddressText(m_server.page("Next"));
        frame->findChild<AddressBar *>()->onAddressEnter(false, false);
        QTRY_COMPARE_WITH_TIMEOUT(tabCaptions(*frame).value(2), QStringLiteral("Next"), kWait);

        // The covered one says so once shown; F5 loads it again.
        frame->findChild<DocumentArea *>()->bringToFront(documentAt(*frame, 2));
        QTRY_VERIFY_WITH_TIMEOUT(noticeShown(2), kWait);
        const qsizetype mark = m_server.mark();
        QTest::keyClick(frame->windowHandle(), Qt::Key_F5);
        QTRY_VERIFY_WITH_TIMEOUT(!noticeShown(2), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(documentAt(*frame, 2)->findChild<QWebEngineView *>()->isVisible(),
                                 kWait);
        QTRY_COMPARE_WITH_TIMEOUT(m_server.countSince(mark, QStringLiteral("/page?title=Covered")),
                                  1, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(!isLoading(documentAt(*frame, 2)), kWait);
        QCOMPARE(m_server.countSince(mark, QStringLiteral("/page?title=Shown")), 0);

        // The session saved at the close still holds the ended page.
        frame->close();
        QCOMPARE(store().read("Settings", "Document1", {}),
                 QUrl(m_server.page("Shown")).toString());
        QCOMPARE(store().read("Settings", "DocumentCount", {}), QStringLiteral("3"));
    }

    // A tab the user closes asks its page first: a page that would lose what was typed in it
    // asks whether it may be left, Stay keeps the tab, Leave closes it; a page that asks
    // nothing closes at once, and so does one whose process has ended.
    void closedTabAsksItsPageFirst()
    {
        m_server.setRoute(
            QStringLiteral("/draft"),
            TestServer::Route("200 OK", TestServer::html(QStringLiteral("Draft"), QStringLiteral(
                "<div style='position:fixed;inset:0' onclick=\"document.title = 'Typed'\"></div>"
                "<script>onbeforeunload = e => { e.preventDefault(); return 'unsaved'; };</script>"))));
        QuestionAnswerer answerer(m_server, {QuestionAnswerer::pressKey(Qt::Key_Escape),
                                             QuestionAnswerer::pressKey(Qt::Key_Return)});
        auto frame = makeFrame(m_server.page("First"));
        enterInNewTab(*frame, m_server.url("/draft"));
        QTRY_COMPARE_WITH_TIMEOUT(tabCaptions(*frame), QStringList({"First", "Draft"}), kWait);
        DocumentWindow *draft = activeFrameDocument(*frame);
        QVERIFY(clickInPage(draft, [&] { return titleOf(draft) == QLatin1String("Typed"); }));
        CommandRegistry *commands = frame->findChild<CommandRegistry *>();
        commands->trigger("mnuFileClose");
        QTRY_COMPARE_WITH_TIMEOUT(answerer.answered, 1, kWait);
        QVERIFY2(answerer.texts.value(0).contains(loadResString(14952)), qPrintable(answerer.texts.value(0)));
        // Kept: still there once the page has answered a script sent after its answer.
        QCOMPARE(evaluateInPage(draft->findChild<QWebEngineView *>()->page(), QStringLiteral("document.title")),
                 QVariant(QStringLiteral("Typed")));
        QCOMPARE(frameDocuments(*frame).size(), 2);
        frame->findChild<DocumentArea *>()->runTabAction(draft, 1);
        QTRY_COMPARE_WITH_TIMEOUT(answerer.answered, 2, kWait);
        QTRY_COMPARE_WITH_TIMEOUT(tabCaptions(*frame), QStringList({"First"}), kWait);

        // The first page asks nothing; one whose process has ended cannot.
        enterInNewTab(*frame, m_server.page("Second"));
        QTRY_COMPARE_WITH_TIMEOUT(tabCaptions(*frame), QStringList({"First", "Second"}), kWait);
        frame->findChild<DocumentArea *>()->runTabAction(documentAt(*frame, 1), 1);
        QTRY_COMPARE_WITH_TIMEOUT(tabCaptions(*frame), QStringList({"Second"}), kWait);
        DocumentWindow *second = activeFrameDocument(*frame);
        QTRY_VERIFY(second->findChild<QWebEngineView *>()->page()->renderProcessPid() > 0);
        ::kill(pid_t(second->findChild<QWebEngineView *>()->page()->renderProcessPid()), SIGKILL);
        QTRY_VERIFY_WITH_TIMEOUT(second->findChild<WebBrowser *>()->pageEnded(), kWait);
        commands->trigger("mnuFileClose");
        QTRY_VERIFY_WITH_TIMEOUT(frameDocuments(*frame).isEmpty(), kWait);
        QCOMPARE(answerer.answered, 2);
        frame->close();
    }

    // A window a page opened (a sign-in window) that closes in front gives the front back to
    // the page that opened it, even after the user looked at another tab meanwhile.
    void closedPopupGivesTheFrontBackToItsOpener()
    {
        m_server.setRoute(
            QStringLiteral("/signin"),
            TestServer::Route("200 OK", TestServer::html(QStringLiteral("Shop"), QStringLiteral(
                "<div style='position:fixed;inset:0' onclick=\"window.open('/page?title=Provider')\"></div>"))));
        auto frame = makeFrame(m_server.page("First"));
        enterInNewTab(*frame, m_server.url("/signin"));
        QTRY_COMPARE_WITH_TIMEOUT(tabCaptions(*frame), QStringList({"First", "Shop"}), kWait);
        DocumentWindow *shop = activeFrameDocument(*frame);
        QVERIFY(clickInPage(shop, [&] { return frameDocuments(*frame).size() == 3; }, Click::Once));
        QTRY_COMPARE_WITH_TIMEOUT(tabCaptions(*frame), QStringList({"First", "Shop", "Provider"}), kWait);
        DocumentWindow *provider = documentAt(*frame, 3);
        QCOMPARE(activeFrameDocument(*frame), provider);
        DocumentArea *area = frame->findChild<DocumentArea *>();
        area->bringToFront(documentAt(*frame, 1));
        area->bringToFront(provider);
        QTRY_COMPARE(activeFrameDocument(*frame), provider);
        provider->findChild<QWebEngineView *>()->page()->runJavaScript(QStringLiteral("window.close()"));
        QTRY_COMPARE_WITH_TIMEOUT(frameDocuments(*frame).size(), 2, kWait);
        QTRY_COMPARE(activeFrameDocument(*frame), shop);
        frame->close();
    }

    // A link into a new window whose answer is a download: the window that only carried it
    // closes, the opener is in front again, and the download goes on.
    void windowThatOnlyCarriedADownloadCloses()
    {
        m_server.setRoute(
            QStringLiteral("/opener"),
            TestServer::Route("200 OK",
                              TestServer::html("Opener",
                                               "<a href='/data.zip' target=_blank "
                                               "style='display:block;height:100vh'>Get</a>")));
        auto frame = makeFrame(m_server.page("First"));
        enterInNewTab(*frame, m_server.url("/opener"));
        QTRY_COMPARE_WITH_TIMEOUT(tabCaptions(*frame), QStringList({"First", "Opener"}), kWait);
        DocumentWindow *opener = activeFrameDocument(*frame);
        // The save question is answered as it proposes.
        const QString target =
            QDir(FileDialogFolder::downloadFolder()).filePath(QStringLiteral("data.zip"));
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [&] {
            if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget()))
                QMetaObject::invokeMethod(dialog, "accept");
        });
        answer.start(20);
        QSignalSpy counted(frame->findChild<DocumentArea *>(), &DocumentArea::documentCountChanged);
        QVERIFY(clickInPage(opener, [&] { return !counted.isEmpty(); }, Click::Once));
        QTRY_COMPARE_WITH_TIMEOUT(frameDocuments(*frame).size(), 2, kWait);
        QCOMPARE(counted.size(), 2); // its tab opened, and closed
        QCOMPARE(activeFrameDocument(*frame), opener);
        QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(target).size(), TestServer::dataZip().size(), kWait);
        frame->close();
    }

    // A popup the killer refuses gives the page's call no window at all, with the killer's
    // indication.
    void refusedPopupIsNoWindow()
    {
        store().write("Popup", "FirstPopup", "False");
        m_server.setRoute(
            QStringLiteral("/opens"),
            TestServer::Route(
                "200 OK", TestServer::html(
                              "Opens", "<script>setTimeout(function () {"
                                       "  var w = window.open('/page?title=Popup');"
                                       "  document.title = w === null ? 'No window' : 'A window';"
                                       "}, 100);</script>")));
        auto frame = makeFrame(m_server.page("Start"));
        QTRY_VERIFY_WITH_TIMEOUT(isWhitelistLoaded(), kWait);
        activeFrameDocument(*frame)->navigate(m_server.url("/opens"), QUrl(m_server.url("/opens")));
        QTRY_COMPARE_WITH_TIMEOUT(tabCaptions(*frame).value(0), QStringLiteral("No window"), kWait);
        QTRY_COMPARE_WITH_TIMEOUT(
            frame->findChild<FrameStatusBar *>()->panels()->panelIcon(QStringLiteral("Item4")), 5,
            kWait);
        QCOMPARE(frameDocuments(*frame).size(), 1);
        frame->close();
    }

    // An address of a scheme the engine leaves to the desktop: handed to the program for it,
    // or, where there is none, the status bar says so.
    void addressForAnotherProgram_data()
    {
        QTest::addColumn<QString>("program"); // the desktop's answer for mailto, "-": no xdg-mime
        QTest::addColumn<bool>("handler");    // a program takes mailto when asked
        QTest::newRow("nothing to ask, none takes it") << "-" << false;
        QTest::newRow("nothing to ask, one takes it") << "-" << true;
        QTest::newRow("the desktop names none") << "" << true;
        QTest::newRow("the desktop names one") << "mail.desktop" << true;
    }
    void addressForAnotherProgram()
    {
        QFETCH(QString, program);
        QFETCH(bool, handler);
        QTemporaryDir bin;
        const QByteArray path = qgetenv("PATH");
        if (program != QLatin1String("-")) {
            QFile query(bin.filePath(QStringLiteral("xdg-mime")));
            QVERIFY(query.open(QIODevice::WriteOnly));
            query.write("#!/bin/sh\necho \"$@\" > \"$0.args\"\necho " + program.toUtf8() + "\n");
            query.close();
            query.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            qputenv("PATH", bin.path().toUtf8() + ':' + path);
        }
        MailProgram mail;
        if (handler)
            QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &mail, "open");
        const auto restore = qScopeGuard([&] {
            QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
            qputenv("PATH", path);
        });
        m_server.setRoute(
            QStringLiteral("/mail"),
            TestServer::Route("200 OK",
                              TestServer::html("Mail",
                                               "<a href='mailto:someone@example.org' "
                                               "style='display:block;height:100vh'>Write</a>")));
        auto frame = makeFrame(m_server.url("/mail"));
        QTRY_COMPARE_WITH_TIMEOUT(tabCaptions(*frame), QStringList({"Mail"}), kWait);
        const QString noProgram =
            loadResString(14941).arg(QStringLiteral("mailto:someone@example.org"));
        const bool opens = handler && !program.isEmpty();
        QVERIFY(clickInPage(activeFrameDocument(*frame), [&] {
            return opens ? !mail.opened.isEmpty() : statusText(*frame) == noProgram;
        }));
        QCOMPARE(mail.opened,
                 opens ? QList<QUrl>{QUrl("mailto:someone@example.org")} : QList<QUrl>());
        if (opens)
            QVERIFY(statusText(*frame) != noProgram);
        if (program != QLatin1String("-")) {
            QFile args(bin.filePath(QStringLiteral("xdg-mime.args")));
            QVERIFY(args.open(QIODevice::ReadOnly));
            QCOMPARE(args.readAll().trimmed(), QByteArray("query default x-scheme-handler/mailto"));
        }
        // Nothing of the page changed: its address and its tab are as they were.
        QCOMPARE(frame->findChild<AddressBar *>()->addressText(),
                 QUrl(m_server.url("/mail")).toString());
        QCOMPARE(frameDocuments(*frame).size(), 1);
        frame->close();
    }
};

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    initApplicationIdentity();
    TestPageRequests test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pagerequests.moc"
