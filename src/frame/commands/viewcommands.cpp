/*
 * Registers the View, Content, tab-menu, toolbar-options, Window-menu and skin commands and
 * carries them out against the command host, the menu controller and the shared AppState settings.
 * The constructor builds every action up front. A checkable action reaches its handler after Qt
 * has already flipped its mark, so each handler either takes the passed state as the new one or
 * sets the mark again from the real state. Tab-menu commands act on the document the tab menu was
 * opened on, and auto-refresh uses the active document once the menu is closed. Some changes are
 * also written to the "Settings" group of the store through writeOption.
 */
#include "viewcommands.h"

#include "frame/documents/documentarea.h"

#include "commandhost.h"
#include "commandregistry.h"
#include "core/appstate.h"
#include "core/settingsnotifier.h"
#include "core/settingsstore.h"
#include "core/strings.h"
#include "document/autorefreshdialog.h"
#include "document/contentswitches.h"
#include "document/documentwindow.h"
#include "document/popupwhitelist.h"
#include "frame/chrome/framemenus.h"
#include "frame/chrome/keyedmenu.h"
#include "frame/chrome/striptoolbar.h"
#include "frame/chrome/toolbarbands.h"
#include "frame/documents/documenttabbar.h"
#include "frame/documents/subwindowarrangement.h"
#include "menucontroller.h"
#include "panelcommands.h"
#include "platform/webbrowser.h"
#include "widgets/panelstatusbar.h"

#include <QApplication>
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>

namespace {

// Writes one boolean under the "Settings" group of the shared store and returns writeBoolean's
// result; the callers in this file ignore it.
bool writeOption(const QString &key, bool value)
{
    return SettingsModel::writeBoolean(SettingsStore::instance(), QStringLiteral("Settings"), key,
                                       value);
}

} // namespace

ViewCommands::ViewCommands(CommandHost &host, CommandRegistry &commands, MenuController &menus,
                           QObject *parent)
    : QObject(parent), m_host(host), m_commands(commands), m_menus(menus)
{
    registerCommands();
}

void ViewCommands::registerCommands()
{
    // Adds a plain action under key and runs body on each trigger.
    auto command = [this](const char *key, auto body) {
        connect(m_commands.add(QLatin1String(key)), &QAction::triggered, this, body);
    };
    // Like command, but the action toggles, and triggered passes the checked state as it stands
    // after Qt has flipped it.
    auto checkable = [this](const char *key, auto body) {
        QAction *action = m_commands.add(QLatin1String(key));
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, body);
    };

    // Bars and panels.
    const struct
    {
        // The menu command key, which also names the action's check mark.
        const char *key;
        // The key ToolBarBands uses to find the band.
        const char *band;
    } bands[] = {{"mnuViewBrowseToolbar", "Toolbar1"},
                 {"mnuViewSitesToolbar", "Toolbar2"},
                 {"mnuViewAddressBar", "Addressbar"},
                 {"mnuViewTabsBar", "Tabbar"}};
    for (const auto &band : bands) {
        // Each lambda captures its own pair of strings by value.
        const QString key = QLatin1String(band.key), bandKey = QLatin1String(band.band);
        checkable(band.key,
                  [this, key, bandKey](bool checked) { toggleBand(bandKey, key, checked); });
    }
    // Ignores the passed state and flips from the canvas's own visibility.
    checkable("mnuViewStatusBar", [this] { toggleStatusBar(); });
    checkable("mnuViewSidebar", [this](bool checked) { toggleSidebar(checked); });
    // Alignment 1 means top and 2 means bottom; alignBands keeps only one of the two marked.
    checkable("mnuAlignTop", [this] { alignBands(1); });
    checkable("mnuAlignBottom", [this] { alignBands(2); });
    command("mnuViewRSS", [this] { showRssSection(); });
    command("mnuViewQSearch", [this] { showQuickSearch(); });
    command("mnuViewSource", [this] { viewSource(); });
    // Variants 0 to 3 go to the document area in the order the keys name them: reset all, shrink
    // all, shrink the active tab, shrink all but the active tab.
    command("mnuViewTabsResetAll", [this] { shrinkTabs(0); });
    command("mnuViewTabsShrinkAll", [this] { shrinkTabs(1); });
    command("mnuViewTabsShrinkActive", [this] { shrinkTabs(2); });
    command("mnuViewTabsShrinkAllbutActive", [this] { shrinkTabs(3); });
    // The Tabs submenu as a whole: only its enabled state.
    m_commands.add(QStringLiteral("mnuViewTabs"));

    // Content.
    for (const ContentSwitches::Switch &entry : ContentSwitches::switches()) {
        const QString key = QLatin1String(entry.menuKey);
        checkable(entry.menuKey, [this, key] { toggleContentSwitch(key); });
    }
    command("mnuContentFillForm", [this] { fillForm(); });
    command("mnuContentFormData", [this] { showFormDataOptions(); });
    command("mnuTabAdd2PopupKillerWhiteList", [this] { addCurrentSiteToWhitelist(); });
    command("PopupKillerEnable", [this] { togglePopupKiller(); });

    // Tab menu and automatic refresh (60, 120 and 300 seconds; 0 stops).
    command("mnuTabRefresh", [this] { refreshTab(); });
    // Codes 1 and 2 are handed to the host's runTabAction with the tab-menu document.
    command("mnuTabClose", [this] { runTabAction(1); });
    command("mnuTabToggleShrink", [this] { runTabAction(2); });
    command("mnuTabDuplicate", [this] { duplicateTab(); });
    // Intervals are in seconds.
    checkable("mnuTabAutoRefresh1", [this] { setAutoRefresh(60); });
    checkable("mnuTabAutoRefresh2", [this] { setAutoRefresh(120); });
    checkable("mnuTabAutoRefresh5", [this] { setAutoRefresh(300); });
    checkable("mnuTabAutoRefreshCustom", [this] { askCustomAutoRefresh(); });
    checkable("mnuTabAutoRefreshStop", [this] { setAutoRefresh(0); });

    // Toolbar options.
    for (const char *key : {"mnuTBLargeIcons", "mnuTBShowText", "mnuTBOfficeXPStyle",
                            "mnuTBTextAlignRight", "mnuTBTextAlignBottom", "mnuTBLinksButton"}) {
        const QString option = QLatin1String(key);
        checkable(key, [this, option](bool checked) { runToolbarOption(option, checked); });
    }

    // A family is one handler for a whole set of keys: Window-menu items reach it with a numeric
    // code, and skin items with their key.
    m_commands.addFamily(QStringLiteral("mnuWin"),
                         [this](const QString &, qint32 code) { runWindowMenuCommand(code); });
    m_commands.addFamily(QStringLiteral("skin"),
                         [this](const QString &key, qint32) { selectSkin(key); });

    // The engine's options, which it does not have: the action exists and does nothing. Cancel
    // closes the tab menu and nothing else. Full screen is the frame's own; the side bar's
    // sections and the options dialog have their own commands.
    for (const char *key : {"mnuViewInternetOptions", "mnuTabCancel"})
        m_commands.add(QLatin1String(key));
}

// ---------------------------------------------------------------- bars and panels

void ViewCommands::toggleBand(const QString &bandKey, const QString &commandKey, bool checked)
{
    ToolBarBands *bands = m_host.bands();
    const int band = bands->bandIndexForKey(bandKey);
    if (band < 0) {
        // Qt has already flipped the mark; setting it to !checked puts the old mark back.
        m_commands.setChecked(commandKey, !checked); // no band to show or hide: the mark stays
        return;
    }
    // Visibility flips from the band's own state, and the mark is then read back from it, so the
    // mark and the band cannot disagree.
    bands->setBandVisible(band, !bands->bandVisible(band));
    m_commands.setChecked(commandKey, bands->bandVisible(band));
}

void ViewCommands::toggleStatusBar()
{
    QWidget *canvas = m_host.statusCanvas();
    // A canvas that is hidden now is about to be shown, so visible holds the new state.
    const bool visible = canvas->isHidden();
    canvas->setVisible(visible);
    m_commands.setChecked(QStringLiteral("mnuViewStatusBar"), visible);
    // In full screen the stored setting keeps the windowed state.
    if (!AppState::fullScreen)
        AppState::settings.statusBarVisible = visible;
}

void ViewCommands::toggleSidebar(bool checked)
{
    // The mark leads: the trigger flipped it, the side bar follows.
    const bool visible = checked;
    QDockWidget *dock = m_host.sidebarDock();
    // The focus it held goes to the page, not to what follows in the window (the address
    // field, where the next key would replace the page's address).
    if (!visible && dock->isAncestorOf(QApplication::focusWidget())) {
        if (DocumentWindow *document = m_host.activeDocument())
            document->setFocus(Qt::OtherFocusReason);
    }
    // Hiding comes after the focus has moved, so the focus never stays inside a hidden dock.
    dock->setVisible(visible);
    // As with the status bar, full screen leaves the stored choice untouched.
    if (!AppState::fullScreen) {
        AppState::sidebarVisible = visible;
        AppState::settings.enableSidebar = visible;
    }
}

void ViewCommands::alignBands(int alignment)
{
    m_host.setBandsAlignment(alignment);
    // Only one of the two marks stays set, whichever item was chosen.
    m_commands.setChecked(QStringLiteral("mnuAlignTop"), alignment == 1);
    m_commands.setChecked(QStringLiteral("mnuAlignBottom"), alignment == 2);
}

void ViewCommands::showRssSection()
{
    m_host.showSidebarSection(QStringLiteral("RSSFEED"));
}

void ViewCommands::showQuickSearch()
{
    m_host.showQuickSearch();
}

void ViewCommands::viewSource()
{
    if (DocumentWindow *document = m_host.activeDocument())
        document->execCommand(WebBrowser::ViewSource);
}

void ViewCommands::shrinkTabs(int variant)
{
    m_host.documentArea()->shrinkTabs(variant);
}

// ---------------------------------------------------------------- content

void ViewCommands::toggleContentSwitch(const QString &key)
{
    bool value = false;
    ContentSwitches::FollowUp followUp = ContentSwitches::FollowUp::Nothing;
    // toggle fills value and followUp; a false return leaves the mark and the documents unchanged.
    if (!ContentSwitches::toggle(key, AppState::settings, &value, &followUp))
        return;
    m_commands.setChecked(key, value);
    // Every open document applies the switch itself.
    Q_EMIT AppState::settingsNotifier().contentSettingsChanged(key);
    // Example: turning on a switch whose follow-up is FillFormWhenOn fills the current form at
    // once; turning it off does nothing further.
    if (followUp == ContentSwitches::FollowUp::FillFormWhenOn && value)
        fillForm();
}

void ViewCommands::fillForm()
{
    if (DocumentWindow *document = m_host.activeDocument())
        document->fillForm();
}

void ViewCommands::showFormDataOptions()
{
    // Runs the options-page family with the Forms page as its data, which opens the same dialog
    // the Options menu opens, on that page.
    m_commands.run(QLatin1String(PanelCommands::kOptionsPageKey), qint32(OptionsPageId::Forms));
}

void ViewCommands::addCurrentSiteToWhitelist()
{
    DocumentWindow *document = m_host.activeDocument();
    if (!document)
        return;
    // The site, so every page of it may open its windows.
    const bool added = ::addToWhitelist(domainName(document->locationUrl()));
    // The message says whether the site was added (1183) or not (1184).
    QMessageBox::information(m_host.frameWidget(), loadResString(100),
                             loadResString(added ? 1183 : 1184));
}

void ViewCommands::togglePopupKiller()
{
    SettingsModel &s = AppState::settings;
    s.popupKillerEnable = !s.popupKillerEnable;
    // The "Item4" status panel shows icon 3 while the blocker is on and icon 1 while it is off.
    m_host.statusBar()->setPanelIcon(QStringLiteral("Item4"), s.popupKillerEnable ? 3 : 1);
}

// ---------------------------------------------------------------- tab menu and auto refresh

DocumentWindow *ViewCommands::autoRefreshTarget() const
{
    // An open tab menu takes precedence, so its items act on the clicked tab rather than on the
    // active one.
    return m_menus.isTabMenuOpen() ? m_menus.tabMenuDocument() : m_host.activeDocument();
}

void ViewCommands::setAutoRefresh(int interval)
{
    if (DocumentWindow *document = autoRefreshTarget())
        document->autoRefresh()->apply(interval);
}

void ViewCommands::askCustomAutoRefresh()
{
    DocumentWindow *target = autoRefreshTarget();
    if (!target)
        return;
    // The dialog sets the active document's interval: the tab's document comes forward first.
    if (m_menus.isTabMenuOpen())
        m_host.bringToFront(target);
    DocumentWindow *document = m_host.activeDocument();
    // With no active document, the dialog receives a null target.
    AutoRefreshDialog::ask(document ? document->autoRefresh() : nullptr, m_host.frameWidget());
}

void ViewCommands::refreshTab()
{
    if (DocumentWindow *document = m_menus.tabMenuDocument())
        document->reload();
}

void ViewCommands::runTabAction(int action)
{
    if (DocumentWindow *document = m_menus.tabMenuDocument())
        m_host.runTabAction(document, action);
}

void ViewCommands::duplicateTab()
{
    if (DocumentWindow *document = m_menus.tabMenuDocument())
        m_host.openDocument(document->addressToKeep());
}

// ---------------------------------------------------------------- Window menu and skins

void ViewCommands::runWindowMenuCommand(qint32 code)
{
    DocumentArea *documents = m_host.documentArea();
    QMdiArea *area = documents->mdiArea();
    // Named codes arrange or cycle the subwindows. Any other non-negative code is an index into
    // the creation order: code 2 activates the third window created. Indices past the end and
    // unnamed negative codes do nothing.
    switch (code) {
    case FrameMenus::kWinTile:
        documents->arrangement()->tileHorizontally();
        break;
    case FrameMenus::kWinCascade:
        documents->arrangement()->cascade();
        break;
    case FrameMenus::kWinMaximize:
        documents->arrangement()->maximizeAll();
        break;
    case FrameMenus::kWinMinimize:
        documents->arrangement()->minimizeAll();
        break;
    case FrameMenus::kWinNext:
        area->activateNextSubWindow();
        break;
    case FrameMenus::kWinPrevious:
        area->activatePreviousSubWindow();
        break;
    case FrameMenus::kWinMore:
        m_host.showWindowList();
        break;
    default:
        if (code >= 0) {
            const QList<QMdiSubWindow *> subs = area->subWindowList(QMdiArea::CreationOrder);
            if (code < subs.size()) {
                area->setActiveSubWindow(subs[code]);
                // Focus goes to the document inside the subwindow, not to its frame.
                subs[code]->widget()->setFocus();
            }
        }
        break;
    }
}

void ViewCommands::selectSkin(const QString &key)
{
    // The skin by its caption in the Skins submenu; it loads at the next start.
    const KeyedMenu *menu = m_menus.mainMenu();
    // With no main menu the index is 0, and every index below 1 returns without a change.
    const int index = menu ? menu->indexForKey(key) : 0;
    if (index < 1)
        return;
    m_host.setNextSkin(menu->caption(index));
    // The message appears only when the choice differs from the skin in use.
    if (AppState::settings.currentSkin != m_host.nextSkin())
        QMessageBox::information(m_host.frameWidget(), loadResString(100), loadResString(1147));
}

// ---------------------------------------------------------------- toolbar options

void ViewCommands::runToolbarOption(const QString &key, bool checked)
{
    // The band key names the options in the settings too ("Toolbar1LargeIcons", ...).
    const QString band = m_menus.toolbarOptionsBand();
    // An empty band key means no toolbar is targeted, so the option does nothing.
    StripToolBar *toolbar = band.isEmpty() ? nullptr : m_host.toolBar(band);
    if (!toolbar)
        return;
    // The mark the item showed when it was chosen; the trigger has flipped the action since.
    const bool wasChecked = !checked;
    if (key == QLatin1String("mnuTBLargeIcons")) {
        // The new value is the opposite of the old mark: a box that was unmarked turns large icons
        // on.
        const bool large = !wasChecked;
        writeOption(band + QLatin1String("LargeIcons"), large);
        m_host.setToolbarLargeIcons(toolbar, large);
    } else if (key == QLatin1String("mnuTBShowText")) {
        m_host.setToolbarShowText(toolbar, band, !wasChecked);
        // What is stored is the state read back from the toolbar, not the state requested.
        writeOption(band + QLatin1String("ShowText"), FrameMenus::toolbarTextShown(*toolbar));
    } else if (key == QLatin1String("mnuTBOfficeXPStyle")) {
        // A marked item goes back to normal drawing, and an unmarked one switches to the Office XP
        // style.
        toolbar->setDrawStyle(wasChecked ? StripToolBar::kDrawNormal : StripToolBar::kDrawOfficeXP);
        writeOption(band + QLatin1String("OfficeXP"),
                    toolbar->drawStyle() == StripToolBar::kDrawOfficeXP);
        // Resizes after the style change, since the change can alter the bar's size.
        toolbar->resizeToolBar();
    } else if (key == QLatin1String("mnuTBTextAlignRight") ||
               key == QLatin1String("mnuTBTextAlignBottom")) {
        // The right-hand item sets text to the right; the bottom item sets it below. The stored
        // value is read back from the toolbar.
        m_host.setToolbarTextRight(toolbar, band, key == QLatin1String("mnuTBTextAlignRight"));
        writeOption(band + QLatin1String("TextAlignRight"), toolbar->textRight());
    } else if (key == QLatin1String("mnuTBLinksButton")) {
        toolbar->setButtonVisible(QStringLiteral("Links"), !wasChecked);
        // The separator follows the Links button, so it never shows without it.
        toolbar->setButtonVisible(QStringLiteral("LinksSep"),
                                  toolbar->buttonVisible(QStringLiteral("Links")));
        writeOption(QStringLiteral("Toolbar1LinksButton"),
                    toolbar->buttonVisible(QStringLiteral("Links")));
    }
}
