/*
 * Runs two kinds of full screen. The frame's own, kept in AppState::fullScreen, shows the full
 * screen bar in place of the bands, status bar and sidebar. A page's full screen lets one document
 * fill the area with all the chrome hidden, and records in m_page what it hid and the window state
 * it found. m_switching is set while either kind changes the window, so the window state changes
 * this code causes itself are ignored by onWindowStateChanged. That handler reconciles both kinds
 * with what the window manager does. stateToKeep and statusBarToKeep give the save the state the
 * frame returns to, not the passing full screen one.
 */
#include "fullscreenmode.h"

#include "core/appstate.h"
#include "core/storedcolor.h"
#include "core/strings.h"
#include "document/abstractdocument.h"
#include "frame/chrome/framechrome.h"
#include "frame/chrome/framestatusbar.h"
#include "frame/chrome/fullscreenbar.h"
#include "frame/chrome/navigatorpalette.h"
#include "frame/chrome/toolbarbands.h"
#include "frame/commands/commandregistry.h"
#include "frame/documents/documentarea.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QTimer>
#include <QToolButton>

#include <utility>

FullScreenMode::FullScreenMode(const FrameParts &parts, QObject *parent)
    : QObject(parent), m_parts(parts)
{
    FullScreenBar *bar = m_parts.fullScreenBar;
    connect(bar->normalModeButton(), &QToolButton::clicked, this, [this] { setFullScreen(false); });
    connect(bar->barsButton(), &QToolButton::clicked, this, &FullScreenMode::toggleBars);
    // Bound to toggled, not clicked, so checking the button from code also shows, hides or places
    // the palette.
    connect(bar->navigatorButton(), &QToolButton::toggled, this, &FullScreenMode::showNavigator);
}

bool FullScreenMode::isOn() const
{
    return AppState::fullScreen;
}

void FullScreenMode::setFullScreen(bool on)
{
    if (m_switching)
        return;
    // While a page holds the screen, any request ends the page's full screen instead, whether on
    // or off was asked.
    if (m_page.on && !m_holding) {
        endPageFullScreen(true);
        return;
    }
    // An explicit request clears the flag, so a later full screen report from the window manager
    // is not taken as a return.
    m_endedByWindow = false;
    apply(on, true);
}

// askWindow is false when the window manager itself made the window full screen; then the state
// kept from before is left as it is and the window is not changed.
void FullScreenMode::apply(bool on, bool askWindow)
{
    if (on == AppState::fullScreen)
        return;
    m_switching = true;
    QMainWindow *frame = m_parts.frame;
    FullScreenBar *bar = m_parts.fullScreenBar;
    AppState::fullScreen = on;
    if (on) {
        // Without the minimised and full screen bits, a maximised window taken to full screen
        // returns maximised.
        if (askWindow)
            m_stateBefore = frame->windowState() & ~(Qt::WindowMinimized | Qt::WindowFullScreen);
        m_parts.chrome->bands()->setHolderShown(false);
        bar->barsButton()->setChecked(false);
        bar->barsButton()->setToolTip(loadResString(1188));
        bar->show();
        m_parts.statusBar->canvas()->hide();
        m_parts.sidebarDock->hide();
        m_parts.commands->setChecked(QStringLiteral("mnuViewStatusBar"), false);
        m_parts.commands->setChecked(QStringLiteral("mnuViewSidebar"), false);
        if (askWindow)
            frame->setWindowState(Qt::WindowFullScreen);
    } else {
        m_parts.chrome->bands()->setHolderShown(true);
        bar->hide();
        bar->navigatorButton()->setChecked(false); // hides the palette
        // The status bar comes back as the setting wishes, not as it was before.
        const bool statusBar = AppState::settings.statusBarVisible;
        m_parts.statusBar->canvas()->setVisible(statusBar);
        m_parts.commands->setChecked(QStringLiteral("mnuViewStatusBar"), statusBar);
        m_parts.sidebarDock->setVisible(AppState::sidebarVisible);
        m_parts.commands->setChecked(QStringLiteral("mnuViewSidebar"), AppState::sidebarVisible);
        // The window is set back only if it is still full screen; a window the manager already
        // changed stays as it is.
        if (frame->windowState() & Qt::WindowFullScreen)
            frame->setWindowState(m_stateBefore);
    }
    m_switching = false;
}

void FullScreenMode::onWindowStateChanged()
{
    if (m_switching)
        return;
    const Qt::WindowStates state = m_parts.frame->windowState();
    // Nothing is ended while the window is full screen or minimised. The frame's own mode only
    // comes back when the window manager had just ended it.
    if (state & (Qt::WindowFullScreen | Qt::WindowMinimized)) {
        if (!AppState::fullScreen && !m_page.on && m_endedByWindow &&
            (state & Qt::WindowFullScreen)) {
            // A window manager may report the window restored on its way to full screen
            // (openbox does, from a maximised window, at times) and full screen just after: full
            // screen goes on again, returning to the state kept when it was asked for.
            m_endedByWindow = false;
            // askWindow false keeps the state stored when full screen was first asked for.
            apply(true, false);
        }
        return;
    }
    // The window manager took the screen back from a page: the window stays as it made it. On
    // the way into the full screen a page asked for, the window system may report states in
    // between: a window the page took to full screen is looked at again a moment later.
    if (m_page.on && !m_holding) {
        // A page entered from a window that was already full screen expects no states in between,
        // so it ends at once.
        if (m_page.windowState & Qt::WindowFullScreen) {
            endPageFullScreen(true, WindowBack::AsItIs);
        } else {
            // The serial ties the delayed check to this page's full screen, so a timer from an
            // earlier one cannot end a later one.
            QTimer::singleShot(kSettleMs, this, [this, serial = m_page.serial] {
                const Qt::WindowStates state = m_parts.frame->windowState();
                if (m_page.on && m_page.serial == serial && !m_holding &&
                    !(state & (Qt::WindowFullScreen | Qt::WindowMinimized)))
                    endPageFullScreen(true, WindowBack::AsItIs);
            });
        }
    }
    // The flag recorded after leaving lets a full screen report that follows bring the mode back.
    if (AppState::fullScreen) {
        apply(false, true);
        m_endedByWindow = true;
    }
}

void FullScreenMode::setPageFullScreen(AbstractDocument *document, bool on)
{
    if (m_holding || m_switching)
        return;
    if (!on) {
        if (m_page.on && document == m_page.document)
            endPageFullScreen(false);
        return;
    }
    // Another document asking takes over: the first one's full screen ends and that page is told
    // so.
    if (m_page.on) {
        if (document == m_page.document)
            return;
        endPageFullScreen(true);
    }
    m_switching = true;
    QMainWindow *frame = m_parts.frame;
    ToolBarBands *bands = m_parts.chrome->bands();
    NavigatorPalette *palette = m_parts.documents->navigator();
    QWidget *statusBar = m_parts.statusBar->canvas();
    m_page.on = true;
    m_endedByWindow = false;
    // The serial grows with each page full screen and is compared by the delayed check in
    // onWindowStateChanged.
    m_page.serial = ++m_pageSerial;
    m_page.document = document;
    // Recorded without the minimised and active bits, and restored as this state on the way out.
    m_page.windowState = frame->windowState() & ~(Qt::WindowMinimized | Qt::WindowActive);
    m_page.bands = bands->holderShown();
    m_page.fullScreenBar = !m_parts.fullScreenBar->isHidden();
    m_page.statusBar = !statusBar->isHidden();
    m_page.sidebar = !m_parts.sidebarDock->isHidden();
    m_page.navigator = palette->isVisible();
    bands->setHolderShown(false);
    m_parts.fullScreenBar->hide();
    statusBar->hide();
    m_parts.sidebarDock->hide();
    palette->hide();
    m_parts.documents->fillAreaWith(document);
    // A window that is already full screen, for instance under F11, is left as it is.
    if (!(m_page.windowState & Qt::WindowFullScreen))
        frame->setWindowState(Qt::WindowFullScreen);
    m_switching = false;
}

void FullScreenMode::onActiveDocumentChanged(AbstractDocument *document)
{
    // Switching to another document ends the page's full screen.
    if (m_page.on && !m_holding && document != m_page.document)
        endPageFullScreen(true);
}

void FullScreenMode::endPageFullScreen(bool tellPage, WindowBack window)
{
    if (!m_page.on)
        return;
    m_switching = true;
    // m_page is cleared before anything is restored, so any code reached during the restore sees
    // no page full screen.
    const PageScreen page = std::exchange(m_page, PageScreen());
    m_parts.documents->fillAreaWith(nullptr);
    m_parts.chrome->bands()->setHolderShown(page.bands);
    m_parts.fullScreenBar->setVisible(page.fullScreenBar);
    m_parts.statusBar->canvas()->setVisible(page.statusBar);
    m_parts.sidebarDock->setVisible(page.sidebar);
    if (page.navigator) {
        m_parts.documents->navigator()->show();
        m_parts.documents->navigator()->raise();
    }
    // The window is set back only when asked and only when the page did not find it full screen;
    // after F11 it stays full screen.
    if (window == WindowBack::Restored && !(page.windowState & Qt::WindowFullScreen))
        m_parts.frame->setWindowState(page.windowState);
    m_switching = false;
    // The page is told last, after switching is over. tellPage is false when the page itself asked
    // to leave.
    if (tellPage && page.document)
        page.document->leaveFullScreen();
}

Qt::WindowStates FullScreenMode::stateToKeep() const
{
    if (AppState::fullScreen)
        return m_stateBefore;
    return m_page.on ? m_page.windowState : m_parts.frame->windowState();
}

bool FullScreenMode::statusBarToKeep() const
{
    // F11 hides the bar and keeps the wish for it in the settings.
    if (AppState::fullScreen)
        return AppState::settings.statusBarVisible;
    // During a page's full screen, the bar's state from before the page took the screen.
    return m_page.on ? m_page.statusBar : !m_parts.statusBar->canvas()->isHidden();
}

void FullScreenMode::toggleBars()
{
    FullScreenBar *bar = m_parts.fullScreenBar;
    // The palette is hidden before the layout changes and checked again afterwards, so
    // showNavigator places it anew.
    const bool navigatorShown = bar->navigatorButton()->isChecked();
    if (navigatorShown)
        bar->navigatorButton()->setChecked(false);
    const bool barsShown = !m_parts.chrome->bands()->holderShown();
    m_parts.chrome->bands()->setHolderShown(barsShown);
    bar->barsButton()->setChecked(barsShown);
    bar->barsButton()->setToolTip(loadResString(barsShown ? 1189 : 1188));
    // Placed anew for the changed layout.
    if (navigatorShown)
        bar->navigatorButton()->setChecked(true);
}

void FullScreenMode::showNavigator(bool shown)
{
    NavigatorPalette *palette = m_parts.documents->navigator();
    if (!shown) {
        palette->hide();
        return;
    }
    // Right edge against the check button, a little above the bar's top.
    QToolButton *button = m_parts.fullScreenBar->navigatorButton();
    const QPoint barTop = m_parts.fullScreenBar->mapToGlobal(QPoint(0, 0));
    const QPoint buttonLeft = button->mapToGlobal(QPoint(0, 0));
    // The right edge meets the button's left edge: a button at x 900 with a 200-pixel palette
    // gives x 700. The top sits 50 twips above the bar's top.
    palette->move(buttonLeft.x() - palette->width(), barTop.y() - twipsToPixels(50));
    palette->show();
    palette->raise();
}
