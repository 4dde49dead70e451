#include "webbrowser.h"

#include "browserpage.h"
#include "desktoplauncher.h"
#include "certificatequestions.h"
#include "pageprinter.h"
#include "pagewatchdog.h"
#include "pageprintrequests.h"
#include "pdfsource.h"
#include "preparedpage.h"
#include "typedaddress.h"
#include "core/downloadfilename.h"
#include "core/filedialogfolder.h"
#include "core/strings.h"
#include "newwindowrequest.h"
#include "widgets/plainmessagebox.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>
#include <QWebEngineFindTextResult>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

constexpr double kZoomFactors[] = {0.75, 0.9, 1.0, 1.2, 1.5};
// "%1 could not be opened."
constexpr int kLoadFailedText = 14906;
// "%1: the site answered with error %2."
constexpr int kErrorAnswerText = 14943;
// What shows in place of a page whose process ended.
constexpr int kPageEndedText = 14940;
// "No program on this computer opens %1."
constexpr int kNoProgramText = 14941;
// The page zoom steps of the engine's Ctrl+wheel.
constexpr double kPageZoomSteps[] = {0.25, 1.0 / 3, 0.5, 2.0 / 3, 0.75, 0.8, 0.9, 1.0, 1.1,
                                     1.25, 1.5, 1.75, 2.0, 2.5, 3.0, 4.0, 5.0};

// Whether an address is one of the engine's own pages ("chrome-error://..."), never shown.
bool isEngineInternalAddress(const QString &address)
{
    return address.startsWith(QLatin1String("chrome-error:"), Qt::CaseInsensitive)
        || address.startsWith(QLatin1String("chrome:"), Qt::CaseInsensitive)
        || address.startsWith(QLatin1String("devtools:"), Qt::CaseInsensitive);
}

// The zoom level of the browser command: 0 (smallest) .. 4 (largest), 2 being 100 %.
int zoomLevel(const QWebEnginePage &page)
{
    const double factor = page.zoomFactor();
    int best = 2;
    for (int i = 0; i < 5; ++i) {
        if (qAbs(kZoomFactors[i] - factor) < qAbs(kZoomFactors[best] - factor))
            best = i;
    }
    return best;
}

void setZoomLevel(QWebEnginePage &page, int level)
{
    page.setZoomFactor(kZoomFactors[qBound(0, level, 4)]);
}

// The C library keeps the large blocks a program frees for its own later use; the pictures of
// covered pages, let go, would still count as the program's memory. A while after the last
// page was covered (tabs are often switched in a row), what is free at the top of the heap and
// whole free pages within it go back to the system.
void returnFreedMemorySoon()
{
#ifdef __GLIBC__
    static bool pending = false;
    if (pending)
        return;
    pending = true;
    QTimer::singleShot(1500, qApp, [] {
        pending = false;
        malloc_trim(0);
    });
#endif
}

} // namespace

WebBrowser::WebBrowser(QWidget *parent) : QWidget(parent)
{
    m_view = new QWebEngineView(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    setFocusProxy(m_view);

    m_launcher = new DesktopLauncher(this);
    connect(m_launcher, &DesktopLauncher::finished, this, [this](const QUrl &url, bool opened) {
        if (!opened)
            Q_EMIT statusTextChanged(loadResString(kNoProgramText).arg(url.toDisplayString()));
    });

    m_pagePrints = new PagePrintRequests(
        [this] { return printer(); },
        [this] {
            auto *browserPage = qobject_cast<BrowserPage *>(page());
            return browserPage && browserPage->watchdog()->userInputWithin(1000);
        },
        this);
    connect(m_pagePrints, &PagePrintRequests::frontRequested, this, &WebBrowser::frontRequested);
    connect(m_pagePrints, &PagePrintRequests::closeRequested, this,
            &WebBrowser::windowCloseRequested);

    auto *page = new BrowserPage(sharedProfile(), m_view);
    usePage(page);
}

WebBrowser::~WebBrowser() = default;

QWebEngineProfile *WebBrowser::sharedProfile()
{
    return sharedBrowserProfile();
}

QString WebBrowser::userAgent()
{
    return sharedProfile()->httpUserAgent();
}

void WebBrowser::usePage(BrowserPage *page)
{
    page->setOwner(this, [this, page](const QString &url, bool mainFrame, bool &cancel) {
        // The engine asks before it hands an address to the desktop: it goes there from here,
        // and the status bar says when no program took it.
        const QUrl address(url);
        if (DesktopLauncher::isForDesktop(address, page->profile())) {
            cancel = true;
            m_launcher->open(address);
            return;
        }
        Q_EMIT beforeNavigate(TypedAddress::withoutPassword(url), mainFrame, cancel);
    });
    page->setErrorPagesSuppressed(m_loadErrorsSuppressed);
    // The page may ask for the whole screen (a video's full-screen button); its document and
    // the frame answer (onFullScreenRequested).
    page->settings()->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
    page->setScriptErrorsSuppressed(m_scriptErrorsSuppressed);
    m_view->setPage(page); // the page used before, a child of the view, goes
    page->watchdog()->watchInput(m_view);

    connect(page, &QWebEnginePage::loadStarted, this, &WebBrowser::onLoadStarted);
    connect(page, &QWebEnginePage::loadProgress, this, &WebBrowser::onLoadProgress);
    connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        // Without the engine's error page the page stays as it was; the status text tells why.
        // A load that was stopped or became a download ends stopped, not failed. A site that
        // answered with an error status did answer: its own page for it shows.
        if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus && m_loadErrorsSuppressed) {
            const QString address = info.url().toDisplayString();
            if (!m_refusal.isEmpty())
                Q_EMIT statusTextChanged(m_refusal);
            else if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain)
                Q_EMIT statusTextChanged(
                    loadResString(kErrorAnswerText).arg(address).arg(info.errorCode()));
            else
                Q_EMIT statusTextChanged(loadResString(kLoadFailedText).arg(address));
        }
        if (info.status() == QWebEngineLoadingInfo::LoadStoppedStatus && m_newWindowWaiting)
            m_newWindowStoppedAt = info.url();
    });
    connect(page, &BrowserPage::questionComing, this, &WebBrowser::frontRequested);
    connect(page, &BrowserPage::leaveRefused, this, &WebBrowser::leaveRefused);
    connect(page, &BrowserPage::certificateDoubtChanged, this, &WebBrowser::updateSecure);
    connect(page, &BrowserPage::loadRefused, this, [this](const QString &why) {
        m_refusal = why;
        Q_EMIT statusTextChanged(why);
    });
    connect(page, &QWebEnginePage::loadFinished, this, &WebBrowser::onLoadFinished);
    connect(page, &BrowserPage::documentBecameDownload, this, [this] {
        // The page stays as it was: that load did not fail, whether it has ended yet or not.
        if (m_loading) {
            m_loadBecameDownload = true;
        } else if (m_loadFailed) {
            m_loadFailed = false;
            Q_EMIT loadBecameDownload();
        }
    });
    connect(page, &QWebEnginePage::titleChanged, this, &WebBrowser::titleChanged);
    connect(page, &QWebEnginePage::linkHovered, this, [this](const QString &url) {
        // The engine's own error and internal pages have addresses no user typed or can open.
        m_linkShown = isEngineInternalAddress(url) ? QString() : url;
        Q_EMIT statusTextChanged(m_linkShown);
    });
    connect(page, &QWebEnginePage::urlChanged, this, &WebBrowser::onUrlChanged);
    m_committedUrl = page->history()->currentItem().url();
    connect(page, &QWebEnginePage::windowCloseRequested, m_pagePrints,
            &PagePrintRequests::onCloseRequested);
    // The page's own print button (window.print()) prints as the menu's Print does. From the
    // event loop: the print dialog's loop does not run inside the engine's call.
    connect(page, &QWebEnginePage::printRequested, m_pagePrints,
            &PagePrintRequests::onPrintRequested);
    connect(page, &QWebEnginePage::findTextFinished, this,
            [this](const QWebEngineFindTextResult &result) {
                Q_EMIT findFinished(result.activeMatch(), result.numberOfMatches());
            });
    connect(page, &QWebEnginePage::newWindowRequested, this,
            [this](QWebEngineNewWindowRequest &request) {
                NewWindowRequest wrapped(request);
                bool cancel = false;
                Q_EMIT newWindowRequested(wrapped, cancel);
            });
    connect(page, &BrowserPage::newWindowRefused, this, &WebBrowser::newWindowRefused);
    connect(page, &QWebEnginePage::fullScreenRequested, this, &WebBrowser::onFullScreenRequested);
    connect(page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status) {
                if (status != QWebEnginePage::NormalTerminationStatus)
                    onPageEnded();
            });
}

void WebBrowser::keyPressEvent(QKeyEvent *event)
{
    // The engine sends a copy of the key press here once the page has had it and left it; a
    // key the page's scripts prevented or the engine used (typing, Ctrl+B in an editable area,
    // the arrows, Ctrl+C) never comes. A press that reaches the view while it has no page to
    // give it to comes here at once, the same way.
    bool taken = false;
    Q_EMIT keyLeftByPage(event->keyCombination(), event->isAutoRepeat(), taken);
    event->setAccepted(taken);
}

QWebEnginePage *WebBrowser::page() const
{
    return m_view->page();
}

bool WebBrowser::navigate(const QString &address)
{
    // An existing file (absolute, or relative to the working folder) opens as a file, anything
    // else goes by the usual address rules ("example.org" is a web address).
    // A script address is refused: it would run in the page showing now.
    return navigate(TypedAddress::resolve(address, QDir::currentPath(), {}));
}

bool WebBrowser::navigate(const QUrl &url)
{
    if (url.isEmpty())
        return false;
    noteUserNavigation();
    if (!takePreparedPage(url))
        m_view->setUrl(url);
    return true;
}

bool WebBrowser::takePreparedPage(const QUrl &url)
{
    // Only a browser that never loaded anything takes the page prepared at start.
    if (!PreparedPage::isPrepared() || !page()->url().isEmpty() || m_loading)
        return false;
    std::unique_ptr<PreparedPage> prepared = PreparedPage::take(url);
    if (!prepared)
        return false;
    BrowserPage *page = prepared->page();
    page->setParent(m_view);
    usePage(page);
    if (m_downloadFlags != -1)
        page->applyDownloadControl(m_downloadFlags);

    m_replay = Replay{prepared->loadStarted(), prepared->progress(), prepared->loadFinished(),
                      prepared->loadSucceeded()};
    Q_EMIT pageReplaced();
    // What the page did before it had an owner is told once the navigation's caller has
    // returned, as the engine would have told it; a report of the page's own comes after it.
    QMetaObject::invokeMethod(this, &WebBrowser::replayPreparedLoad, Qt::QueuedConnection);
    return true;
}

void WebBrowser::reload(int level)
{
    const auto action = level >= 3 ? QWebEnginePage::ReloadAndBypassCache : QWebEnginePage::Reload;
    // The answer to a form loads again only once the user agrees to send the form again.
    if (auto *browserPage = qobject_cast<BrowserPage *>(page())) {
        if (!browserPage->reloadPage(action))
            return;
    } else {
        page()->triggerAction(action);
    }
    showPageEnded(false);
}

void WebBrowser::setPageVisible(bool visible)
{
    // The view goes too, not only the page: a view left shown behind the one that covers it
    // (its sub-window is restored from maximised then, and so resized) can keep the engine's
    // compositor ticking at the display's rate although its page is hidden, as after tabs were
    // opened one after another. A hidden view ends that; shown again, it shows its page again.
    // Its keyboard focus is let go first rather than passed on along the window's focus chain
    // (to the address field, say): the document that covers it takes the focus itself.
    QWidget *focus = QApplication::focusWidget();
    if (!visible && focus && (focus == m_view || m_view->isAncestorOf(focus)))
        focus->clearFocus();
    const bool drawn = m_view->isVisible();
    if (!visible)
        letDrawingGoWhenHidden();
    m_pageHidden = !visible;
    m_view->setVisible(visible && !m_pageEnded);
    if (!visible && drawn)
        returnFreedMemorySoon();
    QWebEnginePage *p = page();
    if (p && p->isVisible() != visible)
        p->setVisible(visible);
}

void WebBrowser::letDrawingGoWhenHidden()
{
    // The engine draws a page through a scene of its own inside the view; by default that scene
    // keeps, hidden, its copy of the page's last picture and what it drew from it (some MiB for a
    // page in a maximised window, for every tab ever shown). Let go, it is made anew when the
    // view shows again, from the picture of the page the engine itself keeps: the page is there
    // at once, as it was.
    for (QQuickWidget *drawing : m_view->findChildren<QQuickWidget *>()) {
        if (QQuickWindow *scene = drawing->quickWindow())
            scene->setPersistentSceneGraph(false);
    }
}

void WebBrowser::stop()
{
    if (auto *browserPage = qobject_cast<BrowserPage *>(page()))
        browserPage->watchdog()->userActed();
    leaveFullScreen();
    // Only a load is stopped: the engine's Stop on a page that has loaded would also end the
    // page's own live connections (its event streams and fetches, as a script's window.stop()
    // does), and Esc that a page left to the frame (a field's list dismissed) runs Stop.
    if (m_loading || page()->isLoading())
        page()->triggerAction(QWebEnginePage::Stop);
}

void WebBrowser::leaveFullScreen()
{
    // The engine asks to leave in turn (onFullScreenRequested).
    if (m_fullScreen)
        page()->triggerAction(QWebEnginePage::ExitFullScreen);
}

void WebBrowser::onFullScreenRequested(QWebEngineFullScreenRequest request)
{
    const bool on = request.toggleOn();
    bool refused = false;
    Q_EMIT fullScreenRequested(on, refused);
    if (on && refused) {
        request.reject();
        return;
    }
    request.accept();
    m_fullScreen = on;
}

void WebBrowser::setNewWindowsOpenUnasked(bool open)
{
    // Changed only when it differs: every change is sent to the page's process.
    QWebEngineSettings *settings = page()->settings();
    if (settings->testAttribute(QWebEngineSettings::JavascriptCanOpenWindows) != open)
        settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, open);
}

bool WebBrowser::newWindowsOpenUnasked() const
{
    return page()->settings()->testAttribute(QWebEngineSettings::JavascriptCanOpenWindows);
}

void WebBrowser::onPageEnded()
{
    if (m_fullScreen) {
        m_fullScreen = false;
        bool refused = false;
        Q_EMIT fullScreenRequested(false, refused);
    }
    showPageEnded(true);
}

void WebBrowser::showPageEnded(bool ended)
{
    if (ended == m_pageEnded)
        return;
    m_pageEnded = ended;
    if (ended && !m_endedNotice) {
        m_endedNotice = new QLabel(loadResString(kPageEndedText), this);
        m_endedNotice->setObjectName(QStringLiteral("pageEndedNotice"));
        m_endedNotice->setAlignment(Qt::AlignCenter);
        m_endedNotice->setWordWrap(true);
        m_endedNotice->setAutoFillBackground(true);
        m_endedNotice->setBackgroundRole(QPalette::Base);
        m_endedNotice->setForegroundRole(QPalette::Text);
        layout()->addWidget(m_endedNotice);
    }
    if (m_endedNotice)
        m_endedNotice->setVisible(ended);
    m_view->setVisible(!ended && !m_pageHidden);
}

void WebBrowser::noteUserNavigation()
{
    if (auto *browserPage = qobject_cast<BrowserPage *>(page()))
        browserPage->noteUserNavigation();
}

void WebBrowser::goBack()
{
    noteUserNavigation();
    moveThroughHistory([page = page()] { page->triggerAction(QWebEnginePage::Back); });
}

void WebBrowser::goForward()
{
    noteUserNavigation();
    moveThroughHistory([page = page()] { page->triggerAction(QWebEnginePage::Forward); });
}

void WebBrowser::goToHistoryItem(int index)
{
    noteUserNavigation();
    moveThroughHistory([page = page(), index] {
        QWebEngineHistory *places = page->history();
        if (index >= 0 && index < places->count() && index != places->currentItemIndex())
            places->goToItem(places->itemAt(index));
    });
}

void WebBrowser::moveThroughHistory(const std::function<void()> &move)
{
    if (auto *browserPage = qobject_cast<BrowserPage *>(page()))
        browserPage->moveThroughHistory(move);
    else
        move();
}

QString WebBrowser::locationUrl() const
{
    // An error page stands for the address that failed, and a page that has no address of its
    // own yet (its first answer has not come) for the address it was asked for.
    const QUrl shown = page()->url();
    const QUrl requested = page()->requestedUrl();
    const bool notYet = shown.isEmpty() || shown == QUrl(QStringLiteral("about:blank"));
    const QUrl url = isEngineInternalAddress(shown.toString()) || (notYet && !requested.isEmpty())
                         ? requested
                         : shown;
    // A local file is the file address it is (the help pages among them), as shown and saved.
    // A password given in the address opened the page; it is neither shown nor kept.
    return url.toString(QUrl::RemovePassword);
}

QString WebBrowser::locationName() const
{
    const QString title = page()->title();
    return title.isEmpty() ? locationUrl() : title;
}

bool WebBrowser::setDownloadControl(int flags)
{
    if (flags == downloadControl())
        return false;
    m_downloadFlags = flags;
    static_cast<BrowserPage *>(page())->applyDownloadControl(flags);
    return true;
}

PagePrinter *WebBrowser::printer()
{
    if (!m_printer) {
        m_printer = new PagePrinter(m_view, this);
        connect(m_printer, &PagePrinter::statusChanged, this, &WebBrowser::statusTextChanged);
        connect(m_printer, &PagePrinter::finished, m_pagePrints,
                &PagePrintRequests::onPrintFinished);
    }
    return m_printer;
}

double WebBrowser::nextZoomFactor(double current, int step)
{
    if (step == 0)
        return 1.0;
    constexpr double kSame = 0.001;
    if (step > 0) {
        for (double factor : kPageZoomSteps) {
            if (factor > current + kSame)
                return factor;
        }
        return std::end(kPageZoomSteps)[-1];
    }
    for (auto it = std::rbegin(kPageZoomSteps); it != std::rend(kPageZoomSteps); ++it) {
        if (*it < current - kSame)
            return *it;
    }
    return kPageZoomSteps[0];
}

void WebBrowser::stepPageZoom(int step)
{
    page()->setZoomFactor(nextZoomFactor(page()->zoomFactor(), step));
}

void WebBrowser::execBrowserCommand(int command, const QVariant &in, QVariant *out)
{
    switch (command) {
    case Zoom:
        if (out)
            *out = zoomLevel(*page());
        if (in.isValid() && !in.isNull())
            setZoomLevel(*page(), in.toInt());
        break;
    case SaveAs: {
        // A PDF document the engine shows is saved as the file it is; any other page as a web
        // archive or a complete page, named by its title, in the folder the dialogs start in.
        QPointer<WebBrowser> self(this);
        PdfSource::read(page(), this, [self](const PdfSource::Document &document) {
            if (!self)
                return;
            if (document.shown == PdfSource::Shown::Pdf) {
                PdfSource::saveAs(self, self->page()->url(), self->page()->title(), document.bytes);
                return;
            }
            if (document.shown == PdfSource::Shown::Failed) {
                plainMessageBox(self, QMessageBox::Warning, loadResString(100),
                                loadResString(kLoadFailedText).arg(self->locationUrl()));
                return;
            }
            const QString name = DownloadFileName::clean(self->locationName(), QStringLiteral("page"));
            const QString path = QFileDialog::getSaveFileName(
                self, QString(),
                QDir(FileDialogFolder::startFolder()).filePath(name + QLatin1String(".mhtml")),
                QStringLiteral("Web archive (*.mhtml);;Web page, complete (*.html)"));
            FileDialogFolder::remember(path);
            if (!path.isEmpty() && self)
                self->page()->save(path, path.endsWith(QLatin1String(".html"))
                                             ? QWebEngineDownloadRequest::CompleteHtmlSaveFormat
                                             : QWebEngineDownloadRequest::MimeHtmlSaveFormat);
        });
        break;
    }
    case Print:
        printer()->print();
        break;
    case PrintPreview:
        printer()->printPreview();
        break;
    case PageSetup:
        printer()->pageSetup();
        break;
    case Properties:
        plainMessageBox(this, QMessageBox::Information, loadResString(100),
                        locationName() + QLatin1String("\n\n") + locationUrl());
        break;
    default:
        break;
    }
}

void WebBrowser::execCommand(int command)
{
    switch (command) {
    case SelectAll:
        page()->triggerAction(QWebEnginePage::SelectAll);
        break;
    case ViewSource:
        page()->triggerAction(QWebEnginePage::ViewSource);
        break;
    default:
        break;
    }
}

void WebBrowser::findText(const QString &text, bool backward, bool caseSensitive)
{
    QWebEnginePage::FindFlags flags;
    if (backward)
        flags |= QWebEnginePage::FindBackward;
    if (caseSensitive)
        flags |= QWebEnginePage::FindCaseSensitively;
    page()->findText(text, flags);
}

void WebBrowser::replayPreparedLoad()
{
    if (!m_replay)
        return;
    const Replay replay = *m_replay;
    m_replay.reset();
    bool cancel = false;
    Q_EMIT beforeNavigate(page()->requestedUrl().toString(), true, cancel);
    if (cancel) {
        page()->triggerAction(QWebEnginePage::Stop);
        return;
    }
    if (replay.started)
        onLoadStarted();
    if (m_loading && replay.progress > 0)
        onLoadProgress(replay.progress);
    if (!page()->title().isEmpty())
        Q_EMIT titleChanged(page()->title());
    if (replay.finished)
        onLoadFinished(replay.succeeded);
    else
        updateSecure();
}

void WebBrowser::onLoadStarted()
{
    replayPreparedLoad();
    showPageEnded(false);
    m_loading = true;
    m_loadFailed = false;
    m_loadBecameDownload = false;
    m_refusal.clear();
    // A link of the page that goes is no longer what the status text names (the engine tells
    // of no pointer leaving it when the page goes, nor of a link the keyboard left).
    if (!m_linkShown.isEmpty()) {
        m_linkShown.clear();
        Q_EMIT statusTextChanged(QString());
    }
    Q_EMIT progressChanged(0, 100);
}

void WebBrowser::onLoadProgress(int progress)
{
    replayPreparedLoad();
    if (m_loading)
        Q_EMIT progressChanged(progress, 100);
}

void WebBrowser::setLoadErrorsSuppressed(bool suppressed)
{
    m_loadErrorsSuppressed = suppressed;
    if (auto *browserPage = qobject_cast<BrowserPage *>(page()))
        browserPage->setErrorPagesSuppressed(suppressed);
}

void WebBrowser::setScriptErrorsSuppressed(bool suppressed)
{
    m_scriptErrorsSuppressed = suppressed;
    if (auto *browserPage = dynamic_cast<BrowserPage *>(page()))
        browserPage->setScriptErrorsSuppressed(suppressed);
}

bool WebBrowser::scriptErrorsSuppressed() const
{
    return m_scriptErrorsSuppressed;
}

void WebBrowser::onLoadFinished(bool ok)
{
    replayPreparedLoad();
    m_loading = false;
    m_loadFailed = !ok && !m_loadBecameDownload;
    m_committedUrl = page()->history()->currentItem().url();
    updateSecure();
    Q_EMIT progressChanged(-1, 0);
    Q_EMIT documentCompleted(page()->url().toString(QUrl::RemovePassword), page()->title(), ok);
}

void WebBrowser::onUrlChanged(const QUrl &url)
{
    updateSecure();
    // Without a load the page moved within itself. The address of a load that starts, or the
    // page's own again after a load that did not go ahead, is not such a move: the page's
    // history does not stand there yet, or stood there already.
    if (m_loading || url == m_committedUrl || page()->history()->currentItem().url() != url)
        return;
    m_committedUrl = url;
    Q_EMIT locationChangedInPage(url.toString(QUrl::RemovePassword));
}

void WebBrowser::updateSecure()
{
    // A page that failed to load (an error page), whose certificate is in question, or of a
    // site whose certificate the user accepted though it is not valid, is never shown as secure.
    const QUrl url = page()->url();
    const auto *browserPage = qobject_cast<const BrowserPage *>(page());
    const bool secure = url.scheme() == QLatin1String("https") && !m_loadFailed &&
                        !(browserPage && browserPage->certificateInDoubt()) &&
                        !CertificateQuestions::acceptedForSite(url);
    if (secure != m_secure || !m_loading) {
        m_secure = secure;
        Q_EMIT secureLockIconChanged(secure ? 1 : 0);
    }
}

void WebBrowser::acceptNewWindow(NewWindowRequest &request)
{
    request.openIn(page());
    // Heard after the download manager, which has asked about the download by then.
    m_newWindowWaiting = true;
    connect(sharedProfile(), &QWebEngineProfile::downloadRequested, this,
            &WebBrowser::onDownloadRequested, Qt::UniqueConnection);
}

void WebBrowser::onDownloadRequested(QWebEngineDownloadRequest *request)
{
    // Until the new window shows a page of its own it has no address, or a blank page (the
    // engine's "about:blank#blocked" included); after that its downloads leave it open. The
    // download is its own when it comes from the address the window was opened on, or from
    // the one its load stopped at (where a redirect took it). The engine is not asked for the
    // download's page (see DownloadOrigins), and the window's request was made before the
    // window was its page's: no page noted it.
    const QUrl shown = page()->url();
    const bool blank = shown.isEmpty() ||
                       shown.adjusted(QUrl::RemoveFragment) == QUrl(QStringLiteral("about:blank"));
    const QUrl url = request->url();
    const bool carried = blank && (url == page()->requestedUrl() || url == m_newWindowStoppedAt);
    if (blank && !carried)
        return;
    m_newWindowWaiting = false;
    disconnect(sharedProfile(), &QWebEngineProfile::downloadRequested, this,
               &WebBrowser::onDownloadRequested);
    if (carried)
        QMetaObject::invokeMethod(this, &WebBrowser::windowCloseRequested, Qt::QueuedConnection);
}
