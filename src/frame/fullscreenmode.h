#pragma once

#include "frameparts.h"

#include <QObject>
#include <QPointer>

class AbstractDocument;

// Full screen: the frame covers the screen without its frame, every bar around the pages goes and
// the full-screen bar takes their place; leaving brings back the bars, the status bar and the
// side bar as the user chose them, and the window state of before. The program's full-screen
// flag follows the window: every way in or out (the menu, the status bar, the bar's button, the
// window manager) leaves the flag, the menu marks and the bars in step.
//
// A page may ask for the screen too (a video's full-screen button): then the page alone fills it.
// Everything around it goes (the bands with the tab strip, the status bar, the side bar, the
// full-screen bar, the palette, the other documents) and comes back exactly as it was when the
// page leaves, by its own wish or Esc, or when another tab comes in front, its tab closes, F11 is
// pressed or the window manager takes the screen back; so does the window's state (normal,
// maximised, or F11's full screen, which stays on throughout). The menu marks and the wishes
// for the bars are not touched.
class FullScreenMode : public QObject
{
    Q_OBJECT
public:
    explicit FullScreenMode(const FrameParts &parts, QObject *parent = nullptr);

    bool isOn() const;
    // While a page fills the screen, F11 (either way) only gives the frame back.
    void setFullScreen(bool on);
    void toggle() { setFullScreen(!isOn()); }
    // The window's state changed: a full screen ended by someone else ends here too.
    void onWindowStateChanged();

    // A document's page asks for the screen (on) or gives it back.
    void setPageFullScreen(AbstractDocument *document, bool on);
    bool isPageFullScreen() const { return m_page.on; }
    // Another document came in front, or none: a page that filled the screen leaves it.
    void onActiveDocumentChanged(AbstractDocument *document);
    // The frame closes: nothing changes on the screen from now on (its documents closing end
    // no page's full screen), and what is kept is the frame as it would come back.
    void holdForClose() { m_holding = true; }

    // The frame as it comes back from either full screen, for the settings: its window state,
    // whether its status bar shows, and whether the window covers the screen now (its normal
    // geometry is then the one to keep).
    Qt::WindowStates stateToKeep() const;
    bool statusBarToKeep() const;
    bool coversScreen() const { return isOn() || m_page.on; }

    // How long after the window left the full screen a page took it to is that taken for the
    // window manager's doing (the window system reports states in between on the way in).
    static constexpr int kSettleMs = 500;

    // The bar's check buttons.
    void toggleBars();
    void showNavigator(bool shown);

private:
    // Shows or hides the bars for full screen; askWindow: the window's state is asked for too
    // (it is not when the window reported the state itself).
    void apply(bool on, bool askWindow);
    // What a page's full screen took away, to give back.
    struct PageScreen
    {
        bool on = false;
        QPointer<AbstractDocument> document;
        Qt::WindowStates windowState;
        bool bands = false;
        bool fullScreenBar = false;
        bool statusBar = false;
        bool sidebar = false;
        bool navigator = false;
        int serial = 0; // which of the pages' full screens
    };
    enum class WindowBack { Restored, AsItIs };
    // The frame back as the page found it; the page is told to leave when tellPage.
    void endPageFullScreen(bool tellPage, WindowBack window = WindowBack::Restored);

    const FrameParts &m_parts;
    Qt::WindowStates m_stateBefore = Qt::WindowNoState;
    PageScreen m_page;
    int m_pageSerial = 0;
    bool m_switching = false;
    // Full screen last ended because the window reported it had (not by the user's asking).
    bool m_endedByWindow = false;
    bool m_holding = false;
};
