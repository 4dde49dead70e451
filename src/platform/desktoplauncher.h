#pragma once

#include <QObject>
#include <QUrl>

class QWebEngineProfile;

// Addresses the engine does not load itself ("mailto:", "tel:", a program's own scheme) go to
// the desktop's program for their scheme. The desktop is asked first which program that is
// (xdg-mime, where it is installed): an address no program takes is not handed on, so nothing
// starts in its place (a launcher would try a web browser instead, maybe this one). Whether the
// address was handed on is told by finished.
class DesktopLauncher : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Whether the engine leaves the address to the desktop: its scheme is none of the schemes
    // the engine loads itself, nor one a handler of the profile or a registered scheme serves.
    static bool isForDesktop(const QUrl &url, const QWebEngineProfile *profile);

    // Hands the address to the desktop's program for its scheme; finished follows, at once
    // where the desktop cannot be asked, else once it has answered (at most kQueryTimeoutMs).
    void open(const QUrl &url);
    static constexpr int kQueryTimeoutMs = 5000;

signals:
    // opened: a program was started for the address, as far as the desktop tells.
    void finished(const QUrl &url, bool opened);

private:
    void handOn(const QUrl &url);
};
