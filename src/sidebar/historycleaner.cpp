/*
 * Clears the kinds of browsing data picked in a bit mask, one after another, while a small window
 * shows which one is running. Each step sets the status text and lets events run before its work;
 * a step that fails deletes the window and reports false to done. Temporary files come last and
 * are cleared in the background, so done then runs when that clearing finishes, after
 * deleteHistory has returned.
 */
#include "historycleaner.h"

#include "core/appstate.h"
#include "core/storedcolor.h"
#include "core/strings.h"
#include "platform/browsingdata.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStyle>

#include <functional>

// Only a title bar, with no close button, and a fixed size: the window goes away when the cleaning
// ends.
CleanProgressWindow::CleanProgressWindow(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmCleanProgress"));
    setWindowTitle(loadResString(100));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(twipsToPixels(4890), twipsToPixels(750));

    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    auto *picture = new QLabel(frame);
    const int side = style()->pixelMetric(QStyle::PM_SmallIconSize);
    picture->setPixmap(style()->standardIcon(QStyle::SP_TrashIcon).pixmap(side, side));
    m_status = new QLabel(frame);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    m_status->setFont(font);

    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(6, 2, 6, 2);
    row->addWidget(picture);
    row->addWidget(m_status, 1);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->addWidget(frame);
}

void CleanProgressWindow::setStatus(const QString &text)
{
    m_status->setText(text);
}

namespace HistoryCleaner {

void deleteHistory(const SidebarHost &host, Kinds kinds, QWidget *owner, HistoryStore *store,
                   const std::function<void(bool ok)> &done)
{
    // Nothing picked: done gets true at once and no window is made.
    if (!(kinds & AllKinds)) {
        done(true);
        return;
    }
    const SidebarHost frame = host; // the caller's copy may go while events are handled

    struct Step
    {
        Kind kind;
        int status;
        std::function<bool()> act;
    };
    // Steps run in this order, each with the resource id of its status text. Clearing addresses or
    // searches counts as done even when the host has no handler for it.
    const Step steps[] = {
        {AddressList, 8507, [&] {
             if (frame.clearTypedAddresses)
                 frame.clearTypedAddresses();
             return true;
         }},
        {SearchList, 8508, [&] {
             if (frame.clearSearchList)
                 frame.clearSearchList();
             return true;
         }},
        {Cookies, 8509, [] { return BrowsingData::clearCookies(); }},
        {InternetHistory, 8510, [&] { return BrowsingData::clearHistory(store); }},
    };

    // Once the display has gone (the close that follows its loss), nothing can be shown and
    // handling events would meet the broken connection: the steps run one after the other.
    const bool live = !AppState::displayGone;
    // QPointer turns null if the window is deleted while events run, so it is neither updated nor
    // deleted twice.
    QPointer<CleanProgressWindow> window = live ? new CleanProgressWindow(owner) : nullptr;
    if (window) {
        if (owner)
            window->move(owner->window()->frameGeometry().center() - window->rect().center());
        window->show();
        window->setCursor(Qt::WaitCursor);
    }
    const auto handleEvents = [live] {
        if (live)
            QCoreApplication::processEvents();
    };
    // Captures by value, since it may run from the finished signal after this function has
    // returned; deleting a null window does nothing.
    const auto end = [window, done](bool ok) {
        delete window.data();
        done(ok);
    };

    for (const Step &step : steps) {
        if (!(kinds & step.kind))
            continue;
        if (window)
            window->setStatus(loadResString(step.status));
        handleEvents();
        if (!step.act()) {
            end(false);
            return;
        }
    }
    if (!(kinds & TemporaryFiles)) {
        handleEvents();
        end(true);
        return;
    }
    // The engine empties its cache in the background; the window stays until it has.
    if (window)
        window->setStatus(loadResString(8511));
    QObject::connect(CacheClearing::start(), &CacheClearing::finished, end);
}

} // namespace HistoryCleaner
