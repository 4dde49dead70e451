/*
 * Tests, against a local test server, the commands that move a frame's page elsewhere: the history
 * menus under the Back and Forward arrows, and the Help items that open the site's pages and the
 * shipped help pages in new tabs. Each test builds a frame with makeFrame, drives it through
 * MenuController or CommandRegistry, and waits with QTRY macros because loads finish
 * asynchronously. init runs before each test and empties the stored settings, so documents saved
 * by one test are not read by the next. The site test points the site base at the server and
 * clears it again before closing its frame.
 */
#include "app/startup.h"
#include "core/appstate.h"
#include "core/paths.h"
#include "core/settingsstore.h"
#include "core/website.h"
#include "document/documentwindow.h"
#include "frame/address/addressbar.h"
#include "frame/documents/documentarea.h"
#include "frame/commands/commandregistry.h"
#include "frame/commands/menucontroller.h"
#include "frame/mainwindow.h"
#include "framedocuments.h"
#include "platform/webbrowser.h"
#include "testframe.h"
#include "testserver.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QtTest>

#include <memory>

// The commands that go to pages: the Back and Forward buttons' history menus, the Help menu's
// pages and the site's pages in new tabs.
class TestNavigationCommands : public QObject
{
    Q_OBJECT

    TestServer m_server;

    // Joins each entry's title and history index, so one list comparison checks both order and
    // position: an entry titled Two at index 1 becomes "Two@1".
    static QStringList titles(const QList<MenuController::TravelLogEntry> &entries)
    {
        QStringList list;
        for (const auto &entry : entries)
            list << QStringLiteral("%1@%2").arg(entry.title).arg(entry.index);
        return list;
    }

private slots:
    void init()
    {
        // The file is removed before the store reloads, so the reload finds no saved values; the
        // in-memory settings are then reset to a fresh model as well.
        QFile::remove(SettingsStore::instance().filePath());
        SettingsStore::instance().reload();
        AppState::settings = SettingsModel();
    }

    void backAndForwardMenusListTheHistoryAndGoThere()
    {
        auto frame = makeFrame(m_server.page("One"));
        DocumentWindow *document = activeFrameDocument(*frame);
        QVERIFY(document);
        QTRY_COMPARE(document->locationName(), QStringLiteral("One"));
        document->navigate(m_server.page("Two"), QUrl(m_server.page("Two")));
        QTRY_COMPARE(document->locationName(), QStringLiteral("Two"));
        document->navigate(m_server.page("Three"), QUrl(m_server.page("Three")));
        QTRY_COMPARE(document->locationName(), QStringLiteral("Three"));

        // After One, Two and Three, the current index is 2, so the back log holds Two@1 then
        // One@0, nearest first, and the forward log is empty.
        const QWebEngineHistory &history = *document->history();
        QCOMPARE(titles(MenuController::travelLog(history, true)), QStringList({"Two@1", "One@0"}));
        QVERIFY(MenuController::travelLog(history, false).isEmpty());

        // Nothing ahead: the Forward arrow shows no menu and returns at once.
        MenuController *menus = frame->findChild<MenuController *>();
        menus->showBrowseDropDown(QStringLiteral("Forward"), QPoint(10, 10));
        QVERIFY(!QApplication::activePopupWidget());

        // The Back arrow lists the entries, the nearest first; choosing one goes there.
        QStringList shown;
        QTimer::singleShot(0, this, [&shown] {
            auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY(popup);
            for (QAction *action : popup->actions())
                shown << action->text();
            // Action 1 is "One", the older entry, so Return moves the page two steps back, to
            // history index 0.
            popup->setActiveAction(popup->actions().value(1));
            QTest::keyClick(popup, Qt::Key_Return);
        });
        menus->showBrowseDropDown(QStringLiteral("Back"), QPoint(10, 10));
        QCOMPARE(shown, QStringList({"Two", "One"}));
        QTRY_COMPARE(document->locationName(), QStringLiteral("One"));
        // Going there kept the entries after it.
        QCOMPARE(titles(MenuController::travelLog(history, false)), QStringList({"Two@1", "Three@2"}));
        QVERIFY(MenuController::travelLog(history, true).isEmpty());

        // Dismissing the Forward menu goes nowhere.
        QTimer::singleShot(0, this, [] {
            // This only presses Escape if a popup actually opened, so the test can still reach its
            // checks if no menu appears.
            if (QWidget *popup = QApplication::activePopupWidget())
                QTest::keyClick(popup, Qt::Key_Escape);
        });
        menus->showBrowseDropDown(QStringLiteral("Forward"), QPoint(10, 10));
        QCOMPARE(history.currentItemIndex(), 0);
        QCOMPARE(document->locationName(), QStringLiteral("One"));
        frame->close();
    }

    void sitePagesOpenInNewTabsUnderTheSiteAddress()
    {
        auto frame = makeFrame(m_server.page("Start"));
        WebSite::setBaseForTesting(m_server.url("/site/"));
        QTRY_COMPARE(frameDocuments(*frame).size(), 1);
        const struct
        {
            const char *key;
            const char *path;
        } pages[] = {{"mnuHelpOnTheWeb", "/site/"},  {"mnuHelpForum", "/site/forum"},
                     {"mnuHelpGames", "/site/games"}, {"mnuHelpBlog", "/site/blog"},
                     {"mnuHelpReportBug", "/site/contact"}};
        int tabs = 1;
        for (const auto &page : pages) {
            frame->findChild<CommandRegistry *>()->trigger(QLatin1String(page.key));
            QCOMPARE(frameDocuments(*frame).size(), ++tabs);
            QTRY_COMPARE(frameDocuments(*frame).last()->locationUrl(),
                         m_server.url(QLatin1String(page.path)));
        }
        // The help and the quick tour are pages of their own, shipped with the program: shown in
        // the address field, and saved, as the file addresses they are.
        for (const auto &[key, title, file] : {std::tuple{"mnuHelpContents", "Quarvel Help", "help/contents.html"},
                                               std::tuple{"mnuHelpQuickTour", "Quarvel Quick Tour", "help/quicktour.html"}}) {
            frame->findChild<CommandRegistry *>()->trigger(QLatin1String(key));
            // The help pages get a longer timeout than the default QTRY wait.
            QTRY_COMPARE_WITH_TIMEOUT(frameDocuments(*frame).last()->locationName(), QLatin1String(title), 20000);
            const QString address = QUrl::fromLocalFile(Paths::assetFile(QLatin1String(file))).toString();
            QCOMPARE(frameDocuments(*frame).last()->locationUrl(), address);
            QTRY_COMPARE(frame->findChild<AddressBar *>()->addressText(), address);
        }
        frame->findChild<DocumentArea *>()->saveAll();
        // After the five site pages tabs is 6, and the two help pages make 8 documents in all. So
        // Document8 (tabs + 2) is the last one, the quick tour, saved as its file address.
        QCOMPARE(SettingsStore::instance().read(QStringLiteral("Settings"), QStringLiteral("Document%1").arg(tabs + 2), QString()),
                 QUrl::fromLocalFile(Paths::assetFile(QStringLiteral("help/quicktour.html"))).toString());
        WebSite::setBaseForTesting(QString());
        frame->close();
    }
};

int main(int argc, char **argv)
{
    // This attribute has to be set before QApplication is constructed, which Qt WebEngine needs.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    initApplicationIdentity();
    TestNavigationCommands test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_navigationcommands.moc"
