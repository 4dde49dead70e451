/*
 * Builds and shows the frame's menus from KeyedMenu lists. The main menu bar lives as long as the
 * controller. The popups (new tab, tab, search engines, toolbar options, browse drop-downs, travel
 * log) are built on the stack, shown, and dropped once showPopupMenu returns. Main menu items
 * whose captions show a key get that key as a window shortcut of the frame, unless
 * ShortcutRules::decide claims it. Submenus that depend on state (window list, skins, auto refresh
 * marks) are refilled through aboutToShowItem just before they open. While a tab or toolbar
 * options popup shows, the controller records the document or band it was opened for.
 */
#include "menucontroller.h"

#include "frame/documents/documentarea.h"

#include "commandhost.h"
#include "commandregistry.h"
#include "core/appstate.h"
#include "core/settingsstore.h"
#include "document/documentwindow.h"
#include "frame/chrome/keyedmenu.h"
#include "shortcutrules.h"

#include <QAction>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWebEngineHistory>

MenuController::MenuController(CommandHost &host, CommandRegistry &commands, QObject *parent)
    : QObject(parent), m_host(host), m_commands(commands)
{
}

void MenuController::buildMenuBar(QMenuBar *bar)
{
    // Rebuilding replaces the earlier main menu; deleting it first drops its items and its
    // aboutToShowItem connection.
    delete m_mainMenu;
    m_mainMenu = new KeyedMenu(this);
    m_mainMenu->setOwner(m_host.frameWidget());
    // The registry is set before the items are added, so items whose keys name commands show and
    // run those commands.
    m_mainMenu->setCommands(&m_commands);
    FrameMenus::buildMainMenu(*m_mainMenu);
    // Connected before the bar is built, so even the first opening of a state-dependent submenu is
    // refilled.
    connect(m_mainMenu, &KeyedMenu::aboutToShowItem, this, &MenuController::onMainMenuAboutToShow);
    m_mainMenu->buildMenuBar(bar);
    // Runs last because it reads the captions and keys of the items that buildMainMenu added.
    bindCaptionKeys();
}

void MenuController::bindCaptionKeys()
{
    // A key a caption shows ("&Print...\tCtrl+P") runs its item's command from anywhere in the
    // frame: as a window shortcut where a frame widget has the focus and leaves the key, and
    // from a page once the page has left it (KeyboardShortcuts). The keys the keyboard
    // shortcuts own are theirs.
    QWidget *frame = m_host.frameWidget();
    // Item indexes are 1-based, so the loop runs from 1 to itemCount inclusive.
    for (int i = 1; i <= m_mainMenu->itemCount(); ++i) {
        const QString caption = m_mainMenu->caption(i);
        // The key text follows the first tab: in "&Print...\tCtrl+P" the tab sits at 9, and
        // mid(10) gives "Ctrl+P".
        const qsizetype tab = caption.indexOf(u'\t');
        QAction *action = m_commands.action(m_mainMenu->itemKey(i));
        // An item gets no shortcut when its caption has no key text, when its key names no
        // registered command, or when there is no frame widget.
        if (tab < 0 || !action || !frame)
            continue;
        const QKeySequence keys =
            QKeySequence::fromString(caption.mid(tab + 1).trimmed(), QKeySequence::PortableText);
        // An empty sequence, such as nothing but spaces after the tab, gives no shortcut.
        if (keys.isEmpty())
            continue;
        // Only the first combination of a multi-key sequence is checked against the keyboard
        // shortcuts' rules.
        const QKeyCombination first = keys[0];
        // The key is asked about as a first press with an active document. A key that decide
        // claims then, such as Ctrl+F4, stays with KeyboardShortcuts and never becomes a menu
        // shortcut.
        if (ShortcutRules::decide(first.key(), first.keyboardModifiers(), true, true).action !=
            ShortcutRules::Action::None)
            continue;
        action->setShortcut(keys);
        // A window shortcut fires from any widget in the frame's window. The action is added to
        // the frame so that it belongs to that window.
        action->setShortcutContext(Qt::WindowShortcut);
        frame->addAction(action);
    }
}

void MenuController::onMainMenuAboutToShow(int parentItem)
{
    // The index is that of the item whose submenu is opening. Its key picks the submenu to refill;
    // every other submenu shows as it was built.
    const QString key = m_mainMenu->itemKey(parentItem);
    if (key == QLatin1String("mnuWindow"))
        FrameMenus::buildWindowMenu(*m_mainMenu, key, windowMenuEntries());
    else if (key == QLatin1String("mnuSkin"))
        FrameMenus::buildSkinsMenu(*m_mainMenu, key, AppState::skinNames, m_host.nextSkin());
    else if (key == QLatin1String("mnuTabAutoRefresh"))
        markAutoRefresh(*m_mainMenu, m_host.activeDocument());
}

QList<FrameMenus::WindowEntry> MenuController::windowMenuEntries() const
{
    // Each entry's number is the subwindow's position among all subwindows in creation order,
    // hidden and non-document ones included. With A, B hidden, and C active, the entries are C
    // with 2, then A with 0.
    QList<FrameMenus::WindowEntry> entries;
    QMdiArea *area = m_host.documentArea()->mdiArea();
    const QList<QMdiSubWindow *> subs = area->subWindowList(QMdiArea::CreationOrder);
    QMdiSubWindow *active = area->currentSubWindow();
    for (qsizetype i = 0; i < subs.size(); ++i) {
        auto *document = qobject_cast<DocumentWindow *>(subs[i]->widget());
        if (!document || subs[i]->isHidden())
            continue;
        const FrameMenus::WindowEntry entry{int(i), document->windowTitle()};
        if (subs[i] == active)
            entries.prepend(entry);
        else
            entries.append(entry);
    }
    return entries;
}

void MenuController::showMenu(const std::function<void(KeyedMenu &)> &build, const QPoint &at)
{
    // The menu lives on the stack. showPopupMenu returns only after the choice, with its command
    // run, or after the dismissal, so the menu can go when this method returns.
    KeyedMenu menu;
    menu.setOwner(m_host.frameWidget());
    menu.setCommands(&m_commands);
    build(menu);
    // A builder that adds nothing shows no popup.
    if (menu.itemCount() == 0)
        return;
    menu.showPopupMenu(at.x(), at.y());
}

void MenuController::showNewMenu(const QPoint &at)
{
    // Read when the menu is built, so the undo-close item reflects the state at the moment the
    // menu opens.
    const bool lastClosed = !m_host.lastClosedAddress().isEmpty();
    showMenu([lastClosed](KeyedMenu &menu) { FrameMenus::buildNewTabMenu(menu, lastClosed); }, at);
}

void MenuController::showTabMenu(DocumentWindow *document, const QPoint &at)
{
    // The menu's commands act on the document whose tab was clicked.
    m_tabMenuDocument = document;
    // m_tabMenuOpen is true only while the popup shows. m_tabMenuDocument keeps the last document
    // after the popup closes.
    m_tabMenuOpen = true;
    showMenu(
        [this, document](KeyedMenu &menu) {
            FrameMenus::buildTabMenu(menu);
            // The clicked tab's document, not the active one, decides the auto refresh mark.
            markAutoRefresh(menu, document);
        },
        at);
    m_tabMenuOpen = false;
}

DocumentWindow *MenuController::tabMenuDocument() const
{
    return m_tabMenuDocument;
}

void MenuController::showSearchEnginesMenu(const QPoint &at)
{
    showMenu([](KeyedMenu &menu) { FrameMenus::buildSearchEnginesMenu(menu); }, at);
}

void MenuController::showBrowseDropDown(const QString &buttonKey, const QPoint &at)
{
    if (buttonKey == QLatin1String("New")) {
        showNewMenu(at);
    } else if (buttonKey == QLatin1String("Refresh")) {
        showMenu([](KeyedMenu &menu) { FrameMenus::buildRefreshAllMenu(menu); }, at);
    } else if (buttonKey == QLatin1String("Stop")) {
        showMenu([](KeyedMenu &menu) { FrameMenus::buildStopAllMenu(menu); }, at);
    } else if (buttonKey == QLatin1String("Links")) {
        showMenu(
            [](KeyedMenu &menu) {
                const SettingsModel &s = AppState::settings;
                FrameMenus::buildLinksMenu(menu, s.customLinksName, s.customLinksCount);
            },
            at);
    } else if (buttonKey == QLatin1String("Back") || buttonKey == QLatin1String("Forward")) {
        showTravelLogMenu(buttonKey == QLatin1String("Back"), at);
    }
}

void MenuController::showToolbarOptions(const QString &bandKey, const QPoint &at)
{
    StripToolBar *toolbar = m_host.toolBar(bandKey);
    if (!toolbar)
        return;
    const SettingsStore &store = SettingsStore::instance();
    // The band is held only while its options menu shows, and is cleared once showPopupMenu
    // returns.
    m_optionsBand = bandKey;
    showMenu(
        [&](KeyedMenu &menu) {
            if (bandKey == QLatin1String("Toolbar1"))
                FrameMenus::buildNavToolbarMenu(menu, store, *toolbar,
                                                AppState::flatStyleAvailable);
            else if (bandKey == QLatin1String("Toolbar2"))
                FrameMenus::buildSitesToolbarMenu(menu, store, *toolbar,
                                                  AppState::flatStyleAvailable);
            else
                FrameMenus::buildAddressBarMenu(menu, store, AppState::flatStyleAvailable);
        },
        at);
    m_optionsBand.clear();
}

QList<MenuController::TravelLogEntry> MenuController::travelLog(const QWebEngineHistory &history,
                                                                bool back)
{
    QList<TravelLogEntry> entries;
    const int current = history.currentItemIndex();
    const int step = back ? -1 : 1;
    // Walks away from the current entry without listing it. With count 5 and current 2, back gives
    // 1 then 0, and forward gives 3 then 4.
    for (int index = current + step; index >= 0 && index < history.count(); index += step) {
        const QWebEngineHistoryItem item = history.itemAt(index);
        if (!item.isValid())
            continue;
        const QString title = item.title().trimmed();
        // A page without a title is listed by its URL. The history index and URL are kept so the
        // entry can be found and checked again later.
        entries.append({title.isEmpty() ? item.url().toString() : title, item.url(), index});
    }
    return entries;
}

void MenuController::showTravelLogMenu(bool back, const QPoint &at)
{
    QPointer<DocumentWindow> document = m_host.activeDocument();
    if (!document)
        return;
    const QList<TravelLogEntry> entries = travelLog(*document->history(), back);
    if (entries.isEmpty())
        return;
    KeyedMenu menu;
    menu.setOwner(m_host.frameWidget());
    for (const TravelLogEntry &entry : entries)
        menu.addItem(entry.title, {}, entry.index, 0, -1, false, true, QString(), true);
    const int chosen = menu.showPopupMenu(at.x(), at.y());
    // The page may have closed, or its history moved on, while the menu showed.
    if (chosen < 1 || chosen > entries.size() || !document)
        return;
    // All items are top level and added in the order of entries, so item n is entries[n - 1].
    const TravelLogEntry &entry = entries[chosen - 1];
    QWebEngineHistory *history = document->history();
    if (entry.index >= history->count())
        return;
    const QWebEngineHistoryItem item = history->itemAt(entry.index);
    // The entry is used only if its index still holds the same URL and is not already the current
    // one.
    if (item.isValid() && item.url() == entry.url && entry.index != history->currentItemIndex())
        document->goToHistoryItem(entry.index);
}

void MenuController::markAutoRefresh(KeyedMenu &menu, DocumentWindow *document)
{
    // These five items carry one radio mark among them. indexForKey gives 0 for a key the menu
    // lacks, and setRadioCheck does nothing at 0, so a menu without these items is left unchanged.
    const char *keys[] = {"mnuTabAutoRefresh1", "mnuTabAutoRefresh2", "mnuTabAutoRefresh5",
                          "mnuTabAutoRefreshCustom", "mnuTabAutoRefreshStop"};
    for (const char *key : keys)
        menu.setRadioCheck(menu.indexForKey(QLatin1String(key)), false);
    // Without a document, for example when no document is active, the Stop item is marked.
    const QString marked =
        document ? document->autoRefresh()->menuKey() : QStringLiteral("mnuTabAutoRefreshStop");
    menu.setRadioCheck(menu.indexForKey(marked), true);
}
