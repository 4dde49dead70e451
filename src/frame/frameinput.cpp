/*
 * Routes the frame's keyboard shortcuts, page keys and mouse gestures to what they do. The
 * constructor creates the keyboard-shortcut object and gives it callbacks that look at the active
 * document's find bar and at the frame's and menu bar's actions. Its requests arrive through
 * queued connections. installShortcuts, watchPageKeys for each document and attachGestures hook
 * input in, and remove takes the shortcuts and any attached gestures off again. An action focuses
 * the address field, cycles tabs, closes the active document, or triggers a command by its key.
 */
#include "frameinput.h"

#include "core/appstate.h"
#include "document/documentwindow.h"
#include "document/findbar.h"
#include "frame/address/addressbar.h"
#include "frame/chrome/framechrome.h"
#include "frame/chrome/keyedmenu.h"
#include "frame/commands/commandbindings.h"
#include "frame/commands/commandregistry.h"
#include "frame/commands/keyboardshortcuts.h"
#include "frame/documents/documentarea.h"
#include "frameparts.h"
#include "widgets/mousegesturerecognizer.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>

#include <algorithm>

namespace {

// Shortcuts and gestures wait while a small modal dialog is open.
bool noModalDialogOpen()
{
    return !AppState::modalDialogOpen();
}

} // namespace

FrameInput::FrameInput(const FrameParts &parts, QObject *parent) : QObject(parent), m_parts(parts)
{
    // The keyboard shortcuts act wherever the focus is; they run once the key has been handled.
    m_shortcuts = new KeyboardShortcuts(this);
    m_shortcuts->setHasActiveDocument([this] { return activeDocument() != nullptr; });
    m_shortcuts->setFindTextPending([this] {
        const DocumentWindow *document = activeDocument();
        return document && document->findBar() && document->findBar()->isVisible() &&
               !document->findBar()->text().isEmpty();
    });
    // A key counts as a menu key when a frame action has it as its shortcut or it is the mnemonic
    // of a visible top-level menu; onMenuKey searches the same two sources in the same order.
    m_shortcuts->setIsMenuKey([this](QKeyCombination key) {
        const QKeySequence keys(key);
        const QList<QAction *> menuActions = m_parts.frame->actions();
        if (std::any_of(menuActions.begin(), menuActions.end(),
                        [&](const QAction *action) { return action->shortcut() == keys; }))
            return true;
        const QList<QAction *> menus = m_parts.chrome->menuBar()->actions();
        return std::any_of(menus.begin(), menus.end(), [&](const QAction *menu) {
            return menu->isVisible() && QKeySequence::mnemonic(menu->text()) == keys;
        });
    });
    connect(m_shortcuts, &KeyboardShortcuts::actionRequested, this, &FrameInput::onShortcut,
            Qt::QueuedConnection);
    connect(m_shortcuts, &KeyboardShortcuts::menuKeyPressed, this, &FrameInput::onMenuKey,
            Qt::QueuedConnection);
}

DocumentWindow *FrameInput::activeDocument() const
{
    return qobject_cast<DocumentWindow *>(m_parts.documents->activeDocument());
}

void FrameInput::installShortcuts()
{
    m_shortcuts->install();
}

void FrameInput::watchPageKeys(DocumentWindow *document)
{
    // Decided while the key's event is delivered (a key the frame takes goes no further); the
    // command runs after it has returned.
    connect(
        document, &DocumentWindow::keyLeftByPage, this,
        [this](QKeyCombination key, bool autoRepeat, bool &taken) {
            // taken is written back through the reference, which works only because the connection
            // is direct: the page learns the frame's decision before the key goes any further.
            taken = m_shortcuts->keyLeftByPage(key, autoRepeat);
        },
        Qt::DirectConnection);
    // Tab out of the page's last field goes to the address field, as Alt+D does.
    connect(document, &DocumentWindow::focusLeavingPage, this,
            [this] { onShortcut(ShortcutRules::Action::FocusAddressBar); });
}

void FrameInput::attachGestures()
{
    m_gestures = new MouseGestureRecognizer(this);
    connect(m_gestures, &MouseGestureRecognizer::gestureRecognized, this,
            &FrameInput::onMouseGesture, Qt::DirectConnection);
    m_gestures->attach();
}

void FrameInput::remove()
{
    m_shortcuts->remove();
    // m_gestures exists only once attachGestures has run, so a remove before that leaves gestures
    // alone.
    if (m_gestures)
        m_gestures->detach();
}

void FrameInput::onMenuKey(QKeyCombination key)
{
    const QKeySequence keys(key);
    // A frame action wins over a menu mnemonic. A disabled action with the key is passed over, and
    // the same key may then open the menu whose mnemonic matches.
    for (QAction *action : m_parts.frame->actions()) {
        if (action->shortcut() == keys && action->isEnabled()) {
            action->trigger();
            return;
        }
    }
    KeyedMenuBar *menuBar = m_parts.chrome->menuBar();
    for (QAction *menu : menuBar->actions()) {
        if (menu->isVisible() && QKeySequence::mnemonic(menu->text()) == keys) {
            menuBar->setActiveAction(menu);
            return;
        }
    }
}

void FrameInput::onShortcut(ShortcutRules::Action action)
{
    using ShortcutRules::Action;
    switch (action) {
    case Action::FocusAddressBar:
        // Selected also when the field has the focus already (after Enter on a known address).
        m_parts.addressBar->comboBox()->setFocus(Qt::ShortcutFocusReason);
        m_parts.addressBar->comboBox()->lineEdit()->selectAll();
        break;
    case Action::NextTab:
    case Action::PreviousTab:
        m_parts.documents->cycleTabs(action == Action::PreviousTab);
        break;
    case Action::CloseDocument:
        if (DocumentWindow *document = activeDocument())
            m_parts.documents->closeDocument(document);
        break;
    default:
        // Every other action goes to the command registry by its key; an action with no key (null)
        // does nothing.
        if (const char *key = ShortcutRules::commandKey(action))
            m_parts.commands->trigger(QLatin1String(key));
        break;
    }
}

void FrameInput::onMouseGesture(qint32 gestureType, int, int, int, int, bool &acceptGesture)
{
    // The gesture is accepted even when no command runs, because its binding is 0 or a modal
    // dialog is open; the flag is read by the recognizer through the direct connection.
    const qint32 action = CommandBindings::gestureAction(gestureType, AppState::settings);
    if (noModalDialogOpen() && action != 0)
        m_parts.commands->trigger(CommandBindings::gestureCommand(action));
    acceptGesture = true;
}
