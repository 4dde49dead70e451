/*
 * Reads the stored settings into the frame at start and writes the frame's current state back at
 * save. Load runs the model's own load first, then sets the window geometry and state, the bands
 * and their View menu checks, the sidebar, the refresh timers, the skin, the content switches and
 * the search engine from it. Save works the other way: it takes the window state from the full
 * screen mode, reads the bars and the address bar back into the same model, and writes it. The
 * popup whitelist is read and written apart from the model, at its own times.
 */
#include "framesettings.h"

#include "core/appstate.h"
#include "core/settingsstore.h"
#include "core/storedcolor.h"
#include "core/strings.h"
#include "document/contentswitches.h"
#include "document/popupwhitelist.h"
#include "frame/address/addressbar.h"
#include "frame/chrome/framechrome.h"
#include "frame/chrome/framestatusbar.h"
#include "frame/chrome/striptoolbar.h"
#include "frame/commands/commandregistry.h"
#include "frame/documents/documentarea.h"
#include "framegeometry.h"
#include "frameoptionshost.h"
#include "frameparts.h"
#include "frametimers.h"
#include "frametray.h"
#include "framewindowstate.h"
#include "fullscreenmode.h"
#include "sidebar/sidebar.h"

#include <QDockWidget>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QScreen>

namespace {

// The group whose "MainWidth" key tells whether a window geometry was ever stored.
const QString kSettings = QStringLiteral("Settings");

} // namespace

FrameSettings::FrameSettings(const FrameParts &parts, Sidebar &sidebar, FullScreenMode &fullScreen,
                             FrameTimers &timers, FrameOptionsHost &optionsHost)
    : m_parts(parts), m_sidebar(&sidebar), m_fullScreen(&fullScreen), m_timers(&timers),
      m_optionsHost(&optionsHost)
{
}

// Every later step reads the model, so it must be loaded first; the crash flag and the link lists
// reach its load only through the context.
void FrameSettings::load(bool prevSessionCrashed)
{
    SettingsModel &s = AppState::settings;
    SettingsModel::LoadContext context;
    context.prevSessionCrashed = prevSessionCrashed;
    context.linkNames = AppState::linkNames;
    context.linkUrls = AppState::linkUrls;
    s.load(SettingsStore::instance(), context);
    // The whitelist is read once the window shows, or at the first popup before that.
    readWhitelistAtNextUse();
    m_parts.sidebarDock->setVisible(s.enableSidebar);

    // A stored width or height below one pixel is raised to one so that a stored geometry never
    // turns into a null QRect. A null QRect is what says "nothing stored", and that case is left
    // to FrameGeometry::initialGeometry.
    const bool stored = SettingsStore::instance().contains(kSettings, QStringLiteral("MainWidth"));
    const QRect saved =
        stored ? QRect(twipsToPixels(s.mainLeft), twipsToPixels(s.mainTop),
                       qMax(1, twipsToPixels(s.mainWidth)), qMax(1, twipsToPixels(s.mainHeight)))
               : QRect();
    // primaryScreen() returns null when there is no screen; then an empty available area is passed
    // on.
    const QScreen *screen = QGuiApplication::primaryScreen();
    m_parts.frame->setGeometry(
        FrameGeometry::initialGeometry(saved, screen ? screen->availableGeometry() : QRect()));
    m_parts.frame->setWindowState(s.mainMaximized ? Qt::WindowMaximized : Qt::WindowNoState);
    m_parts.windowState->keepNormalState();
    if (s.minimizeToTray)
        m_parts.windowState->tray()->addIcon();
    // The stored color is widened to quint32 before it is turned into a QColor.
    m_sidebar->applyQuickNotesStyle(s.quickNotesFont(), storedColorToQColor(quint32(s.qnColor)));
    FrameOptionsHost::armRefreshTimer(*m_timers->favoritesTimer(), s.favRefresh);
    FrameOptionsHost::armRefreshTimer(*m_timers->historyTimer(), s.histRefresh);
    // Keeps a band and its View menu item in step, so each call sets the band's visibility and the
    // item's check to the same value.
    auto band = [this](const char *bandKey, const char *menuKey, bool visible) {
        m_parts.chrome->setBandVisible(QLatin1String(bandKey), visible);
        m_parts.commands->setChecked(QLatin1String(menuKey), visible);
    };
    band("Toolbar1", "mnuViewBrowseToolbar", s.browseToolbarVisible);
    band("Addressbar", "mnuViewAddressBar", s.addressBarVisible);
    band("Tabbar", "mnuViewTabsBar", s.tabsBarVisible);
    m_parts.addressBar->setTypedAddresses(s.typedAddresses);
    m_parts.statusBar->canvas()->setVisible(s.statusBarVisible);
    m_parts.commands->setChecked(QStringLiteral("mnuViewStatusBar"), s.statusBarVisible);
    m_parts.addressBar->setGoNew(s.goNew);
    AppState::sidebarVisible = s.enableSidebar;
    m_parts.commands->setChecked(QStringLiteral("mnuViewSidebar"), s.enableSidebar);
    m_parts.chrome->showCustomLinkButtons();
    band("Toolbar2", "mnuViewSitesToolbar", s.sitesToolbarVisible);

    // The skin of this start must be one of the list; the next start keeps it.
    m_parts.chrome->enumerateSkins();
    // The check reads the names that enumerateSkins has just listed. An unknown skin falls back to
    // "none", and a message box tells the user. The fallback is written into the model, so the
    // next save stores it through nextSkin.
    if (!AppState::skinNames.contains(s.currentSkin)) {
        s.currentSkin = QStringLiteral("none");
        QMessageBox::information(m_parts.frame, loadResString(100), loadResString(15002));
    }
    m_parts.chrome->setNextSkin(s.currentSkin);

    // Each switch holds a pointer to a member of the model; its menu item is checked from that
    // member's value.
    for (const ContentSwitches::Switch &entry : ContentSwitches::switches())
        m_parts.commands->setChecked(QLatin1String(entry.menuKey), s.*(entry.setting));
    m_optionsHost->showPopupKillerState();
    m_parts.addressBar->setSearchEngine(s.currentSearchEngine);
    // The Search button's image follows the engine's index: engine 0 shows image 15, engine 3
    // shows image 18.
    m_parts.chrome->addressToolBar()->setButtonImage(QStringLiteral("Search"),
                                                     15 + m_parts.addressBar->searchEngine());
}

bool FrameSettings::save()
{
    SettingsModel &s = AppState::settings;
    SettingsModel::SaveContext context;
    // Full screen (F11's, or a page's) is kept as the state it will return to.
    const Qt::WindowStates state = m_fullScreen->stateToKeep();
    // A hidden frame, for instance one in the tray, is saved as minimised whatever its state.
    // Maximised and full screen are both saved as maximised.
    if (state & Qt::WindowMinimized || m_parts.frame->isHidden())
        context.windowState = SettingsModel::WindowState::Minimized;
    else if (state & (Qt::WindowMaximized | Qt::WindowFullScreen))
        context.windowState = SettingsModel::WindowState::Maximized;
    else
        context.windowState = SettingsModel::WindowState::Normal;
    // The position and size are stored only for a normal window. A maximised or minimised one
    // leaves the last normal values in the model.
    if (context.windowState == SettingsModel::WindowState::Normal) {
        // While the window covers the screen, geometry() is the screen's, so the normal geometry
        // is taken instead.
        const QRect g = m_fullScreen->coversScreen() ? m_parts.frame->normalGeometry()
                                                     : m_parts.frame->geometry();
        // Stored as twips in floats, the reverse of the twipsToPixels conversion in load.
        s.mainLeft = float(pixelsToTwips(g.x()));
        s.mainTop = float(pixelsToTwips(g.y()));
        s.mainWidth = float(pixelsToTwips(g.width()));
        s.mainHeight = float(pixelsToTwips(g.height()));
    }
    // The navigator's geometry is not stored while the frame is minimised.
    if (context.windowState != SettingsModel::WindowState::Minimized)
        m_parts.documents->storeNavigatorGeometry();
    auto bandVisible = [this](const char *bandKey) {
        return m_parts.chrome->bandVisible(QLatin1String(bandKey));
    };
    s.browseToolbarVisible = bandVisible("Toolbar1");
    s.sitesToolbarVisible = bandVisible("Toolbar2");
    s.addressBarVisible = bandVisible("Addressbar");
    s.tabsBarVisible = bandVisible("Tabbar");
    s.typedAddresses = m_parts.addressBar->typedAddresses();
    s.goNew = m_parts.addressBar->goNewDown();
    // The kept wish is saved rather than the canvas's visibility, since full screen hides the bar.
    s.statusBarVisible = m_fullScreen->statusBarToKeep();
    s.currentSearchEngine = qint16(m_parts.addressBar->searchEngine());
    context.nextSkin = m_parts.chrome->nextSkin();
    const bool saved = s.save(SettingsStore::instance(), context);
    // The whitelist is a file of its own: it is written whatever became of the settings.
    const bool whitelistSaved = saveWhitelist();
    // False when either the settings or the whitelist failed to save.
    return saved && whitelistSaved;
}
