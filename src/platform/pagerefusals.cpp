#include "pagerefusals.h"

#include <QWebEngineClientCertificateSelection>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QtGlobal>

#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
#include <QWebEngineQuotaRequest>
#endif
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
#include <QWebEngineDesktopMediaRequest>
#include <QWebEngineWebAuthUxRequest>
#endif

void PageRefusals::refuseAll(QWebEnginePage *page)
{
    // The connection goes on without a certificate of the user's; the server decides.
    QObject::connect(page, &QWebEnginePage::selectClientCertificate, page,
                     [](QWebEngineClientCertificateSelection selection) { selection.selectNone(); });
    QObject::connect(page, &QWebEnginePage::fileSystemAccessRequested, page,
                     [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
    QObject::connect(page, &QWebEnginePage::registerProtocolHandlerRequested, page,
                     [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    QObject::connect(page, &QWebEnginePage::quotaRequested, page,
                     [](QWebEngineQuotaRequest request) { request.reject(); });
#endif
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
    // Comes only after a screen-capture permission, which is denied; refused all the same.
    QObject::connect(page, &QWebEnginePage::desktopMediaRequested, page,
                     [](const QWebEngineDesktopMediaRequest &request) { request.cancel(); });
    // Once the engine has set the request up, after its signal.
    QObject::connect(page, &QWebEnginePage::webAuthUxRequested, page,
                     [](QWebEngineWebAuthUxRequest *request) {
                         QMetaObject::invokeMethod(request, &QWebEngineWebAuthUxRequest::cancel,
                                                   Qt::QueuedConnection);
                     });
#endif
}

void PageRefusals::keepNoPermissions(QWebEngineProfile *profile)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    profile->setPersistentPermissionsPolicy(
        QWebEngineProfile::PersistentPermissionsPolicy::AskEveryTime);
#else
    Q_UNUSED(profile); // the engine keeps its answers in memory only
#endif
}
