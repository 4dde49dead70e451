#include "pageprintrequests.h"

#include "pageprinter.h"

#include <QPointer>

PagePrintRequests::PagePrintRequests(std::function<PagePrinter *()> printer,
                                     std::function<bool()> askedByUser, QObject *parent)
    : QObject(parent), m_printer(std::move(printer)), m_askedByUser(std::move(askedByUser))
{
}

void PagePrintRequests::onPrintRequested()
{
    // One print at a time: a page that asks again and again stacks no dialogs and no messages.
    if (m_pending || PagePrinter::isBusy())
        return;
    if (!m_quietUntil.hasExpired() && !(m_askedByUser && m_askedByUser()))
        return;
    m_pending = true;
    QMetaObject::invokeMethod(this, &PagePrintRequests::print, Qt::QueuedConnection);
}

void PagePrintRequests::print()
{
    Q_EMIT frontRequested();
    PagePrinter *printer = m_printer();
    QPointer<PagePrintRequests> self(this);
    printer->print();
    if (!self)
        return;
    // Cancelled, refused (another print began meanwhile) or over at once: nothing runs, and the
    // page is quiet for a while.
    if (!printer->isRunning()) {
        m_quietMs = m_quietMs == 0 ? 2000 : qMin(2 * m_quietMs, 32000);
        m_quietUntil.setRemainingTime(m_quietMs);
        onPrintFinished();
    } else {
        m_quietMs = 0;
    }
}

void PagePrintRequests::onPrintFinished()
{
    if (!m_pending)
        return;
    m_pending = false;
    if (m_closeAfterPrint) {
        m_closeAfterPrint = false;
        Q_EMIT closeRequested();
    }
}

void PagePrintRequests::onCloseRequested()
{
    // "print(); close();" (a receipt's window): the engine does not wait for the print, so the
    // window closes once the print is over; until then the page it prints stays.
    if (m_pending) {
        m_closeAfterPrint = true;
        return;
    }
    Q_EMIT closeRequested();
}
