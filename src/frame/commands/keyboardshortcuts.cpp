#include "keyboardshortcuts.h"

#include "core/appstate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

using namespace ShortcutRules;

namespace {

// Whether the keyboard focus is in a document's page, whose browser hands back the keys the
// page leaves (keyLeftByPage). The side bar's small browser has no such way back: it keeps the
// frame's keys as the other frame widgets do.
bool focusInPage()
{
    for (const QWidget *widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        if (widget->inherits("WebBrowser"))
            return true;
    }
    return false;
}

} // namespace

KeyboardShortcuts::KeyboardShortcuts(QObject *parent) : QObject(parent) {}

KeyboardShortcuts::~KeyboardShortcuts()
{
    remove();
}

void KeyboardShortcuts::install()
{
    if (m_installed || !QCoreApplication::instance())
        return;
    QCoreApplication::instance()->installEventFilter(this);
    m_installed = true;
}

void KeyboardShortcuts::remove()
{
    if (!m_installed)
        return;
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    m_installed = false;
}

bool KeyboardShortcuts::isMenuKey(QKeyCombination key) const
{
    return m_isMenuKey && m_isMenuKey(key);
}

bool KeyboardShortcuts::findTextPending(int key) const
{
    return key == Qt::Key_F3 && m_findTextPending && m_findTextPending();
}

bool KeyboardShortcuts::keyLeftByPage(QKeyCombination key, bool autoRepeat)
{
    if (AppState::modalDialogOpen())
        return false;
    // The rows of decide() acted when the key came in; Esc and Ctrl+F4, passed on, come back
    // here and are nobody's then.
    const bool firstPress = !autoRepeat;
    if (isMenuKey(key)) {
        // Held down, a menu's key runs its item once.
        if (firstPress)
            Q_EMIT menuKeyPressed(key);
        return true;
    }
    const Decision decision =
        decidePageKey(key.key(), key.keyboardModifiers(), firstPress, findTextPending(key.key()));
    if (decision.action == Action::None)
        return false;
    Q_EMIT actionRequested(decision.action);
    return true;
}

bool KeyboardShortcuts::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::ShortcutOverride) || AppState::modalDialogOpen())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const bool firstPress = !key->isAutoRepeat();
    Decision decision = decide(key->key(), key->modifiers(), firstPress,
                               m_hasActiveDocument && m_hasActiveDocument());
    if (decision.action == Action::None) {
        if (focusInPage()) {
            // The page has the key first. No window shortcut may take a menu's key (or Alt and
            // a menu's letter) before the page sees it: what the page leaves comes back to the
            // frame through keyLeftByPage, and the page keys come back the same way.
            if (type == QEvent::ShortcutOverride && isMenuKey(key->keyCombination())) {
                event->accept();
                return true;
            }
            // Alt and a menu's letter reach the page as a key, never as its text: the engine
            // would type the letter into a field, where it is no one's, and keep the key.
            const Qt::KeyboardModifiers held = key->modifiers() & ~Qt::ShiftModifier;
            if (type == QEvent::KeyPress && held == Qt::AltModifier && !key->text().isEmpty() &&
                isMenuKey(key->keyCombination()) && watched->inherits("QWidgetWindow")) {
                QKeyEvent bare(QEvent::KeyPress, key->key(), key->modifiers(),
                               key->nativeScanCode(), key->nativeVirtualKey(),
                               key->nativeModifiers(), QString(), key->isAutoRepeat(),
                               key->count());
                QCoreApplication::sendEvent(watched, &bare);
                return true;
            }
            return false;
        }
        // Elsewhere a menu's key is the window's shortcut, once the focused widget has let it
        // go (a text field keeps Ctrl+A, C, V): the page keys act only on keys no menu claims.
        if (isMenuKey(key->keyCombination()))
            return false;
        decision =
            decidePageKey(key->key(), key->modifiers(), firstPress, findTextPending(key->key()));
        if (decision.action == Action::None)
            return false;
    }
    if (type == QEvent::ShortcutOverride) {
        // The key is ours: no window shortcut takes it before its key press comes.
        if (decision.swallowed)
            event->accept();
        return false;
    }
    // A key press reaches a widget window first, then the widgets in it (and a page's view
    // hands it on to a window of its own): it is acted on once, where it enters.
    if (!watched->inherits("QWidgetWindow"))
        return false;
    Q_EMIT actionRequested(decision.action);
    return decision.swallowed;
}
