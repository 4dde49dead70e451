#pragma once

#include <QHash>
#include <QMessageBox>
#include <QPointer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>
#include <QWidget>

#include <atomic>
#include <functional>
#include <optional>

class CertificateQuestions;
class QCheckBox;
class PageWatchdog;
class PermissionQuestions;
class LoginQuestions;
class QWebEngineProfile;

// The content switches a document applies to its page (WebBrowser's download-control flags).
namespace DownloadControl {
enum Flag : int {
    Images = 0x10,
    Videos = 0x20,
    BackgroundSounds = 0x40,
    NoScripts = 0x80,
    NoJava = 0x100,
    NoRunActiveX = 0x200,
    NoDownloadActiveX = 0x400,
    // Our own bit: plug-in content (the Flash switch).
    NoPlugins = 0x10000000,
};
}

// Before the engine starts (it starts with the first profile): our switches for its processes
// joined to what the user gave in QTWEBENGINE_CHROMIUM_FLAGS (EngineSwitches::withOurs). Each
// page's process keeps no copy of the script engine's built-in code near its compiled scripts
// (1.4 MiB a page): calls into it take a longer jump instead.
void prepareEngineSwitches();

// The one profile every page shares, persistent in the data folder. Made on first use, which
// starts the engine.
QWebEngineProfile *sharedBrowserProfile();

// The beginning of the console messages our link script sends; a page cannot guess it.
QString scriptLinkPrefix();
// The console message that reports a window.open the engine refused (see newWindowRefused).
QString refusedWindowPrefix();

// Tells that a page's document request (a main frame's) is let through and leaves now, on the
// interface thread: the start gives its first page the event loop until then.
class PageRequestNotifier : public QObject
{
    Q_OBJECT
public:
    static PageRequestNotifier &instance();

signals:
    void documentRequested(const QUrl &url);
};

// The requests of one page: media (audio and video) is blocked while the video switch is off,
// and the page is noted as the one that asked for each document, so that a download is known
// by its page (DownloadOrigins). The engine asks on the interface thread.
class PageRequestInterceptor : public QWebEngineUrlRequestInterceptor
{
public:
    explicit PageRequestInterceptor(QWebEnginePage *page)
        : QWebEngineUrlRequestInterceptor(page), m_page(page)
    {
    }
    void setBlockMedia(bool block) { m_blockMedia = block; }
    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

    // Whether the page's last document request (a main frame's) sent a form's data (a POST),
    // if it was for url; nothing when it was for another address (a page shown again without
    // a request, kept in memory).
    std::optional<bool> documentPosted(const QUrl &url) const;

    // Whether the engine may open the address: anything but a local file, or a local file that
    // is a regular file or a folder (or a link to one), or nothing at all (the engine then says
    // it is not there). A named pipe, a device or a socket would hold the engine's open, and
    // with it the program's end, until something writes to it.
    static bool mayOpen(const QUrl &url);

private:
    QWebEnginePage *m_page; // the interceptor's parent
    std::atomic<bool> m_blockMedia{false};
    // Written and read on the interface thread, where the engine asks.
    QUrl m_documentUrl;
    bool m_documentPosted = false;
};

// The engine page of a browser: it reports navigations and script links to its owner and answers
// what the page asks of the browser over it: the page's message boxes, a login a server or
// proxy asks for, a certificate that is not valid, the permissions a user may give
// (PermissionQuestions); the rest is refused (PageRefusals). Without an owner (the first page
// of a start, before its document takes it over) every navigation goes ahead and the questions
// wait for the owner.
class BrowserPage : public QWebEnginePage
{
    Q_OBJECT
public:
    // Asked before each navigation; setting cancel stops it. Clicks on "javascript:" links are
    // reported as main-frame navigations whose cancel is ignored.
    using NavigationCheck = std::function<void(const QString &url, bool mainFrame, bool &cancel)>;

    // The page watches its own requests (PageRequestInterceptor), which go with it when a
    // browser takes it over.
    BrowserPage(QWebEngineProfile *profile, QObject *parent);

    // The widget the page's message boxes and questions show over, and the check of its
    // navigations. What waited for an owner is asked now.
    void setOwner(QWidget *owner, NavigationCheck navigationRequested);

    // Applies download-control flags to the page and to its requests.
    void applyDownloadControl(int flags);

    // Whether a certificate error of the page's waits for the user's answer: nothing of the
    // page is secure meanwhile.
    bool certificateInDoubt() const;

    // Errors of the page's scripts are not written to the console log.
    void setScriptErrorsSuppressed(bool suppressed) { m_scriptErrorsSuppressed = suppressed; }
    // Without error pages a load that fails leaves the page as it was.
    void setErrorPagesSuppressed(bool suppressed);
    // Runs move, which takes the page through its history (Back, Forward, a place of its
    // list); such a move shows the engine's error page even while error pages are suppressed.
    void moveThroughHistory(const std::function<void()> &move);

    // The user takes the page somewhere (an address, Back, Forward): told before it goes.
    void noteUserNavigation();
    // What tells when the page stops answering the user, and offers to end it.
    PageWatchdog *watchdog() const { return m_watchdog; }

    // Loads the page again (action: Reload or ReloadAndBypassCache) and returns true. The
    // answer to a form loads again only once the user agrees to send the form again, which
    // repeats whatever it did (an order, a payment): the question shows, one at a time, and
    // false is returned.
    bool reloadPage(WebAction action);

signals:
    void userNavigated();
    // A script of the page asked for a new window without the user's click or key, and the
    // engine refused it while it was made (the page's call returned no window).
    void newWindowRefused();
    // The page is about to ask the user something (a login, a certificate, a permission): its
    // owner comes to the front first, so the user sees which page asks.
    void questionComing();
    // A load of the page was refused (its certificate): why, for the user.
    void loadRefused(const QString &why);
    // certificateInDoubt changed.
    void certificateDoubtChanged();
    // The answer to the page's last document request (an address, a link, a form) is a
    // download: that load left the page as it was.
    void documentBecameDownload();
    // The user chose to stay when the page asked whether it may be left.
    void leaveRefused();

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                  int line, const QString &source) override;
    // A page's message boxes carry the application's title. Like every question of a page's,
    // they bring its owner to the front first (questionComing).
    void javaScriptAlert(const QUrl &, const QString &message) override;
    bool javaScriptConfirm(const QUrl &, const QString &message) override;
    bool javaScriptPrompt(const QUrl &, const QString &message, const QString &defaultValue,
                          QString *result) override;
    // A page's upload field: the file dialog starts where the program's dialogs start (the
    // folder last chosen in, else the download folder), offers the types the field accepts
    // first and every file next, and the folder chosen in is remembered.
    QStringList chooseFiles(FileSelectionMode mode, const QStringList &oldFiles,
                            const QStringList &acceptedMimeTypes) override;

private:
    bool hasOwner() const { return m_owner && m_navigationRequested; }
    // The owner, once told a question comes; null while there is none.
    QWidget *askOver();
    // A load of url ended with a page shown: whether its place is the answer to a form.
    void noteFormAnswer(const QUrl &url);
    // Whether the place of the page's history shown is one of those.
    bool showsAnswerToForm() const;
    void applyErrorPages();
    // The box of one of the page's messages (alert, confirm), with the check box that refuses
    // its further messages when the page has shown one since it loaded.
    QMessageBox::StandardButton showPageMessage(QMessageBox::Icon icon, const QString &text,
                                                QMessageBox::StandardButtons buttons);
    // That check box, or nullptr for the page's first message; refuse follows its mark.
    QCheckBox *refuseMoreMessagesBox(bool &refuse);

    QPointer<QWidget> m_owner;
    NavigationCheck m_navigationRequested;
    bool m_scriptErrorsSuppressed = false;
    bool m_errorPagesSuppressed = false;
    // A move through the history is under way (until its load ends).
    bool m_historyMove = false;
    PageRequestInterceptor *m_requests = nullptr;
    LoginQuestions *m_logins = nullptr;
    CertificateQuestions *m_certificates = nullptr;
    PermissionQuestions *m_permissions = nullptr;
    PageWatchdog *m_watchdog = nullptr;
    // A login was cancelled before the page had an owner: the load is repeated when it has one.
    bool m_reloadWhenOwned = false;
    // The places of the page's history (their index) that are answers to a form's data sent to
    // its site (a POST), with their address: loading such a place again sends the data again.
    QHash<int, QUrl> m_formAnswers;
    QPointer<QWidget> m_sendFormAgainQuestion;
    // The page's messages since it last began to load, and whether the user refused the rest.
    int m_messagesShown = 0;
    bool m_messagesRefused = false;
};
