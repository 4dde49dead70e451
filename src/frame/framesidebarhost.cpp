/*
 * Builds the SidebarHost: a set of callbacks through which the sidebar opens and navigates
 * documents, lists open addresses, clears the typed-address and search histories, writes status
 * text and opens the options. It also sets where and on what background the frame's notices
 * appear, and routes their requests to the frame's commands and documents. Each callback holds a
 * QPointer to this object. Once the object is gone, a call does nothing or returns an empty or
 * false result, and isClosing reports true.
 */
#include "framesidebarhost.h"

#include "document/abstractdocument.h"
#include "frame/address/addressbar.h"
#include "frame/address/quicksearchdialog.h"
#include "frame/chrome/framechrome.h"
#include "frame/chrome/framestatusbar.h"
#include "frame/commands/commandregistry.h"
#include "frame/commands/panelcommands.h"
#include "frame/documents/documentarea.h"
#include "frameservices.h"
#include "sidebar/sidebarhost.h"
#include "widgets/notificationwindow.h"

#include <QMainWindow>
#include <QPointer>

// Parented to the frame, so it is deleted with it, and the guards in the callbacks turn null then.
FrameSidebarHost::FrameSidebarHost(const FrameParts &parts) : QObject(parts.frame), m_parts(parts)
{
}

SidebarHost FrameSidebarHost::host()
{
    SidebarHost host;
    // A QPointer becomes null when the object it points to is deleted, and so tells a late call
    // that the frame is gone.
    const QPointer<FrameSidebarHost> guard(this);
    host.openDocument = [guard](const QString &address) {
        if (guard)
            guard->m_parts.documents->openDocument(address);
    };
    host.navigateActive = [guard](const QString &address) {
        // Reports false when the host is gone, or when navigateActive reports false.
        return guard && guard->m_parts.documents->navigateActive(address);
    };
    host.openAddresses = [guard] {
        QStringList addresses;
        if (guard) {
            // One address per document, in the order documents() gives them.
            for (const AbstractDocument *document : guard->m_parts.documents->documents())
                addresses << document->addressToKeep();
        }
        return addresses;
    };
    // The list goes; what the field shows stays.
    host.clearTypedAddresses = [guard] {
        if (!guard)
            return;
        const QString text = guard->m_parts.addressBar->addressText();
        guard->m_parts.addressBar->setTypedAddresses({});
        guard->m_parts.addressBar->setAddressText(text);
    };
    host.clearSearchList = [guard] {
        if (guard)
            guard->m_parts.services->quickSearch()->clearHistory();
    };
    host.setStatusText = [guard](const QString &text) {
        if (guard)
            guard->m_parts.statusBar->setStatusText(text);
    };
    // A vanished host counts as closing, so the sidebar starts nothing more.
    host.isClosing = [guard] { return !guard || guard->m_parts.services->isClosing(); };

    // The notices of the frame: at its lower right, above the status bar, on the skin.
    NotificationWindow *notices = NotificationWindow::of(m_parts.frame);
    notices->setPlacementArea([guard] {
        if (!guard)
            return QRect();
        // The frame's outer rectangle, with the bottom raised by the status bar's height while
        // that bar shows. For example, a bottom of 800 with a 22-pixel bar gives 778.
        QRect area = guard->m_parts.frame->frameGeometry();
        const QWidget *status = guard->m_parts.statusBar->canvas();
        if (status && status->isVisible())
            area.setBottom(area.bottom() - status->height());
        return area;
    });
    notices->setBackground(
        [guard] { return guard ? guard->m_parts.chrome->skinPicture() : QPixmap(); });
    // With this object as the context, Qt drops these connections when it is deleted, so these
    // lambdas may capture this without a guard.
    connect(notices, &NotificationWindow::rssSectionRequested, this,
            [this] { m_parts.commands->trigger(QStringLiteral("mnuViewRSS")); });
    connect(notices, &NotificationWindow::addressRequested, this,
            [this](const QString &address) { m_parts.documents->openDocument(address); });
    host.showTip = [guard](const QString &title, const QString &text, const QString &target) {
        if (guard)
            NotificationWindow::of(guard->m_parts.frame)->post({title, text, target});
    };
    host.showOptions = [guard](OptionsPageId page) {
        if (guard)
            guard->m_parts.commands->run(QLatin1String(PanelCommands::kOptionsPageKey), qint32(page));
    };
    return host;
}
