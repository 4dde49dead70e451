/*
 * Tests the keyed popup-menu component, the frame's menu builders and command dispatch, skin
 * discovery and painting, toolbar picture strips and the toolbar-band layout text, all under a
 * real QApplication. A KeyedMenu holds items addressed by index from 1, each with a parent index
 * (0 is the root) and a string key. Tests fill one directly or through FrameMenus, read it back,
 * turn it into a QMenu or QMenuBar with createMenu or buildMenuBar, and trigger the built actions
 * through a CommandRegistry attached with setCommands. The helpers walk built menus by object
 * name, capture the data a command family receives, and map icons back to positions in
 * menuImageList. init deletes and reloads the settings file before every test function, so stored
 * options start from their defaults.
 */
#include "app/startup.h"
#include "core/paths.h"
#include "core/settingsmodel.h"
#include "core/settingsstore.h"
#include "frame/chrome/framemenus.h"
#include "frame/chrome/glyphs.h"
#include "frame/chrome/keyedmenu.h"
#include "frame/chrome/skinpaint.h"
#include "frame/chrome/striptoolbar.h"
#include "frame/chrome/toolbarbands.h"
#include "frame/commands/commandbindings.h"
#include "frame/commands/commandregistry.h"
#include "frame/mainwindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QSet>
#include <QStyleOptionMenuItem>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Maps each index to its key, in the order given; an index outside the list gives the empty key
// that itemKey returns there.
QStringList keysOf(const KeyedMenu &menu, const QList<int> &items)
{
    QStringList keys;
    for (int i : items)
        keys << menu.itemKey(i);
    return keys;
}

// The action of the item with the key in a menu built from a keyed menu, submenus included.
QAction *builtAction(const QMenu *menu, const QString &key)
{
    // Depth first: an action's own object name, which carries its item key in a built menu, is
    // checked before its submenu, so the first match in menu order wins.
    for (QAction *action : menu->actions()) {
        if (action->objectName() == key)
            return action;
        // Recurses only into actions that own a submenu; a miss there falls through to the next
        // sibling.
        if (QAction *inner = action->menu() ? builtAction(action->menu(), key) : nullptr)
            return inner;
    }
    return nullptr;
}

// Every action of a built menu, submenus included.
QList<QAction *> builtActions(const QMenu *menu)
{
    // Pre-order: each submenu's actions follow the action that opens it, and that action is kept
    // in the list as well.
    QList<QAction *> all;
    for (QAction *action : menu->actions()) {
        all << action;
        if (action->menu())
            all << builtActions(action->menu());
    }
    return all;
}

// What choosing the item with the key hands the command family that runs it; 0 when it runs none.
qint32 chosenData(KeyedMenu &menu, const QString &key)
{
    // A local registry with a single family named after the key itself, so only that item's
    // trigger records anything; the lambda writes data by reference, which stays valid because the
    // built menu is gone before the function returns.
    CommandRegistry commands;
    qint32 data = 0;
    commands.addFamily(key, [&data](const QString &, qint32 chosen) { data = chosen; });
    menu.setCommands(&commands);
    // Index 0 builds the whole tree from the root, with no parent widget; the unique_ptr deletes
    // it.
    const std::unique_ptr<QMenu> built(menu.createMenu(0, nullptr));
    if (QAction *action = builtAction(built.get(), key))
        action->trigger();
    // Detaches the local registry before it is destroyed at the end of this function, so the menu
    // keeps no pointer to it.
    menu.setCommands(nullptr);
    // Stays 0 when no built action carries the key, or when choosing it never reached the family.
    return data;
}

// The picture an action shows: its position in the menus' image list, -1 for none, -2 for
// another picture.
int shownImage(const QAction *action)
{
    // No action, or an action with no icon, counts as showing no picture.
    if (!action || action->icon().isNull())
        return -1;
    const QList<QIcon> &images = menuImageList();
    for (qsizetype i = 0; i < images.size(); ++i) {
        // Copies of one QIcon share a cache key, so a match means the action shows that very entry
        // of the list; an icon drawn separately, even if it looks the same, gives -2.
        if (images[i].cacheKey() == action->icon().cacheKey())
            return int(i);
    }
    return -2;
}

// Window ids start at 3 and titles are numbered from 1: windows(2) gives {3, "Page 1"} and {4,
// "Page 2"}. The Window-menu test expects the data of listed entry j (from 0) to be j + 3,
// matching these ids.
QList<FrameMenus::WindowEntry> windows(int count, const QString &title = QStringLiteral("Page"))
{
    QList<FrameMenus::WindowEntry> list;
    for (int i = 0; i < count; ++i)
        list.append({i + 3, QStringLiteral("%1 %2").arg(title).arg(i + 1)});
    return list;
}

// Opening for writing creates an empty file, or empties an existing one; QFile closes it when it
// goes out of scope. A failing QVERIFY returns from this helper only, but still marks the current
// test as failed.
void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

// Each private slot is a test function run by QTest::qExec; a slot ending in _data supplies the
// rows for the slot of the same name, and init runs before each test function.
class TestMenus : public QObject
{
    Q_OBJECT

private slots:
    // Without this, options written by one test, such as Toolbar1ShowText in toolbarOptionMenus,
    // would be read back by the next.
    void init()
    {
        QFile::remove(SettingsStore::instance().filePath());
        SettingsStore::instance().reload();
    }

    // ---------------------------------------------------------------- popup-menu component

    void clearingASubtreeKeepsTheRestConsistent()
    {
        // Builds File, then Window holding Skins (one, two) and Tile, then Help holding About:
        // eight items, with "two" added last although its parent comes before Help.
        KeyedMenu menu;
        // The arguments run caption, help text, data, parent index, icon, then two flags, then the
        // key; the parent passed must already exist.
        const int file = menu.addItem(QStringLiteral("File"), {}, 0, 0, -1, false, true, "f");
        const int window = menu.addItem(QStringLiteral("Window"), {}, 0, 0, -1, false, true, "w");
        const int skins =
            menu.addItem(QStringLiteral("Skins"), {}, 0, window, -1, false, true, "s");
        menu.addItem(QStringLiteral("one"), {}, 0, skins, -1, false, true, "s1");
        menu.addItem(QStringLiteral("Tile"), {}, 7, window, -1, false, true, "t");
        const int help = menu.addItem(QStringLiteral("Help"), {}, 0, 0, -1, false, true, "h");
        menu.addItem(QStringLiteral("About"), {}, 0, help, -1, false, true, "a");
        // A grandchild added after later items (as rebuilt submenus are).
        menu.addItem(QStringLiteral("two"), {}, 0, skins, -1, false, true, "s2");

        // Removes the whole subtree under Window, grandchildren included, even "two", which sits
        // after Help: 8 - 4 = 4 items stay (f, w, h, a), and Help's child still resolves.
        menu.clearSubItems(window);
        QCOMPARE(menu.itemCount(), 4);
        QCOMPARE(keysOf(menu, menu.subItems(0)), QStringList({"f", "w", "h"}));
        QCOMPARE(keysOf(menu, menu.subItems(menu.indexForKey("h"))), QStringList{"a"});
        QVERIFY(!menu.hasSubItems(menu.indexForKey("w")));
        // A key that is gone looks up as 0, the same value as the root, so callers cannot tell a
        // missing key from the root by this alone.
        QCOMPARE(menu.indexForKey("s2"), 0);
        // An item ahead of the cleared subtree keeps its index.
        QCOMPARE(menu.itemKey(file), QStringLiteral("f"));

        // Reads and writes outside the list are harmless.
        menu.setChecked(99, true);
        // Index 0 is the root rather than an item, so this write is also expected to leave the
        // list as it was.
        menu.setEnabled(0, false);
        QVERIFY(!menu.isChecked(99));
        QCOMPARE(menu.itemKey(-1), QString());
        menu.clearSubItems(42);
        QCOMPARE(menu.itemCount(), 4);
    }

    // Parent 1 is the "Window" item each run adds first; icon -1 means no picture. Only a caption
    // that is exactly "-" makes a separator, so "-x-" stays an ordinary item.
    void itemsReadBackAsAdded_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("helpText");
        QTest::addColumn<qint32>("data");
        QTest::addColumn<int>("parent");
        QTest::addColumn<int>("icon");
        QTest::addColumn<bool>("separator");
        QTest::newRow("top-level item") << "&Open" << "" << qint32(5) << 0 << 3 << false;
        QTest::newRow("submenu item with help") << "Tile" << "Tiles the windows" << qint32(-2)
                                                << 1 << -1 << false;
        QTest::newRow("separator") << "-" << "" << qint32(0) << 1 << -1 << true;
        QTest::newRow("dash in a longer caption") << "-x-" << "" << qint32(0) << 0 << 0 << false;
    }

    void itemsReadBackAsAdded()
    {
        QFETCH(QString, caption);
        QFETCH(QString, helpText);
        QFETCH(qint32, data);
        QFETCH(int, parent);
        QFETCH(int, icon);
        QFETCH(bool, separator);
        KeyedMenu menu;
        menu.addItem(QStringLiteral("Window"), {}, 0, 0, -1, false, true, "w");
        // With "Window" at index 1 this item lands at index 2, so 0 and 3 are the reads just
        // outside the list.
        const int index = menu.addItem(caption, helpText, data, parent, icon, false, true, "k");
        QCOMPARE(menu.itemData(index), data);
        QCOMPARE(menu.helpText(index), helpText);
        QCOMPARE(menu.itemParent(index), parent);
        QCOMPARE(menu.itemIcon(index), icon);
        QCOMPARE(menu.isSeparator(index), separator);
        // Outside 1..Count the reads are empty.
        for (int outside : {0, index + 1}) {
            QCOMPARE(menu.itemData(outside), 0);
            QCOMPARE(menu.itemParent(outside), 0);
            QCOMPARE(menu.itemIcon(outside), -1);
            QVERIFY(!menu.isSeparator(outside));
        }
    }

    // Checks that a submenu's items can be replaced while it opens and that built actions keep
    // reaching the right command after indexes shift.
    void submenusAreRebuiltWhenTheyOpen()
    {
        QWidget owner;
        KeyedMenu menu;
        menu.setOwner(&owner);
        const int window = menu.addItem(QStringLiteral("&Window"), {}, 0, 0, -1, false, true, "w");
        menu.addItem(QStringLiteral("placeholder"), {}, 0, window, -1, false, true, "p");
        const int help = menu.addItem(QStringLiteral("&Help"), {}, 0, 0, -1, false, true, "h");
        menu.addItem(QStringLiteral("About"), {}, 0, help, -1, false, true, "about");

        int opened = 0;
        // aboutToShowItem carries the index of the item whose submenu is opening; only Window is
        // rebuilt, so opening Help leaves the list unchanged.
        connect(&menu, &KeyedMenu::aboutToShowItem, this, [&](int parent) {
            if (menu.itemKey(parent) != QLatin1String("w"))
                return;
            ++opened;
            // Clearing before adding keeps the submenu at exactly the two fresh items; without it
            // each opening would append two more.
            menu.clearSubItems(parent);
            menu.addItem(QStringLiteral("Fresh %1").arg(opened), {}, 0, menu.indexForKey("w"), -1,
                         false, true, QStringLiteral("fresh"));
            // The trailing true marks the caption as coming from data, so its '&' must show
            // literally instead of becoming a mnemonic.
            menu.addItem(QStringLiteral("R&D"), {}, 0, menu.indexForKey("w"), -1, false, true,
                         QStringLiteral("data"), true);
        });
        // The chosen items run the commands of their keys.
        CommandRegistry commands;
        QStringList clicked;
        for (const char *key : {"about", "fresh"})
            commands.addFamily(QLatin1String(key),
                               [&clicked](const QString &chosen, qint32) { clicked << chosen; });
        menu.setCommands(&commands);

        QMenuBar bar(&owner);
        // Two top-level items give two bar actions, each opening a QMenu built from the item's
        // children.
        menu.buildMenuBar(&bar);
        QCOMPARE(bar.actions().size(), 2);
        QMenu *windowMenu = bar.actions().at(0)->menu();
        QVERIFY(windowMenu);
        QCOMPARE(windowMenu->actions().at(0)->text(), QStringLiteral("placeholder"));

        // Emitting aboutToShow directly stands in for opening the menu, so no popup has to appear;
        // the built QMenu is refilled from the rebuilt items.
        emit windowMenu->aboutToShow();
        QCOMPARE(opened, 1);
        QCOMPARE(windowMenu->actions().size(), 2);
        QCOMPARE(windowMenu->actions().at(0)->text(), QStringLiteral("Fresh 1"));
        // A caption from data shows '&' as itself; the list keeps it as given.
        QCOMPARE(windowMenu->actions().at(1)->text(), QStringLiteral("R&&D"));
        QCOMPARE(menu.caption(menu.indexForKey("data")), QStringLiteral("R&D"));

        // Items keep their identity when indexes move under them.
        QMenu *helpMenu = bar.actions().at(1)->menu();
        emit helpMenu->aboutToShow();
        // This action is built while Help is open, before the next rebuild of Window changes the
        // list beneath it.
        QAction *about = helpMenu->actions().at(0);
        emit windowMenu->aboutToShow(); // rebuilds, moving "About" to another index
        // The test expects the action to reach "about" even after the rebuild, so a built action
        // must not rely on the index it had when built.
        about->trigger();
        windowMenu->actions().at(0)->trigger();
        // Each family was registered under the item's own key and records the key it is handed, so
        // the order of keys shows which item ran.
        QCOMPARE(clicked, QStringList({"about", "fresh"}));
    }

    // A menu's title the keyboard still holds after Esc closed its menu shows as chosen; one
    // the mouse only passes over does not.
    void titleHeldByTheKeyboardShowsAsChosen()
    {
        // Exposes the bar's protected initStyleOption so the test can read the state the bar would
        // paint a title with.
        struct Bar : KeyedMenuBar
        {
            using KeyedMenuBar::initStyleOption;
        };
        QMainWindow window;
        auto *bar = new Bar;
        window.setMenuBar(bar);
        auto *field = new QLineEdit;
        window.setCentralWidget(field);
        QMenu *view = bar->addMenu(QStringLiteral("&View"));
        view->addAction(QStringLiteral("Item"));
        bar->addMenu(QStringLiteral("&Help"))->addAction(QStringLiteral("About"));
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Focus starts in the line edit so that leaving the bar with a second Esc has a widget to
        // return to.
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        // A title painted as chosen carries State_Sunken in its style option.
        const auto chosen = [bar](QMenu *menu) {
            QStyleOptionMenuItem option;
            bar->initStyleOption(&option, menu->menuAction());
            return bool(option.state & QStyle::State_Sunken);
        };
        // Activating the title opens View's popup, much as the keyboard would.
        bar->setActiveAction(view->menuAction());
        QTRY_VERIFY(QApplication::activePopupWidget());
        // Esc closes the popup but leaves the keyboard on the bar, so View's title must still show
        // as chosen.
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QVERIFY(bar->hasFocus());
        QVERIFY(chosen(view));
        // A second Esc leaves the bar, handing focus back to the line edit.
        QTest::keyClick(bar, Qt::Key_Escape);
        QTRY_VERIFY(field->hasFocus());
        // Only the mouse rests over the title now; hovering alone must not paint it as chosen.
        QTest::mouseMove(bar, bar->actionGeometry(view->menuAction()).center());
        QVERIFY(!chosen(view));
    }

    // Checks the modal popup: the chosen item's index is returned only after the click signal and
    // the command have both run.
    void showPopupMenuReturnsAfterTheClickWasHandled()
    {
        QWidget owner;
        owner.show();
        KeyedMenu menu;
        menu.setOwner(&owner);
        menu.addItem(QStringLiteral("One"), {}, 11, 0, -1, false, true, "one");
        // The separator is an action in the built popup too, which puts "Two" at position 2 of the
        // popup's actions.
        menu.addItem(QStringLiteral("-"), {}, 0, 0, -1, false, true, "bar");
        // Added with the check flag set, which the timer callback confirms on the built action.
        menu.addItem(QStringLiteral("Two"), {}, 22, 0, -1, true, true, "two");
        CommandRegistry commands;
        QList<qint32> ran;
        commands.addFamily("two", [&ran](const QString &, qint32 data) { ran << data; });
        menu.setCommands(&commands);
        // The click is raised with the item's index before the command runs.
        QList<int> clicked;
        connect(&menu, &KeyedMenu::itemClicked, this, [&](int item) {
            // Runs inside the click signal: the command list must still be empty, proving the
            // signal comes before the command.
            QVERIFY(ran.isEmpty());
            clicked << item;
        });
        // showPopupMenu blocks in the popup's own loop, so the keystrokes are queued to run once
        // that loop is running.
        QTimer::singleShot(0, this, [] {
            auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY(popup);
            QAction *two = popup->actions().at(2);
            QVERIFY(two->isSeparator() == false && two->isChecked());
            popup->setActiveAction(two);
            QTest::keyClick(popup, Qt::Key_Return);
        });
        const int chosen = menu.showPopupMenu(10, 10);
        // For this list the index is 3, the third item added.
        QCOMPARE(chosen, menu.indexForKey("two"));
        QCOMPARE(ran, QList<qint32>{22});
        QCOMPARE(clicked, QList<int>{chosen});

        // Dismissed: nothing handled, 0 returned.
        ran.clear();
        // The popup is checked for before the key press, so the callback does nothing if no popup
        // is open.
        QTimer::singleShot(0, this, [] {
            if (QWidget *popup = QApplication::activePopupWidget())
                QTest::keyClick(popup, Qt::Key_Escape);
        });
        // A dismissed popup returns 0, runs no command and raises no second click, so clicked
        // still holds one entry.
        QCOMPARE(menu.showPopupMenu(10, 10), 0);
        QVERIFY(ran.isEmpty());
        QCOMPARE(clicked.size(), 1);
    }

    // ---------------------------------------------------------------- the menu bar's items

    void mainMenuItems()
    {
        // 110 items and 42 images are fixed counts of the main menu, so adding an item or picture
        // means updating these numbers.
        KeyedMenu menu;
        FrameMenus::buildMainMenu(menu);
        QCOMPARE(menu.itemCount(), 110);
        QCOMPARE(menuImageList().size(), 42);
        QSet<QString> keys;
        for (int i = 1; i <= menu.itemCount(); ++i) {
            const QString key = menu.itemKey(i);
            // Keys must be present and unique so that indexForKey, and the command lookup by key,
            // are unambiguous.
            QVERIFY2(!key.isEmpty() && !keys.contains(key), qPrintable(key));
            keys.insert(key);
            QVERIFY2(!menu.caption(i).isEmpty(), qPrintable(key));
        }
        // Every item hangs below one that comes before it.
        for (int parent = 0; parent <= menu.itemCount(); ++parent) {
            for (int child : menu.subItems(parent))
                QVERIFY2(child > parent, qPrintable(menu.itemKey(child)));
        }
        // Pictures come from the menus' image list; no item has a text for the status bar.
        const std::unique_ptr<QMenu> built(menu.createMenu(0, nullptr));
        for (const QAction *action : builtActions(built.get())) {
            // -2 would mean a picture from outside the shared list; -1 (none) and list positions
            // are accepted.
            QVERIFY2(shownImage(action) >= -1, qPrintable(action->objectName()));
            QVERIFY(action->statusTip().isEmpty());
        }
        // Only the seven menu titles hang directly from the root, in this order.
        QCOMPARE(keysOf(menu, menu.subItems(0)),
                 QStringList({"mnuFile", "mnuEdit", "mnuView", "mnuNavigate1", "mnuContent",
                              "mnuWindow", "mnuHelp"}));
        // Collects keys by reading each item's initial state from the freshly built main menu, in
        // index order.
        QStringList checked, disabled, radio;
        for (int i = 1; i <= menu.itemCount(); ++i) {
            if (menu.isChecked(i))
                checked << menu.itemKey(i);
            if (!menu.isEnabled(i))
                disabled << menu.itemKey(i);
            if (menu.isRadioCheck(i))
                radio << menu.itemKey(i);
        }
        QCOMPARE(checked, QStringList({"mnuViewBrowseToolbar", "mnuViewSitesToolbar",
                                       "mnuViewAddressBar", "mnuViewTabsBar", "mnuViewStatusBar",
                                       "mnuViewSidebar", "mnuContentAutoFill"}));
        QCOMPARE(disabled, QStringList({"mnuEditUndoClose"}));
        QCOMPARE(radio, QStringList({"mnuAlignTop"}));
    }

    // The menu pictures are drawn when first shown: each is its glyph at both sizes, and a
    // disabled item shows it greyed, as a picture made ahead would be.
    void menuImagesAreTheirGlyphs()
    {
        // Each sample pairs a list position with the glyph it must show; positions 36 and 38 are
        // the same ones mainMenuEntries expects for Undo Close and Full Screen.
        const QList<QIcon> &images = menuImageList();
        const QList<std::pair<int, Glyph>> samples = {
            {0, Glyph::Open}, {9, Glyph::Back}, {36, Glyph::Undo}, {38, Glyph::FullScreen}, {41, Glyph::EngineW}};
        for (const auto &[position, glyph] : samples) {
            const QIcon &icon = images.at(position);
            QVERIFY(!icon.isNull());
            for (int size : {16, 32}) {
                // Both sides are converted to ARGB32 so that only pixel values are compared, not
                // the image format.
                const QImage shown = icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
                const QImage drawn = glyphPixmap(glyph, size).toImage().convertToFormat(QImage::Format_ARGB32);
                QVERIFY2(shown == drawn, qPrintable(QStringLiteral("picture %1 at %2 px").arg(position).arg(size)));
            }
            QVERIFY(icon.availableSizes().contains(QSize(16, 16)));
            // The disabled pixmap must differ from the normal one at 16 px, meaning the icon
            // produces its own greyed form.
            QVERIFY(icon.pixmap(QSize(16, 16), QIcon::Disabled).toImage() !=
                    icon.pixmap(QSize(16, 16)).toImage());
        }
    }

    void mainMenuEntries_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("icon");
        // Captions hold the shortcut after a tab; icon is the expected position in menuImageList,
        // -1 for none.
        QTest::newRow("new") << "mnuFileNew"
                             << "mnuFile"
                             << "&New\tCtrl+N" << 4;
        QTest::newRow("separator") << "mnuFileBar3"
                                   << "mnuFile"
                                   << "-" << -1;
        QTest::newRow("undo") << "mnuEditUndoClose"
                              << "mnuEdit"
                              << "&Undo Close\tCtrl+U" << 36;
        QTest::newRow("nested") << "mnuAlignBottom"
                                << "mnuAlignment"
                                << "Align &Bottom" << -1;
        QTest::newRow("full screen") << "mnuViewFullScreen"
                                     << "mnuView"
                                     << "F&ull Screen\tF11" << 38;
        QTest::newRow("feeds") << "mnuViewRSS"
                               << "mnuView"
                               << "R&SS Feeds" << 39;
        QTest::newRow("auto refresh") << "mnuTabAutoRefreshStop"
                                      << "mnuTabAutoRefresh"
                                      << "None" << -1;
        // Before buildWindowMenu runs, the Window menu holds this placeholder caption under
        // mnuWin(0).
        QTest::newRow("window") << "mnuWin(0)"
                                << "mnuWindow"
                                << "<WindowMenu>" << -1;
        // The caption ends in a space, and the comparison is exact, so the space is part of what
        // is expected.
        QTest::newRow("about") << "mnuHelpAbout"
                               << "mnuHelp"
                               << "&About " << 28;
    }

    void mainMenuEntries()
    {
        QFETCH(QString, key);
        QFETCH(QString, parent);
        QFETCH(QString, caption);
        QFETCH(int, icon);
        KeyedMenu menu;
        FrameMenus::buildMainMenu(menu);
        // indexForKey returns 0 for an unknown key, which this guard turns into a clear failure
        // before the parent lookup.
        const int index = menu.indexForKey(key);
        QVERIFY(index > 0);
        // The item must be a direct child of the named parent, not merely somewhere below it.
        QVERIFY(menu.subItems(menu.indexForKey(parent)).contains(index));
        QCOMPARE(menu.caption(index), caption);
        const std::unique_ptr<QMenu> built(menu.createMenu(0, nullptr));
        // The icon is read from the built QAction, so this covers what createMenu shows rather
        // than only the stored position.
        QCOMPARE(shownImage(builtAction(built.get(), key)), icon);
    }

    // ---------------------------------------------------------------- dispatch

    void everyItemOfEveryMenuRunsACommand()
    {
        // The frame registers the commands the menus dispatch to; the registry is found as a child
        // object of the window.
        MainWindow frame;
        const CommandRegistry &commands = *frame.findChild<CommandRegistry *>();
        QMainWindow host;
        // The toolbar menus read this live toolbar, so it needs buttons before those menus are
        // built.
        StripToolBar toolbar(&host);
        toolbar.createToolBar(16, true, true);
        toolbar.addButton("New", 0, "New", StripToolBar::kStyleAutosize, "New");
        toolbar.addButton("Back", 3, "Back", StripToolBar::kStyleAutosize, "Back");
        const SettingsStore &store = SettingsStore::instance();

        // Each entry fills one menu; its position c is named in failure messages.
        const QList<std::function<void(KeyedMenu &)>> builders = {
            [](KeyedMenu &m) {
                FrameMenus::buildMainMenu(m);
                // Twelve windows make the Window menu as long as it gets, including the "More
                // Windows..." entry.
                FrameMenus::buildWindowMenu(m, "mnuWindow", windows(12));
                FrameMenus::buildSkinsMenu(m, "mnuSkin", {"none", "daybreak", "slate"}, "slate");
            },
            [](KeyedMenu &m) { FrameMenus::buildTabMenu(m); },
            [](KeyedMenu &m) { FrameMenus::buildNewTabMenu(m, true); },
            [](KeyedMenu &m) { FrameMenus::buildRefreshAllMenu(m); },
            [](KeyedMenu &m) { FrameMenus::buildStopAllMenu(m); },
            [](KeyedMenu &m) { FrameMenus::buildSearchEnginesMenu(m); },
            [](KeyedMenu &m) {
                FrameMenus::buildLinksMenu(m, {"a", "b", "c"}, 3);
            },
            [&](KeyedMenu &m) { FrameMenus::buildNavToolbarMenu(m, store, toolbar, true); },
            [&](KeyedMenu &m) { FrameMenus::buildSitesToolbarMenu(m, store, toolbar, true); },
            [&](KeyedMenu &m) { FrameMenus::buildAddressBarMenu(m, store, true); },
        };
        int walked = 0;
        for (qsizetype c = 0; c < builders.size(); ++c) {
            KeyedMenu menu;
            builders[c](menu);
            QVERIFY(menu.itemCount() > 0);
            for (int i = 1; i <= menu.itemCount(); ++i) {
                // Separators and submenu parents run nothing, so only leaf items are checked.
                if (menu.caption(i) == QLatin1String("-") || menu.hasSubItems(i))
                    continue;
                ++walked;
                const QString key = menu.itemKey(i);
                QVERIFY2(commands.handles(key),
                         qPrintable(QStringLiteral("%1 in menu %2").arg(key).arg(c)));
                // Fixed items have an action of their own; data-driven items run a family.
                const bool family =
                    key.startsWith("mnuWin(") || key.startsWith("skin") || key.startsWith("Link");
                QVERIFY2(family != bool(commands.action(key)), qPrintable(key));
            }
        }
        // Guards against builders that quietly produce few items: more than 130 leaves must be
        // checked across all menus.
        QVERIFY(walked > 130);
        // Keys compare exactly.
        QVERIFY(!commands.handles("mnufilenew"));
        QVERIFY(!commands.handles("mnuNoSuchThing"));

        // Buttons, gestures and shortcuts name commands that exist.
        for (const char *button : {"New", "Back", "Forward", "Refresh", "Stop", "Home", "Home2",
                                   "Mail", "Search", "News"}) {
            for (bool newTab : {false, true})
                QVERIFY2(
                    commands.action(FrameMenus::buttonCommand("Toolbar1", button, newTab).key),
                    button);
        }
        // The address bar's buttons are checked without a new tab only.
        for (const char *button : {"Go", "GoNew", "Search"})
            QVERIFY(
                commands.action(FrameMenus::buttonCommand("Addressbar", button, false).key));
        QVERIFY(commands.action(FrameMenus::buttonCommand("Toolbar2", "Custom", false).key));
        // A numbered Custom button maps to the Link family, with the number as its data: "Custom3"
        // gives key Link3 and data 3.
        const FrameMenus::ButtonCommand link =
            FrameMenus::buttonCommand("Toolbar2", "Custom3", false);
        QCOMPARE(link.key, QStringLiteral("Link3"));
        QCOMPARE(link.data, 3);
        // The Links button names no command and gets an empty key.
        QVERIFY(FrameMenus::buttonCommand("Toolbar1", "Links", false).key.isEmpty());
        // Gesture numbers 1 to 17 all name existing commands; 0 and 18, just outside that range,
        // name none.
        for (qint32 action = 1; action <= 17; ++action)
            QVERIFY(commands.action(CommandBindings::gestureCommand(action)));
        QCOMPARE(CommandBindings::gestureCommand(14), QStringLiteral("mnuViewOptions"));
        QCOMPARE(CommandBindings::gestureCommand(15), QStringLiteral("mnuViewAddToFav"));
        QCOMPARE(CommandBindings::gestureCommand(16), QStringLiteral("mnuViewOrgFav"));
        QCOMPARE(CommandBindings::gestureCommand(17), QStringLiteral("mnuTabAdd2PopupKillerWhiteList"));
        QVERIFY(CommandBindings::gestureCommand(0).isEmpty());
        QVERIFY(CommandBindings::gestureCommand(18).isEmpty());
    }

    void itemsShowAndRunTheirCommands()
    {
        CommandRegistry commands;
        // Two items share the key "bound", so both mirror this one action's checked and enabled
        // state.
        QAction *bound = commands.add("bound");
        QSignalSpy runs(bound, &QAction::triggered);
        QList<qint32> familyData;
        // The item keyed "fam7" is not registered itself, yet choosing it is expected to reach
        // this family with the item's data 7.
        commands.addFamily("fam", [&](const QString &, qint32 data) { familyData << data; });

        QWidget owner;
        KeyedMenu menu;
        menu.setOwner(&owner);
        menu.setCommands(&commands);
        const int item = menu.addItem("Bound", {}, 0, 0, -1, false, true, "bound");
        const int radio = menu.addItem("Radio", {}, 0, 0, -1, false, true, "bound");
        menu.addItem("Other", {}, 7, 0, -1, false, true, "fam7");

        // The item's state is the action's, both ways.
        menu.setChecked(item, true);
        QVERIFY(bound->isCheckable() && bound->isChecked());
        bound->setEnabled(false);
        QVERIFY(!menu.isEnabled(item));
        menu.setEnabled(item, true);
        QVERIFY(bound->isEnabled());
        // Clearing the radio mark unchecks the shared action, which clears the other item's check
        // mark as well.
        menu.setRadioCheck(radio, false); // the same command shown as a radio item
        QVERIFY(!bound->isChecked() && !menu.isChecked(item) && !menu.isRadioCheck(radio));
        bound->setChecked(true);
        // One checked action reads as a radio mark on the radio item and a check mark on the
        // other; the radio item itself does not report isChecked.
        QVERIFY(menu.isChecked(item) && menu.isRadioCheck(radio) && !menu.isChecked(radio));

        // The built menu shows the state; choosing runs the command.
        std::unique_ptr<QMenu> built(menu.createMenu(0, &owner));
        QAction *shown = built->actions().at(0);
        QVERIFY(shown->isCheckable() && shown->isChecked());
        bound->setEnabled(false);
        // The built QAction is refreshed from the command's action when its menu opens; without
        // the emit it would keep its earlier state.
        emit built->aboutToShow();
        QVERIFY(!built->actions().at(0)->isEnabled());
        bound->setEnabled(true);
        emit built->aboutToShow();
        // Position 0 runs the bound action once; position 2 is "Other", which reaches the family
        // with its data 7.
        built->actions().at(0)->trigger();
        built->actions().at(2)->trigger();
        QCOMPARE(runs.count(), 1);
        QCOMPARE(familyData, QList<qint32>{7});
    }

    // ---------------------------------------------------------------- Window menu

    void windowMenu_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<bool>("nextEnabled");
        QTest::addColumn<QStringList>("listed");
        // Fixed items that lead the Window submenu in every case, whatever the number of windows.
        const QStringList head = {"mnuSkin",   "mnuWinBar0", "mnuWin(0)", "mnuWin(1)", "mnuWin(2)",
                                  "mnuWin(3)", "mnuWin(4)",  "mnuWin(5)", "mnuWin(6)"};
        QTest::newRow("none") << 0 << head << false << QStringList();
        // Once a window exists, mnuWin(7) joins the fixed items and the listed windows start at
        // mnuWin(8).
        QTest::newRow("one") << 1 << head + QStringList{"mnuWin(7)", "mnuWin(8)"} << false
                             << QStringList{"&1) Page 1"};
        QStringList twelve = head + QStringList{"mnuWin(7)"};
        QStringList listed;
        for (int j = 1; j <= 11; ++j) {
            twelve << QStringLiteral("mnuWin(%1)").arg(j + 7);
            // Only the first ten windows are listed, numbered 1 to 10; the eleventh slot offers
            // "More Windows..." instead, so twelve windows give 11 list entries.
            listed << (j <= 10 ? QStringLiteral("&%1) Page %1").arg(j)
                               : QStringLiteral("&More Windows..."));
        }
        QTest::newRow("twelve") << 12 << twelve << true << listed;
    }

    void windowMenu()
    {
        QFETCH(int, count);
        QFETCH(QStringList, keys);
        QFETCH(bool, nextEnabled);
        QFETCH(QStringList, listed);
        KeyedMenu menu;
        FrameMenus::buildMainMenu(menu);
        const int window = menu.indexForKey("mnuWindow");
        // Rebuilds the Window submenu of an already built main menu, replacing the placeholder
        // children.
        FrameMenus::buildWindowMenu(menu, "mnuWindow", windows(count));
        const QList<int> items = menu.subItems(window);
        QCOMPARE(keysOf(menu, items), keys);
        // These two fixed items are enabled in the twelve-window row and disabled for none and
        // one.
        QCOMPARE(menu.isEnabled(menu.indexForKey("mnuWin(5)")), nextEnabled);
        QCOMPARE(menu.isEnabled(menu.indexForKey("mnuWin(6)")), nextEnabled);
        QCOMPARE(chosenData(menu, "mnuWin(0)"), FrameMenus::kWinTile);
        QCOMPARE(menu.itemKey(menu.subItems(menu.indexForKey("mnuSkin")).value(0)),
                 QStringLiteral("mnuSkin1"));
        QStringList captions;
        for (int j = 0; j < listed.size(); ++j) {
            const int index = menu.indexForKey(QStringLiteral("mnuWin(%1)").arg(j + 8));
            captions << menu.caption(index);
            // Only the first listed window carries a check mark.
            QCOMPARE(menu.isChecked(index), j == 0);
            // Listed entries hand the window id from windows() (j + 3); the overflow entry hands
            // kWinMore.
            QCOMPARE(chosenData(menu, menu.itemKey(index)), j < 10 ? j + 3 : FrameMenus::kWinMore);
        }
        QCOMPARE(captions, listed);
        // The rest of the menu bar is untouched.
        QCOMPARE(menu.itemCount(), 110 - 1 + int(items.size()) + 1);
        QVERIFY(menu.subItems(menu.indexForKey("mnuHelp"))
                    .contains(menu.indexForKey("mnuHelpAbout")));
    }

    void windowCaptions_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("caption");
        // A title of exactly 32 characters is kept whole; one of 33 keeps its first 32 and gains
        // "...".
        const QString t32 = QString(32, QLatin1Char('x'));
        QTest::newRow("32 whole") << t32 << "&1) " + t32;
        QTest::newRow("33 cut") << t32 + "y"
                                << "&1) " + t32 + "...";
        // The window title is data, so its '&' is doubled to show literally after the "&1) "
        // mnemonic prefix.
        QTest::newRow("ampersand") << "Q&A"
                                   << "&1) Q&&A";
    }

    void windowCaptions()
    {
        QFETCH(QString, title);
        QFETCH(QString, caption);
        KeyedMenu menu;
        FrameMenus::buildMainMenu(menu);
        FrameMenus::buildWindowMenu(menu, "mnuWindow", {{0, title}});
        // mnuWin(8) is the first listed window, so it carries the "&1) " prefix.
        QCOMPARE(menu.caption(menu.indexForKey("mnuWin(8)")), caption);
    }

    // ---------------------------------------------------------------- other menus

    void linksMenu_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("keys");
        // These three items close the Links menu whatever the number of links.
        const QStringList tail = {"mnuNewBar1", "mnuCustomSitesToolbar", "mnuImportIELinks"};
        QTest::newRow("none") << 0 << tail;
        // A count of -1 gives the same menu as 0: no link items at all.
        QTest::newRow("never saved") << -1 << tail;
        QTest::newRow("two") << 2 << QStringList{"Link1", "Link2"} + tail;
    }

    void linksMenu()
    {
        QFETCH(int, count);
        QFETCH(QStringList, keys);
        KeyedMenu menu;
        // Two names are passed, but only the count decides how many link items are made.
        FrameMenus::buildLinksMenu(menu, {"R&D", "News"}, count);
        QCOMPARE(keysOf(menu, menu.subItems(0)), keys);
        if (count > 0) {
            // Link captions come from data; the stored caption keeps '&' as given.
            QCOMPARE(menu.caption(1), QStringLiteral("R&D"));
            QCOMPARE(chosenData(menu, "Link2"), 2);
            const std::unique_ptr<QMenu> built(menu.createMenu(0, nullptr));
            // Every link item in this menu shows picture 32 of the menus' image list.
            QCOMPARE(shownImage(builtAction(built.get(), "Link2")), 32);
        }
    }

    void newTabMenuOffersUndoOnlyAfterAClose()
    {
        // Only the undo item follows the flag; the blank-tab item and the item count stay the same
        // either way.
        for (bool available : {false, true}) {
            KeyedMenu menu;
            FrameMenus::buildNewTabMenu(menu, available);
            QCOMPARE(menu.itemCount(), 12);
            QCOMPARE(menu.isEnabled(menu.indexForKey("mnuNewUndoClose")), available);
            QVERIFY(menu.isEnabled(menu.indexForKey("mnuNewBlank")));
        }
    }

    void toolbarOptionMenus_data()
    {
        QTest::addColumn<bool>("flatStyle");
        QTest::addColumn<bool>("browse");
        QTest::addColumn<QStringList>("keys");
        // flatStyle adds mnuTBOfficeXPStyle after mnuTBShowText; the sites menu puts text
        // alignment before its second separator and adds the customise and import items.
        QTest::newRow("browse") << false << true
                                << QStringList{"mnuTBLargeIcons", "mnuTBShowText",
                                               "mnuNewBar0",      "mnuTBLinksButton",
                                               "mnuNewBar1",      "mnuTBTextAlign"};
        QTest::newRow("browse xp")
            << true << true
            << QStringList{"mnuTBLargeIcons",  "mnuTBShowText", "mnuTBOfficeXPStyle", "mnuNewBar0",
                           "mnuTBLinksButton", "mnuNewBar1",    "mnuTBTextAlign"};
        QTest::newRow("sites") << false << false
                               << QStringList{"mnuTBLargeIcons", "mnuTBShowText",
                                              "mnuNewBar0",      "mnuTBTextAlign",
                                              "mnuNewBar1",      "mnuCustomSitesToolbar",
                                              "mnuImportIELinks"};
    }

    void toolbarOptionMenus()
    {
        QFETCH(bool, flatStyle);
        QFETCH(bool, browse);
        QFETCH(QStringList, keys);
        SettingsStore &store = SettingsStore::instance();
        // Stores "False" for the text option of the toolbar under test, so its mark must come out
        // unchecked.
        store.write("Settings", browse ? "Toolbar1ShowText" : "Toolbar2ShowText", "False");
        QMainWindow host;
        StripToolBar toolbar(&host);
        toolbar.createToolBar(16, false, true);
        // A single button on the toolbar, with its text shown until setButtonTextVisible turns it
        // off below.
        toolbar.addButton("Custom", 10, "Custom", StripToolBar::kStyleAutosize, "Custom");
        KeyedMenu menu;
        if (browse)
            FrameMenus::buildNavToolbarMenu(menu, store, toolbar, flatStyle);
        else
            FrameMenus::buildSitesToolbarMenu(menu, store, toolbar, flatStyle);
        QCOMPARE(keysOf(menu, menu.subItems(0)), keys);
        // Marks from the stored options (defaults where none is stored) and the live toolbar.
        QCOMPARE(menu.isChecked(menu.indexForKey("mnuTBLargeIcons")), browse);
        QVERIFY(!menu.isChecked(menu.indexForKey("mnuTBShowText")));
        // Exactly one alignment choice is marked: bottom rather than right.
        QVERIFY(!menu.isRadioCheck(menu.indexForKey("mnuTBTextAlignRight")));
        QVERIFY(menu.isRadioCheck(menu.indexForKey("mnuTBTextAlignBottom")));
        // A sites toolbar without links speaks through its one button.
        QVERIFY(menu.isEnabled(menu.indexForKey("mnuTBTextAlign")));
        // With the only button's text hidden, a sites menu built afterwards disables the alignment
        // choice.
        toolbar.setButtonTextVisible("Custom", false);
        KeyedMenu again;
        FrameMenus::buildSitesToolbarMenu(again, store, toolbar, flatStyle);
        QVERIFY(!again.isEnabled(again.indexForKey("mnuTBTextAlign")));

        KeyedMenu address;
        FrameMenus::buildAddressBarMenu(address, store, flatStyle);
        // The address-bar menu holds one item with flatStyle and is empty without it.
        QCOMPARE(address.itemCount(), flatStyle ? 1 : 0);
    }

    // ---------------------------------------------------------------- skins

    void skinList_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("skins");
        // The extension is matched whatever its case, and the skin name keeps the case of the file
        // name.
        QTest::newRow("cases") << QStringList{"daybreak.qvs", "Slate.QVS", "mixed.Qvs"}
                               << QStringList{"Slate", "daybreak", "mixed"};
        // A bare ".qvs", a name with no dot, other extensions and a longer extension are not
        // skins.
        QTest::newRow("not skins")
            << QStringList{".qvs", "qvs", "notes.txt", "a.qvsx", "b.qv"} << QStringList{};
        QTest::newRow("empty") << QStringList{} << QStringList{};
    }

    void skinList()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, skins);
        QTemporaryDir dir;
        for (const QString &f : files)
            touch(dir.filePath(f));
        QStringList found = FrameMenus::enumerateSkins({dir.path()});
        // "none" always leads the list, even when no skin files are found.
        QCOMPARE(found.value(0), QStringLiteral("none"));
        found.removeFirst();
        // Both sides are sorted, since the order of files in a folder is not fixed.
        found.sort();
        skins.sort();
        QCOMPARE(found, skins);
    }

    void skinListLimitsAndFolders()
    {
        // A missing folder gives "none" alone.
        QCOMPARE(FrameMenus::enumerateSkins({"/nonexistent/quarvel/skins"}), QStringList({"none"}));
        // More files than the list holds: the list stops full, without error.
        QTemporaryDir many;
        // 150 files are more than the list holds; the result must be exactly kMaxSkins long,
        // "none" included.
        for (int i = 0; i < 150; ++i)
            touch(many.filePath(QStringLiteral("skin%1.qvs").arg(i)));
        QCOMPARE(FrameMenus::enumerateSkins({many.path()}).size(), FrameMenus::kMaxSkins);
        // A name in two folders is listed once.
        QTemporaryDir a, b;
        touch(a.filePath("same.qvs"));
        touch(b.filePath("same.qvs"));
        touch(b.filePath("other.qvs"));
        // Folders are read in the order given, and a name already listed from an earlier folder is
        // skipped.
        QCOMPARE(FrameMenus::enumerateSkins({a.path(), b.path()}),
                 QStringList({"none", "same", "other"}));
    }

    void skinFilesComeFromTheUsersFolderFirst()
    {
        // The user's skins folder is created if needed so that a file can be placed in it.
        const QString user = Paths::dataFile(QStringLiteral("skins"));
        QVERIFY(QDir().mkpath(user));
        touch(user + "/Mine.QVS");
        QCOMPARE(FrameMenus::skinFile("Mine"), user + "/Mine.QVS");
        // Lookup of a skin name is case sensitive even though the ".QVS" extension matches in any
        // case.
        QVERIFY(FrameMenus::skinFile("mine").isEmpty()); // the name's own case counts
        // "none" stands for no skin, so it never resolves to a file.
        QVERIFY(FrameMenus::skinFile("none").isEmpty());
        // A skin missing from the user's folder is found in the shipped folder, and that file
        // loads as a picture.
        QVERIFY(FrameMenus::skinFile("daybreak").endsWith("/skins/daybreak.qvs")); // shipped
        QVERIFY(!QPixmap(FrameMenus::skinFile("daybreak")).isNull());
        QVERIFY(FrameMenus::skinFolders().size() == 2);
    }

    void skinsMenuMarksExactlyOneSkin_data()
    {
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("marked");
        // Keys are numbered by list position from skin1, so "slate", third in the list, marks
        // skin3.
        QTest::newRow("listed") << "slate"
                                << "skin3";
        // "none", and a name missing from the list, both mark skin1, the first entry.
        QTest::newRow("none") << "none"
                              << "skin1";
        QTest::newRow("not listed") << "gone"
                                    << "skin1";
    }

    void skinsMenuMarksExactlyOneSkin()
    {
        QFETCH(QString, next);
        QFETCH(QString, marked);
        KeyedMenu menu;
        FrameMenus::buildMainMenu(menu);
        FrameMenus::buildWindowMenu(menu, "mnuWindow", {});
        FrameMenus::buildSkinsMenu(menu, "mnuSkin", {"none", "daybreak", "slate", "R&B"}, next);
        const QList<int> items = menu.subItems(menu.indexForKey("mnuSkin"));
        QCOMPARE(keysOf(menu, items), QStringList({"skin1", "skin2", "skin3", "skin4"}));
        QStringList radios;
        for (int i : items) {
            if (menu.isRadioCheck(i))
                radios << menu.itemKey(i);
        }
        // Exactly one item carries the radio mark.
        QCOMPARE(radios, QStringList{marked});
        // Skin names are data, so "R&B" is stored as given.
        QCOMPARE(menu.caption(items.last()), QStringLiteral("R&B"));
    }

    void skinPaintingWithoutAPicturePaintsNothing()
    {
        QImage target(40, 30, QImage::Format_ARGB32);
        target.fill(Qt::white);
        QPainter painter(&target);
        // A null picture, a zero-width picture and an empty target rectangle each leave the target
        // as it was.
        SkinPaint::tile(painter, nullptr, target.rect(), QPixmap());
        SkinPaint::tile(painter, nullptr, target.rect(), QPixmap(0, 5));
        QPixmap red(7, 7);
        red.fill(Qt::red);
        SkinPaint::tile(painter, nullptr, QRect(), red);
        // (39, 29) is the last pixel of the 40 x 30 target, so it only turns red if tiling covers
        // the whole rectangle.
        QCOMPARE(target.pixelColor(39, 29), QColor(Qt::white));
        // A closing window skips the skin; otherwise it is tiled like any bar's.
        SkinPaint::paintSkinBackground(red, painter, nullptr, target.rect(), true);
        QCOMPARE(target.pixelColor(39, 29), QColor(Qt::white));
        SkinPaint::paintSkinBackground(QPixmap(), painter, nullptr, target.rect(), false);
        QCOMPARE(target.pixelColor(39, 29), QColor(Qt::white));
        // Otherwise the 7 x 7 picture repeats across the rectangle, reaching the far corner.
        SkinPaint::paintSkinBackground(red, painter, nullptr, target.rect(), false);
        painter.end();
        QCOMPARE(target.pixelColor(39, 29), QColor(Qt::red));
    }

    // ---------------------------------------------------------------- toolbar strips

    void stripsAreCutIntoPictures()
    {
        // The strip is filled with magenta, one blue pixel marking where the second picture starts
        // its content.
        QImage strip(50, 16, QImage::Format_RGB32);
        strip.fill(QColor(255, 0, 255));
        strip.setPixelColor(20, 5, Qt::blue);
        // 50 px cut into 16 px pictures gives 3 whole ones; the 2 px left at the end are dropped.
        const QList<QPixmap> pictures = ImageStrip::cutStrip(strip, 16);
        QCOMPARE(pictures.size(), 3); // the partial picture at the end is dropped
        const QImage second = pictures[1].toImage();
        // x 20 of the strip is x 4 of the second picture (20 - 16).
        QCOMPARE(second.pixelColor(4, 5), QColor(Qt::blue));
        // Magenta becomes fully transparent in the cut pictures.
        QCOMPARE(second.pixelColor(0, 0).alpha(), 0);
        // A picture wider than the strip, a null image and a zero width all give no pictures.
        QVERIFY(ImageStrip::cutStrip(strip, 64).isEmpty());
        QVERIFY(ImageStrip::cutStrip(QImage(), 16).isEmpty());
        QVERIFY(ImageStrip::cutStrip(strip, 0).isEmpty());

        ImageStrip shipped;
        QVERIFY(shipped.loadStrip(Paths::assetFile("nav_24h.bmp"), 24));
        // 21 pictures: one per engine from 15.
        QVERIFY(!shipped.itemPicture(20).isNull() && shipped.itemPicture(21).isNull());
        QVERIFY(shipped.loadStrip(Paths::assetFile("nav_16h.bmp"), 16));
        QVERIFY(!shipped.itemPicture(20).isNull() && shipped.itemPicture(21).isNull());
        QVERIFY(!shipped.loadStrip(Paths::assetFile("missing.bmp"), 16));
        // A failed load leaves no pictures behind, not even those of the strip loaded before.
        QVERIFY(shipped.itemPicture(0).isNull());
    }

    // ---------------------------------------------------------------- layout text

    void layoutTextRoundTrip()
    {
        const QStringList keys = {"MenuBar", "Logo", "Toolbar1", "Tabbar"};
        // The bands are listed in an order different from the keys, so the round trip must keep
        // band order rather than key order; width 0 must also survive.
        const QList<ToolBarBands::BandState> bands = {{"Tabbar", true, true, 800},
                                                {"MenuBar", true, true, 320},
                                                {"Logo", false, false, 150},
                                                {"Toolbar1", true, true, 0}};
        QList<ToolBarBands::BandState> parsed;
        QVERIFY(ToolBarBands::parseLayout(ToolBarBands::layoutText(bands), keys, &parsed));
        QCOMPARE(parsed, bands);
        // An empty band list writes a text that parses back to an empty list.
        QVERIFY(ToolBarBands::parseLayout(ToolBarBands::layoutText({}), keys, &parsed));
        QVERIFY(parsed.isEmpty());
    }

    void corruptLayoutTexts_data()
    {
        QTest::addColumn<QString>("text");
        // A valid text for one band, used to build the truncated and trailing cases.
        const QString ok = ToolBarBands::layoutText({{"MenuBar", true, true, 10}});
        QTest::newRow("empty") << QString();
        QTest::newRow("not xml") << "MenuBar 1 1 10";
        QTest::newRow("truncated") << ok.left(ok.size() - 12);
        QTest::newRow("trailing") << ok + "<band/>";
        // The text must have a rebar root at version 1; each band's key must be one of those
        // passed, appear once, use "1"-style flags and have a width that is not negative.
        QTest::newRow("other root") << "<layout version=\"1\"/>";
        QTest::newRow("version") << "<rebar version=\"2\"/>";
        QTest::newRow("unknown key") << "<rebar version=\"1\"><band key=\"Sidebar\" newrow=\"1\" "
                                        "visible=\"1\" width=\"0\"/></rebar>";
        QTest::newRow("twice")
            << "<rebar version=\"1\"><band key=\"Logo\" newrow=\"1\" visible=\"1\" width=\"0\"/>"
               "<band key=\"Logo\" newrow=\"1\" visible=\"1\" width=\"0\"/></rebar>";
        QTest::newRow("flag") << "<rebar version=\"1\"><band key=\"Logo\" newrow=\"yes\" "
                                 "visible=\"1\" width=\"0\"/></rebar>";
        QTest::newRow("width") << "<rebar version=\"1\"><band key=\"Logo\" newrow=\"1\" "
                                  "visible=\"1\" width=\"-4\"/></rebar>";
        QTest::newRow("other element") << "<rebar version=\"1\"><toolbar key=\"Logo\"/></rebar>";
    }

    void corruptLayoutTexts()
    {
        QFETCH(QString, text);
        // One sentinel entry shows whether a failing parse touched the output list.
        QList<ToolBarBands::BandState> parsed = {{"untouched", true, true, 1}};
        QVERIFY(!ToolBarBands::parseLayout(text, {"MenuBar", "Logo"}, &parsed));
        // On failure the list keeps its single sentinel entry.
        QCOMPARE(parsed.size(), 1);
    }

    void rebarRestoresOrderRowsVisibilityAndWidths()
    {
        const QStringList keys = {"A", "B", "C", "D"};
        // Adds one band per key in the order A to D, each holding a widget of at least 60 x 20.
        auto makeBands = [&](QMainWindow &window, ToolBarBands &rebar, QList<QWidget *> &children) {
            for (const QString &key : keys) {
                auto *child = new QWidget(&window);
                child->setMinimumSize(60, 20);
                children << child;
                rebar.addBand(child, QString(), true, false, key);
            }
        };
        QString text;
        {
            QMainWindow window;
            window.setCentralWidget(new QWidget);
            ToolBarBands rebar(&window);
            QList<QWidget *> children;
            makeBands(window, rebar, children);
            window.resize(900, 400);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // D joins C's row with a width of its own; B is hidden; A goes last.
            const QString wanted = ToolBarBands::layoutText({{"C", true, true, 300},
                                                       {"D", false, true, 0},
                                                       {"B", true, false, 0},
                                                       {"A", true, true, 0}});
            // Restoring puts C first with width 300, D on C's row, hidden B next and A last on a
            // new row.
            QVERIFY(rebar.restoreLayout(wanted, keys, children));
            // The width settles after layout passes, so it is polled rather than read at once.
            QTRY_COMPARE(rebar.band(rebar.bandIndexForKey("C"))->width(), 300);
            text = rebar.currentLayoutText();
        }
        QList<ToolBarBands::BandState> saved;
        QVERIFY(ToolBarBands::parseLayout(text, keys, &saved));
        QCOMPARE(saved.size(), 4);
        // The saved text records exactly what was asked: C first, on a new row, visible, 300 wide.
        QCOMPARE(saved[0], ToolBarBands::BandState({"C", true, true, 300}));
        QCOMPARE(saved[1].key, QStringLiteral("D"));
        QVERIFY(!saved[1].newRow && saved[1].visible);
        QCOMPARE(saved[2].key, QStringLiteral("B"));
        QVERIFY(saved[2].newRow && !saved[2].visible);
        QCOMPARE(saved[3].key, QStringLiteral("A"));

        // A new window built in default order comes back to the same arrangement.
        QMainWindow window;
        window.setCentralWidget(new QWidget);
        ToolBarBands rebar(&window);
        QList<QWidget *> children;
        // The new window starts from the default order A to D.
        makeBands(window, rebar, children);
        window.resize(900, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(rebar.restoreLayout(text, keys, children));
        BandToolBar *c = rebar.band(rebar.bandIndexForKey("C"));
        BandToolBar *d = rebar.band(rebar.bandIndexForKey("D"));
        BandToolBar *a = rebar.band(rebar.bandIndexForKey("A"));
        QTRY_COMPARE(c->width(), 300);
        QCOMPARE(d->y(), c->y());
        // D shares C's row and starts at or beyond the end of C's 300 px.
        QVERIFY(d->x() >= c->x() + 300);
        QVERIFY(a->y() > c->y());
        QVERIFY(!rebar.bandVisible(rebar.bandIndexForKey("B")));
        // Saving straight after restoring gives the same text again.
        QCOMPARE(rebar.currentLayoutText(), text);

        // A text that does not parse changes nothing.
        QVERIFY(!rebar.restoreLayout(QStringLiteral("<rebar"), keys, children));
        QCOMPARE(rebar.currentLayoutText(), text);

        // The user drags A in front of C: the layout follows the window, and hidden B keeps
        // its place after D.
        window.insertToolBar(c, a);
        QTRY_COMPARE(a->y(), c->y());
        QVERIFY(ToolBarBands::parseLayout(rebar.currentLayoutText(), keys, &saved));
        QStringList order;
        QList<bool> rows;
        for (const ToolBarBands::BandState &band : saved) {
            order << band.key;
            rows << band.newRow;
        }
        QCOMPARE(order, QStringList({"A", "C", "D", "B"}));
        // A now starts the row and C and D follow it on that row, while hidden B keeps its place
        // after D, on a new row of its own.
        QCOMPARE(rows, QList<bool>({true, false, false, true}));
    }
};

int main(int argc, char **argv)
{
    // The attribute only takes effect when set before the QApplication is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // Called once after the application object exists and before qExec, so every test runs with it
    // in place.
    initApplicationIdentity();
    TestMenus test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_menus.moc"
