#pragma once

#include "shortcutrules.h"

#include <QObject>

#include <functional>

// The frame's keyboard shortcuts: an application event filter that sees every key before the
// focused widget does (a page's view included) and runs the frame's commands for the keys of
// ShortcutRules::decide. Every other key reaches the focused widget unchanged. With the focus in
// a document's page, the page has it first: its scripts and the engine's own editing keys may
// use it, and only a key the page leaves comes back (keyLeftByPage) for the page keys (back,
// forward, refresh, find again, zoom) and the menus' keys. Elsewhere (the address bar, the side
// bar and its small browser) the menus' keys are window shortcuts and the page keys act from the
// window, as the widget's own keys (Ctrl+A, C, V in a text field) allow.
class KeyboardShortcuts : public QObject
{
    Q_OBJECT
public:
    explicit KeyboardShortcuts(QObject *parent = nullptr);
    ~KeyboardShortcuts() override;

    // Starts and ends watching the application's keys.
    void install();
    void remove();

    // Whether the frame has an active document (Ctrl+F4 acts only then).
    void setHasActiveDocument(std::function<bool()> check)
    {
        m_hasActiveDocument = std::move(check);
    }
    // Whether the active page's find bar holds text (F3 and Shift+F3 act only then).
    void setFindTextPending(std::function<bool()> check)
    {
        m_findTextPending = std::move(check);
    }
    // Whether a menu item runs on the key (its shortcut, or Alt and its menu's letter). With
    // the focus in a page such a key goes to the page first, and to the menu if the page leaves it.
    void setIsMenuKey(std::function<bool(QKeyCombination)> check)
    {
        m_isMenuKey = std::move(check);
    }

    // A key press the focused page left (neither its scripts nor the engine used it): the page
    // keys and the menus' keys run from it. Returns whether the frame takes the key.
    bool keyLeftByPage(QKeyCombination key, bool autoRepeat);

signals:
    // Requests for the frame; tab cycling and closing run after the key's event has returned.
    void actionRequested(ShortcutRules::Action action);
    // A menu's key the page left: its item runs, or its menu opens.
    void menuKeyPressed(QKeyCombination key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isMenuKey(QKeyCombination key) const;
    // F3 with text in the active page's find bar.
    bool findTextPending(int key) const;

    std::function<bool()> m_hasActiveDocument;
    std::function<bool()> m_findTextPending;
    std::function<bool(QKeyCombination)> m_isMenuKey;
    bool m_installed = false;
};
