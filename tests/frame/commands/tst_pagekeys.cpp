#include "../mainwindowtest.h"

#include "document/findbar.h"
#include "frame/chrome/keyedmenu.h"
#include "pagescript.h"

namespace {

// Every keydown the page sees goes into seen ("Ctrl+s", "F11", "Escape"). On ?take the page
// keeps every key for itself; on ?save it keeps Ctrl+S only and reports it to the server, as a
// notebook saving its work does.
const QByteArray kKeysPage = R"(<!doctype html><title>Keys</title>
<body style="height:2000px"><p>Keys</p><script>
var seen = [];
addEventListener('keydown', e => {
    if (['Control', 'Shift', 'Alt', 'Meta'].includes(e.key))
        return;
    seen.push((e.ctrlKey ? 'Ctrl+' : '') + (e.altKey ? 'Alt+' : '') + e.key);
    if (location.search == '?take')
        e.preventDefault();
    if (location.search == '?save' && e.ctrlKey && e.key.toLowerCase() == 's') {
        e.preventDefault();
        fetch('/saw-ctrl-s');
    }
});
</script>)";

const QByteArray kEditablePage = R"(<!doctype html><title>Editable</title>
<p>Editable</p><div id=box contenteditable style="min-height:200px"></div>)";

// Counts the key releases of one key that the page's view hands back to its browser: the page
// has had every key pressed before once the release of the last one comes back.
class ReturnedReleases : public QObject
{
public:
    explicit ReturnedReleases(QWidget *browser) { browser->installEventFilter(this); }
    int count(int key) const { return m_counts.value(key); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyRelease)
            ++m_counts[static_cast<QKeyEvent *>(event)->key()];
        return false;
    }

private:
    QHash<int, int> m_counts;
};

} // namespace

// The keys with the focus in a page: the page has every key first, but for the frame's fixed
// shortcuts; the frame runs a menu's key, or a page key, only when the page leaves it.
class TestPageKeys : public MainWindowTest
{
    Q_OBJECT

    // A frame on the page, the page focused; its browser.
    WebBrowser *openFocused(MainWindow &frame)
    {
        DocumentWindow *document = activeFrameDocument(frame);
        if (!document)
            return nullptr;
        auto *browser = document->findChild<WebBrowser *>();
        if (!QTest::qWaitFor(
                [&] {
                    // The engine drops the keys of a page that has drawn nothing yet.
                    return !isLoading(document) &&
                           evaluateInPage(browser->page(),
                                          "performance.getEntriesByName('first-contentful-paint')"
                                          ".length")
                                   .toInt() == 1;
                },
                15000) ||
            !QTest::qWaitForWindowActive(&frame))
            return nullptr;
        focusPage(frame, browser);
        return browser;
    }

    // Gives the page the keyboard focus and waits until its document has it.
    static void focusPage(MainWindow &frame, WebBrowser *browser)
    {
        frame.findChild<DocumentArea *>()->bringToFront(
            qobject_cast<DocumentWindow *>(browser->parentWidget()));
        browser->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::focusWidget() &&
                                     browser->isAncestorOf(QApplication::focusWidget()),
                                 15000);
        QTRY_VERIFY_WITH_TIMEOUT(evaluateInPage(browser->page(), "document.hasFocus()").toBool(),
                                 15000);
    }

    // Presses the key in the frame's window and waits until the page has had it: its release
    // comes back from the page (no page takes a release).
    static void press(MainWindow &frame, WebBrowser *browser, Qt::Key key,
                      Qt::KeyboardModifiers modifiers = {})
    {
        ReturnedReleases releases(browser);
        QTest::keyClick(frame.windowHandle(), key, modifiers);
        QTRY_VERIFY_WITH_TIMEOUT(releases.count(key) == 1, 15000);
        // A command the press asks for runs once the press has been delivered.
        QCoreApplication::processEvents();
    }

    // Puts the page's focus on its element of that id and waits until the page has it.
    static bool focusElement(WebBrowser *browser, const QString &id)
    {
        const QString script =
            QStringLiteral("%1.focus(); document.activeElement == %1 && document.hasFocus()").arg(id);
        return QTest::qWaitFor([&] { return evaluateInPage(browser->page(), script).toBool(); },
                               15000);
    }

    static QStringList seen(WebBrowser *browser)
    {
        return evaluateInPage(browser->page(), "seen").toStringList();
    }

private slots:
    void init()
    {
        resetForTest();
        store().write("General", "SaveDocumentOnExit", "False");
        m_server.setRoute("/keys", TestServer::Route("200 OK", kKeysPage));
        m_server.setRoute("/editable", TestServer::Route("200 OK", kEditablePage));
    }

    // In an editable area the engine's own keys work, caption keys among them: Ctrl+I italic,
    // Ctrl+U underline, Ctrl+B bold, Ctrl+A selects the area's text. None runs the frame's item.
    void theEnginesEditingKeysWorkInAnEditableArea()
    {
        auto frame = makeFrame(m_server.url("/editable"));
        WebBrowser *browser = openFocused(*frame);
        QVERIFY(browser);
        QVERIFY(focusElement(browser, "box"));
        auto *commands = frame->findChild<CommandRegistry *>();
        QSignalSpy larger(commands->action("mnuEditIncFont"), &QAction::triggered);
        QSignalSpy undoClose(commands->action("mnuEditUndoClose"), &QAction::triggered);
        QSignalSpy selectAll(commands->action("mnuEditSelectAll"), &QAction::triggered);

        const auto type = [&](const QString &text) {
            for (const QChar c : text)
                press(*frame, browser, Qt::Key(Qt::Key_A + (c.unicode() - 'a')));
        };
        press(*frame, browser, Qt::Key_I, Qt::ControlModifier);
        type("ab");
        press(*frame, browser, Qt::Key_I, Qt::ControlModifier);
        press(*frame, browser, Qt::Key_U, Qt::ControlModifier);
        type("cd");
        press(*frame, browser, Qt::Key_U, Qt::ControlModifier);
        press(*frame, browser, Qt::Key_B, Qt::ControlModifier);
        type("ef");
        // Each run of text with the marks its place in the area gives it.
        const QString marks = QStringLiteral(R"(
            [...box.childNodes].map(n => {
                const e = n.nodeType == 1 ? n : n.parentElement;
                return n.textContent + (e.closest('i, em') ? '/i' : '')
                    + (e.closest('u') ? '/u' : '') + (e.closest('b, strong') ? '/b' : '');
            }).join(' ') + ' ' + box.innerHTML)");
        QCOMPARE(evaluateInPage(browser->page(), marks).toString(),
                 QStringLiteral("ab/i cd/u ef/b <i>ab</i><u>cd</u><b>ef</b>"));

        press(*frame, browser, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(evaluateInPage(browser->page(), "getSelection().toString()").toString(),
                 QStringLiteral("abcdef"));
        QCOMPARE(larger.count(), 0);
        QCOMPARE(undoClose.count(), 0);
        QCOMPARE(selectAll.count(), 0);
        frame->close();
    }

    // A page that uses Ctrl+S itself sees it and stays where it is; the frame's Search does
    // not run.
    void aPageKeepsTheKeyItTakes()
    {
        auto frame = makeFrame(m_server.url("/keys?save"));
        WebBrowser *browser = openFocused(*frame);
        QVERIFY(browser);
        auto *commands = frame->findChild<CommandRegistry *>();
        QSignalSpy search(commands->action("mnuNavigateSearch"), &QAction::triggered);
        const qsizetype mark = m_server.mark();
        press(*frame, browser, Qt::Key_S, Qt::ControlModifier);
        QTRY_COMPARE_WITH_TIMEOUT(m_server.countSince(mark, "/saw-ctrl-s"), 1, 15000);
        QCOMPARE(seen(browser), QStringList({"Ctrl+s"}));
        QCOMPARE(search.count(), 0);
        QCOMPARE(frameDocuments(*frame).size(), 1);
        QCOMPARE(browser->page()->url(), QUrl(m_server.url("/keys?save")));
        QVERIFY(!isLoading(activeFrameDocument(*frame)));
        frame->close();
    }

    // Where each key goes, on a page that leaves every key and on one that takes every key: the
    // frame's fixed shortcuts act before the page (Esc is then passed on to it), a caption's key
    // and a page key reach the page first and the frame acts only on what it leaves.
    void whereEachKeyGoes_data()
    {
        QTest::addColumn<bool>("pageTakesKeys");
        QTest::newRow("a page that leaves the keys") << false;
        QTest::newRow("a page that takes every key") << true;
    }

    void whereEachKeyGoes()
    {
        QFETCH(bool, pageTakesKeys);
        AppState::settings.sitesHome1 = m_server.page("Home");
        auto frame = makeFrame(m_server.url(pageTakesKeys ? "/keys?take" : "/keys"));
        WebBrowser *browser = openFocused(*frame);
        QVERIFY(browser);
        auto *commands = frame->findChild<CommandRegistry *>();
        struct Row
        {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            const char *command;
            const char *seenAs; // nullptr: the page never sees the key
            bool beforeThePage;
        };
        const Row rows[] = {
            {Qt::Key_I, Qt::ControlModifier, "mnuEditIncFont", "Ctrl+i", false},
            {Qt::Key_E, Qt::ControlModifier, "mnuEditDecFont", "Ctrl+e", false},
            {Qt::Key_Equal, Qt::ControlModifier, "PageZoomIn", "Ctrl+=", false},
            {Qt::Key_Escape, {}, "mnuNavigateStop", "Escape", true},
            {Qt::Key_F, Qt::ControlModifier, "mnuEditFind", "Ctrl+f", false},
            {Qt::Key_F11, {}, "mnuViewFullScreen", "F11", false},
        };
        QStringList expectedSeen;
        for (const Row &row : rows) {
            focusPage(*frame, browser);
            QSignalSpy runs(commands->action(row.command), &QAction::triggered);
            press(*frame, browser, row.key, row.modifiers);
            const int expectedRuns = row.beforeThePage || !pageTakesKeys ? 1 : 0;
            QTRY_COMPARE_WITH_TIMEOUT(runs.count(), expectedRuns, 15000);
            if (row.seenAs)
                expectedSeen << QString::fromLatin1(row.seenAs);
            QCOMPARE(seen(browser), expectedSeen);
        }
        // What the commands did shows.
        DocumentWindow *document = activeFrameDocument(*frame);
        QCOMPARE(document->findBar() && document->findBar()->isVisible(), !pageTakesKeys);
        QTRY_COMPARE_WITH_TIMEOUT(AppState::fullScreen, !pageTakesKeys, 15000);
        if (AppState::fullScreen)
            commands->trigger("mnuViewFullScreen");

        // Ctrl+N and Ctrl+Tab act whatever the page does with keys, and it never sees them.
        focusPage(*frame, browser);
        QTest::keyClick(frame->windowHandle(), Qt::Key_N, Qt::ControlModifier);
        QTRY_COMPARE_WITH_TIMEOUT(frameDocuments(*frame).size(), 2, 15000);
        QTRY_COMPARE(activeFrameDocument(*frame), documentAt(*frame, 2));
        focusPage(*frame, browser);
        QTest::keyClick(frame->windowHandle(), Qt::Key_Tab, Qt::ControlModifier);
        QTRY_COMPARE(activeFrameDocument(*frame), documentAt(*frame, 2));
        focusPage(*frame, browser);
        press(*frame, browser, Qt::Key_F2);
        QCOMPARE(seen(browser), expectedSeen << QStringLiteral("F2"));
        frame->close();
    }

    // Alt and a menu's letter in a page's text field: the page sees the key, the menu opens,
    // and nothing is typed into the field.
    void altAndAMenusLetterTypeNothing()
    {
        m_server.setRoute("/field", TestServer::Route("200 OK", R"(<!doctype html><title>Field</title>
            <input id=field value=hello><script>var seen = [];
            addEventListener('keydown', e => seen.push((e.altKey ? 'Alt+' : '') + e.key));
            </script>)"));
        auto frame = makeFrame(m_server.url("/field"));
        WebBrowser *browser = openFocused(*frame);
        QVERIFY(browser);
        QVERIFY(focusElement(browser, "field"));
        auto *menuBar = frame->findChild<KeyedMenuBar *>();
        QVERIFY(menuBar);
        QTest::keyClick(frame->windowHandle(), Qt::Key_V, Qt::AltModifier);
        QTRY_VERIFY_WITH_TIMEOUT(menuBar->activeAction(), 15000);
        QCOMPARE(QKeySequence::mnemonic(menuBar->activeAction()->text()),
                 QKeySequence(Qt::AltModifier | Qt::Key_V));
        QTRY_VERIFY(QApplication::activePopupWidget());
        QApplication::activePopupWidget()->close();
        QCOMPARE(evaluateInPage(browser->page(), "field.value").toString(), QStringLiteral("hello"));
        QCOMPARE(evaluateInPage(browser->page(), "seen.join()").toString(),
                 QStringLiteral("Alt+Alt,Alt+v"));
        frame->close();
    }

    // Tab leaves the page after its last field (Shift+Tab before its first) for the address
    // field; within the page it goes from field to field.
    void tabLeavesThePageAtItsEnds()
    {
        m_server.setRoute("/fields", TestServer::Route("200 OK", R"(<!doctype html><title>Fields</title>
            <p>Fields</p><input id=one><input id=two>)"));
        // Behind another tab: the address field's Tab goes into the page in front.
        auto frame = makeFrame(m_server.page("First"));
        frame->findChild<DocumentArea *>()->openDocument(m_server.url("/fields"));
        QTRY_COMPARE_WITH_TIMEOUT(tabCaptions(*frame), QStringList({"First", "Fields"}), 15000);
        // The page is given the focus from the address field, as a person's click does: the
        // engine may not have heard the focus its view got as the tab opened.
        QComboBox *field = frame->findChild<AddressBar *>()->comboBox();
        field->setFocus();
        WebBrowser *browser = openFocused(*frame);
        QVERIFY(browser);
        const auto focusedField = [&] {
            return evaluateInPage(browser->page(), "document.activeElement.id").toString();
        };
        for (const bool forward : {true, false}) {
            focusPage(*frame, browser);
            QVERIFY(focusElement(browser, forward ? "one" : "two"));
            const Qt::KeyboardModifiers modifiers = forward ? Qt::NoModifier : Qt::ShiftModifier;
            press(*frame, browser, Qt::Key_Tab, modifiers);
            QTRY_COMPARE_WITH_TIMEOUT(focusedField(), QString::fromLatin1(forward ? "two" : "one"), 15000);
            QCOMPARE(QApplication::focusWidget() == field, false);
            QTest::keyClick(frame->windowHandle(), Qt::Key_Tab, modifiers);
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), field, 15000);
            QCOMPARE(field->lineEdit()->selectedText(), field->currentText());
        }
        QTest::keyClick(frame->windowHandle(), Qt::Key_Tab);
        QTRY_COMPARE_WITH_TIMEOUT(focusedField(), QStringLiteral("one"), 15000);
        QVERIFY(browser->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(activeFrameDocument(*frame), documentAt(*frame, 2));
        frame->close();
    }

    // A key the page left while a small modal dialog is open (it opened meanwhile) runs nothing.
    void aKeyLeftUnderAModalDialogRunsNothing()
    {
        auto frame = makeFrame(m_server.url("/keys"));
        DocumentWindow *document = activeFrameDocument(*frame);
        QVERIFY(document);
        QSignalSpy larger(frame->findChild<CommandRegistry *>()->action("mnuEditIncFont"),
                          &QAction::triggered);
        const QKeyCombination ctrlI(Qt::ControlModifier, Qt::Key_I);
        bool taken = false;
        {
            QDialog modal(frame.get());
            modal.open();
            QVERIFY(AppState::modalDialogOpen());
            Q_EMIT document->keyLeftByPage(ctrlI, false, taken);
            QVERIFY(!taken);
        }
        Q_EMIT document->keyLeftByPage(ctrlI, true, taken); // held down: once is enough
        QVERIFY(taken);
        QCoreApplication::processEvents();
        QCOMPARE(larger.count(), 0);
        Q_EMIT document->keyLeftByPage(ctrlI, false, taken);
        QVERIFY(taken);
        QTRY_COMPARE(larger.count(), 1);
        frame->close();
    }
};

QTEST_MAIN(TestPageKeys)
#include "tst_pagekeys.moc"
