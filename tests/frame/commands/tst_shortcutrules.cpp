/*
 * Checks the keyboard tables as pure functions, with no window or application object. Each case
 * passes a key, its modifiers and whether this is the first press rather than an auto-repeat;
 * decide also takes a document flag and decidePageKey a find-text flag. Each case then compares
 * the Action returned and whether the key is swallowed. The last block steps WebBrowser's zoom
 * factor up, down, against its limits and back to the default.
 */
#include "frame/commands/shortcutrules.h"
#include "platform/webbrowser.h"

#include <QtTest>

// The keyboard's tables, without a frame: what a key press in the frame asks for before anything
// else sees it, which of the keys a page leaves the frame runs as commands, and the zoom steps
// those take.
class TestShortcutRules : public QObject
{
    Q_OBJECT

private slots:
    void shortcutRules()
    {
        using namespace ShortcutRules;
        const auto ctrl = Qt::ControlModifier, alt = Qt::AltModifier, shift = Qt::ShiftModifier;
        // The expected outcome of one call to decide: the Action it should pick and whether the
        // key should stop there.
        struct Case
        {
            int key;
            Qt::KeyboardModifiers modifiers;
            bool firstPress, document;
            Action action;
            bool swallowed;
        };
        // In these rows, no auto-repeat picks an action. Escape picks Stop but is not swallowed,
        // so it still reaches the page. Ctrl+F4 closes a document only when the document flag is
        // true.
        const Case cases[] = {
            {Qt::Key_D, alt, true, true, Action::FocusAddressBar, true},
            {Qt::Key_D, ctrl, true, true, Action::None, false},
            {Qt::Key_D, alt, false, true, Action::None, false}, // auto-repeat
            {Qt::Key_Escape, {}, true, true, Action::Stop, false},
            {Qt::Key_Escape, {}, false, true, Action::None, false},
            {Qt::Key_Tab, ctrl, true, false, Action::NextTab, true},
            {Qt::Key_Backtab, ctrl | shift, true, false, Action::PreviousTab, true},
            {Qt::Key_Tab, {}, true, true, Action::None, false},
            {Qt::Key_Tab, ctrl, false, true, Action::None, false},
            {Qt::Key_F4, ctrl, true, true, Action::CloseDocument, false},
            {Qt::Key_F4, ctrl, true, false, Action::None, false},
            {Qt::Key_Home, alt, true, true, Action::Home, true},
            {Qt::Key_N, ctrl, true, false, Action::NewTab, true},
            {Qt::Key_O, ctrl | shift, true, false, Action::OpenFile, true},
            {Qt::Key_F9, {}, true, false, Action::QuickSearch, true},
            {Qt::Key_F9, {}, false, false, Action::None, false},
            // The keys menu captions show, and the engine's editing keys, are no rows here:
            // they reach the focused widget, a page first.
            {Qt::Key_A, ctrl, true, true, Action::None, false},
            {Qt::Key_S, ctrl, true, true, Action::None, false},
            {Qt::Key_I, ctrl, true, true, Action::None, false},
            {Qt::Key_U, ctrl, true, true, Action::None, false},
            {Qt::Key_F, ctrl, true, true, Action::None, false},
            {Qt::Key_F11, {}, true, true, Action::None, false},
            {Qt::Key_F5, {}, true, true, Action::None, false},
        };
        for (const Case &c : cases) {
            const Decision d = decide(c.key, c.modifiers, c.firstPress, c.document);
            // The enum is compared as int so QCOMPARE has a type it can compare and print.
            QCOMPARE(int(d.action), int(c.action));
            QCOMPARE(d.swallowed, c.swallowed);
        }
    }

    // The page's own keys, and the zoom steps they take.
    void pageKeyRules()
    {
        using namespace ShortcutRules;
        const auto ctrl = Qt::ControlModifier, alt = Qt::AltModifier, shift = Qt::ShiftModifier;
        struct Case
        {
            int key;
            Qt::KeyboardModifiers modifiers;
            bool firstPress, findText;
            Action action;
        };
        // Unlike decide, a repeat still acts for find and zoom: Shift+F3 and Ctrl+Shift+Plus with
        // firstPress false give FindPrevious and ZoomIn, while a repeated Alt+Right gives None. F3
        // acts only when the find-text flag is true.
        const Case cases[] = {
            {Qt::Key_Left, alt, true, false, Action::Back},
            {Qt::Key_Left, alt | shift, true, false, Action::None},
            {Qt::Key_Right, alt, false, false, Action::None}, // auto-repeat
            {Qt::Key_F5, {}, true, false, Action::Refresh},
            {Qt::Key_F5, ctrl, true, false, Action::RefreshBypassCache},
            {Qt::Key_R, ctrl, true, false, Action::Refresh},
            {Qt::Key_R, ctrl | shift, true, false, Action::RefreshBypassCache},
            {Qt::Key_R, {}, true, false, Action::None},
            {Qt::Key_F3, {}, true, true, Action::FindNext},
            {Qt::Key_F3, shift, false, true, Action::FindPrevious},
            {Qt::Key_F3, {}, true, false, Action::None},
            {Qt::Key_Equal, ctrl, true, false, Action::ZoomIn},
            {Qt::Key_Plus, ctrl | shift, false, false, Action::ZoomIn},
            {Qt::Key_Minus, ctrl, true, false, Action::ZoomOut},
            {Qt::Key_0, ctrl, true, false, Action::ZoomReset},
            {Qt::Key_0, {}, true, false, Action::None},
            {Qt::Key_Backspace, {}, true, false, Action::None},
        };
        for (const Case &c : cases) {
            const Decision d = decidePageKey(c.key, c.modifiers, c.firstPress, c.findText);
            QCOMPARE(int(d.action), int(c.action));
            // Here a key is swallowed exactly when an action is chosen, and left to the page
            // otherwise.
            QCOMPARE(d.swallowed, c.action != Action::None);
        }
        // A step moves to the next zoom value rather than adding 0.1, so 1.2 goes to 1.25. The
        // factor stays at 5.0 going up and at 0.25 going down, and a step of 0 returns to 1.0 from
        // any factor.
        QCOMPARE(WebBrowser::nextZoomFactor(1.0, 1), 1.1);
        QCOMPARE(WebBrowser::nextZoomFactor(1.0, -1), 0.9);
        QCOMPARE(WebBrowser::nextZoomFactor(1.2, 1), 1.25);
        QCOMPARE(WebBrowser::nextZoomFactor(5.0, 1), 5.0);
        QCOMPARE(WebBrowser::nextZoomFactor(0.25, -1), 0.25);
        QCOMPARE(WebBrowser::nextZoomFactor(3.0, 0), 1.0);
    }
};

// No QApplication is created, which these table checks do not need.
QTEST_APPLESS_MAIN(TestShortcutRules)
#include "tst_shortcutrules.moc"
