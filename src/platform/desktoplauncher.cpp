#include "desktoplauncher.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineUrlScheme>

bool DesktopLauncher::isForDesktop(const QUrl &url, const QWebEngineProfile *profile)
{
    // The schemes the engine loads, shows or refuses itself. Any other it hands on; a scheme it
    // knows that is missing here would only be handed to the desktop by the engine as before.
    static const QStringList engineSchemes =
        QStringLiteral("http https file ftp data blob about javascript filesystem ws wss "
                       "view-source chrome chrome-error chrome-extension chrome-untrusted "
                       "devtools qrc")
            .split(u' ');
    const QString scheme = url.scheme().toLower();
    if (scheme.isEmpty() || engineSchemes.contains(scheme))
        return false;
    const QByteArray name = scheme.toLatin1();
    if (profile && profile->urlSchemeHandler(name))
        return false;
    return QWebEngineUrlScheme::schemeByName(name).name().isEmpty();
}

void DesktopLauncher::open(const QUrl &url)
{
    const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (query.isEmpty()) {
        handOn(url);
        return;
    }
    auto *process = new QProcess(this);
    process->setProgram(query);
    process->setArguments({QStringLiteral("query"), QStringLiteral("default"),
                           QLatin1String("x-scheme-handler/") + url.scheme().toLower()});
    process->setStandardErrorFile(QProcess::nullDevice());
    // The desktop's answer names the program's entry; none at all means no program takes it.
    // A query that fails or does not answer in time tells nothing: the address is handed on.
    connect(process, &QProcess::finished, this,
            [this, process, url](int exitCode, QProcess::ExitStatus status) {
                process->deleteLater();
                const bool told = status == QProcess::NormalExit && exitCode == 0;
                if (told && process->readAllStandardOutput().trimmed().isEmpty())
                    Q_EMIT finished(url, false);
                else
                    handOn(url);
            });
    connect(process, &QProcess::errorOccurred, this,
            [this, process, url](QProcess::ProcessError error) {
                if (error != QProcess::FailedToStart)
                    return;
                process->deleteLater();
                handOn(url);
            });
    QTimer::singleShot(kQueryTimeoutMs, process, [process] { process->kill(); });
    process->start();
}

void DesktopLauncher::handOn(const QUrl &url)
{
    Q_EMIT finished(url, QDesktopServices::openUrl(url));
}
