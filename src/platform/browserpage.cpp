#include "browserpage.h"

#include "certificatequestions.h"
#include "downloadorigins.h"
#include "engineswitches.h"
#include "loginquestions.h"
#include "pagewatchdog.h"
#include "pagerefusals.h"
#include "permissionquestions.h"

#include "core/filedialogfolder.h"
#include "core/paths.h"
#include "core/strings.h"
#include "core/uploadfiletypes.h"
#include "core/userfile.h"
#include "widgets/plainmessagebox.h"

#include <QAuthenticator>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QTimer>
#include <QWebEngineDownloadRequest>
#include <QStandardPaths>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

namespace {

// A token only our isolated script knows, so a page cannot fake a script-link report.
const QString &linkToken()
{
    static const QString token = QString::number(QRandomGenerator::system()->generate64(), 36);
    return token;
}

// A script that runs in every frame of every page as its document is made, before the page's
// own scripts, in the page's world or in the isolated one the page cannot reach.
QWebEngineScript documentScript(const QString &name, QWebEngineScript::ScriptWorldId world,
                                const QString &source)
{
    QWebEngineScript script;
    script.setName(name);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(world);
    script.setRunsOnSubFrames(true);
    script.setSourceCode(source);
    return script;
}

// Reports clicks on "javascript:" links, which never become navigations in this engine.
QWebEngineScript scriptLinkReporter()
{
    return documentScript(
        QStringLiteral("quarvel-script-links"), QWebEngineScript::ApplicationWorld,
        QStringLiteral(
            "document.addEventListener('click', function (e) {"
            "  var a = e.target && e.target.closest ? e.target.closest('a[href]') : null;"
            "  if (a && /^\\s*javascript:/i.test(a.getAttribute('href')))"
            "    console.debug('%1' + a.getAttribute('href'));"
            "}, true);")
            .arg(scriptLinkPrefix()));
}

// The name of the event a page's refused window.open reports in the page's own world.
constexpr char kRefusedWindowEvent[] = "quarvel-window-refused";

// A window.open the engine refused returns null to the page. The engine tells nobody of it, so
// the page's own world reports it, when no click or key of the user's let it open: the call is
// wrapped before any script of the page runs, with what it uses held from then on. A page can
// report one falsely, as it could open a refused window itself; the report only counts where
// windows are refused (BrowserPage::newWindowRefused).
QWebEngineScript refusedWindowReporter()
{
    return documentScript(
        QStringLiteral("quarvel-refused-windows"), QWebEngineScript::MainWorld,
        QStringLiteral("(function () {"
                       "  var open = window.open, doc = document, Ev = Event;"
                       "  var dispatch = EventTarget.prototype.dispatchEvent;"
                       "  var activation = navigator.userActivation;"
                       "  window.open = function () {"
                       "    var active = activation ? activation.isActive : false;"
                       "    var opened = open.apply(window, arguments);"
                       "    if (opened === null && !active)"
                       "      dispatch.call(doc, new Ev('%1'));"
                       "    return opened;"
                       "  };"
                       "})();")
            .arg(QLatin1String(kRefusedWindowEvent)));
}

// Hands the page's report on from the world the page cannot reach, with the token.
QWebEngineScript refusedWindowRelay()
{
    return documentScript(QStringLiteral("quarvel-refused-window-relay"),
                          QWebEngineScript::ApplicationWorld,
                          QStringLiteral("document.addEventListener('%1', function () {"
                                         "  console.debug('%2');"
                                         "}, true);")
                              .arg(QLatin1String(kRefusedWindowEvent), refusedWindowPrefix()));
}

} // namespace

void prepareEngineSwitches()
{
    static const char kVariable[] = "QTWEBENGINE_CHROMIUM_FLAGS";
    qputenv(kVariable, EngineSwitches::withOurs(qgetenv(kVariable)));
}

QWebEngineProfile *sharedBrowserProfile()
{
    static QPointer<QWebEngineProfile> profile;
    if (!profile) {
        profile = new QWebEngineProfile(QStringLiteral("Quarvel"), QCoreApplication::instance());
        profile->setPersistentStoragePath(Paths::dataFile(QStringLiteral("engine")));
        profile->setCachePath(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                              QLatin1String("/engine"));
        profile->setHttpUserAgent(profile->httpUserAgent() + QLatin1String(" Quarvel/") +
                                  QStringLiteral(QUARVEL_VERSION));
        profile->scripts()->insert(scriptLinkReporter());
        profile->scripts()->insert(refusedWindowReporter());
        profile->scripts()->insert(refusedWindowRelay());
        // A page's copy button (navigator.clipboard.writeText, execCommand("copy")) writes the
        // clipboard, as in other browsers; reading it stays refused (no paste by script, and
        // the clipboard permission is denied with the others).
        profile->settings()->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, true);
        // A printed page leaves out the colours and pictures behind its text, as browsers print
        // by default: a dark page would cost its whole sheet in ink.
        profile->settings()->setAttribute(QWebEngineSettings::PrintElementBackgrounds, false);
        PageRefusals::keepNoPermissions(profile);
    }
    return profile;
}

QString scriptLinkPrefix()
{
    return QStringLiteral("quarvel-jslink-") + linkToken() + u':';
}

QString refusedWindowPrefix()
{
    return QStringLiteral("quarvel-refused-") + linkToken();
}

bool PageRequestInterceptor::mayOpen(const QUrl &url)
{
    if (!url.isLocalFile())
        return true;
    const QString path = url.toLocalFile();
    return UserFile::find(path) != UserFile::Found::NotAFile || QFileInfo(path).isDir();
}

PageRequestNotifier &PageRequestNotifier::instance()
{
    static PageRequestNotifier notifier;
    return notifier;
}

void PageRequestInterceptor::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    // Refused, the load fails as one of a file that cannot be opened.
    if (!mayOpen(info.requestUrl())) {
        info.block(true);
        return;
    }
    switch (info.resourceType()) {
    case QWebEngineUrlRequestInfo::ResourceTypeMedia:
        if (m_blockMedia)
            info.block(true);
        break;
    // What a download can come from: a document of a frame, or a link with its download
    // attribute, which the engine asks for as a main frame's.
    case QWebEngineUrlRequestInfo::ResourceTypeMainFrame:
    case QWebEngineUrlRequestInfo::ResourceTypeSubFrame:
    case QWebEngineUrlRequestInfo::ResourceTypeUnknown:
        DownloadOrigins::shared().note(m_page, info.requestUrl());
        if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame) {
            // A redirect asks again, with the method it goes on with.
            m_documentUrl = info.requestUrl();
            m_documentPosted = info.requestMethod() == "POST";
            emit PageRequestNotifier::instance().documentRequested(info.requestUrl());
        }
        break;
    default:
        break;
    }
}

std::optional<bool> PageRequestInterceptor::documentPosted(const QUrl &url) const
{
    if (url != m_documentUrl)
        return std::nullopt;
    return m_documentPosted;
}

BrowserPage::BrowserPage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent), m_requests(new PageRequestInterceptor(this)),
      m_logins(new LoginQuestions([this] { return askOver(); }, this)),
      m_certificates(new CertificateQuestions([this] { return askOver(); }, this)),
      m_permissions(new PermissionQuestions([this] { return askOver(); },
                                            [this] { return isVisible(); }, this)),
      m_watchdog(new PageWatchdog(this, [this] { return askOver(); }, this))
{
    setUrlRequestInterceptor(m_requests);
    // The engine waits for the login while its signal is delivered.
    connect(this, &QWebEnginePage::authenticationRequired, m_logins,
            [this](const QUrl &url, QAuthenticator *authenticator) {
                m_logins->answer(url, authenticator);
            });
    connect(this, &QWebEnginePage::proxyAuthenticationRequired, m_logins,
            [this](const QUrl &url, QAuthenticator *authenticator, const QString &proxyHost) {
                m_logins->answer(url, authenticator, proxyHost);
            });
    connect(m_logins, &LoginQuestions::cancelledUnasked, this, [this] { m_reloadWhenOwned = true; });
    connect(this, &QWebEnginePage::certificateError, m_certificates, &CertificateQuestions::take);
    connect(m_certificates, &CertificateQuestions::loadRefused, this, &BrowserPage::loadRefused);
    connect(m_certificates, &CertificateQuestions::waitingChanged, this,
            &BrowserPage::certificateDoubtChanged);
    // What the page shows once a load has ended: its answer, or the engine's error page for
    // it; a load that stopped (or became a download) left the page as it was.
    connect(this, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        switch (info.status()) {
        case QWebEngineLoadingInfo::LoadFailedStatus:
            if (!settings()->testAttribute(QWebEngineSettings::ErrorPageEnabled))
                break;
            Q_FALLTHROUGH();
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            noteFormAnswer(info.url());
            break;
        default:
            break;
        }
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
            m_messagesShown = 0;
            m_messagesRefused = false;
        }
        if (m_historyMove && info.status() != QWebEngineLoadingInfo::LoadStartedStatus) {
            m_historyMove = false;
            applyErrorPages();
        }
    });
    PermissionQuestions::follow(this, m_permissions);
    PageRefusals::refuseAll(this);
    // The answer to the page's own last document request is a file to download: the page
    // stays as it was. A page saving itself, a frame's or another page's download is not that.
    connect(profile, &QWebEngineProfile::downloadRequested, this,
            [this](QWebEngineDownloadRequest *request) {
                const QUrl url = request->url();
                if (!request->isSavePageDownload() && m_requests->documentPosted(url) &&
                    DownloadOrigins::shared().pageOf(url) == this)
                    Q_EMIT documentBecameDownload();
            });
}

void BrowserPage::noteFormAnswer(const QUrl &url)
{
    // The load's report may come after the next load's request (the engine tells of loads
    // from its event loop), so the request is known by its address. A page shown again without
    // a request keeps what its place was.
    const std::optional<bool> posted = m_requests->documentPosted(url);
    if (!posted)
        return;
    const int place = history()->currentItemIndex();
    if (*posted)
        m_formAnswers.insert(place, url);
    else
        m_formAnswers.remove(place);
}

bool BrowserPage::showsAnswerToForm() const
{
    // A page with no place in its history yet (its first load failed) is no answer at all.
    const QWebEngineHistory *places = history();
    const auto answer = m_formAnswers.constFind(places->currentItemIndex());
    return answer != m_formAnswers.constEnd() && *answer == places->currentItem().url();
}

void BrowserPage::noteUserNavigation()
{
    m_watchdog->userActed();
    Q_EMIT userNavigated();
}

bool BrowserPage::reloadPage(WebAction action)
{
    m_watchdog->userActed();
    if (!showsAnswerToForm()) {
        triggerAction(action);
        return true;
    }
    if (m_sendFormAgainQuestion)
        return false;
    QWidget *over = askOver();
    if (!over)
        return false;
    QMessageBox *question = plainNoByDefaultQuestion(over, loadResString(14942));
    question->setObjectName(QStringLiteral("sendFormAgainQuestion"));
    connect(question, &QMessageBox::finished, this, [this, question, action] {
        if (question->clickedButton() == question->button(QMessageBox::Yes))
            triggerAction(action);
    });
    m_sendFormAgainQuestion = question;
    question->show();
    return false;
}

void BrowserPage::setOwner(QWidget *owner, NavigationCheck navigationRequested)
{
    m_owner = owner;
    m_navigationRequested = std::move(navigationRequested);
    if (!m_owner)
        return;
    // Once the caller has made the page its own and hears its reports.
    QMetaObject::invokeMethod(m_certificates, &CertificateQuestions::askWaiting,
                              Qt::QueuedConnection);
    QMetaObject::invokeMethod(m_permissions, &PermissionQuestions::askWaiting,
                              Qt::QueuedConnection);
    if (m_reloadWhenOwned) {
        m_reloadWhenOwned = false;
        QMetaObject::invokeMethod(
            this, [this] { triggerAction(QWebEnginePage::Reload); }, Qt::QueuedConnection);
    }
}

bool BrowserPage::certificateInDoubt() const
{
    return m_certificates->isWaiting();
}

QWidget *BrowserPage::askOver()
{
    if (!m_owner)
        return nullptr;
    Q_EMIT questionComing();
    return m_owner;
}

void BrowserPage::applyDownloadControl(int flags)
{
    QWebEngineSettings *s = settings();
    s->setAttribute(QWebEngineSettings::AutoLoadImages, flags & DownloadControl::Images);
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, !(flags & DownloadControl::NoScripts));
    s->setAttribute(QWebEngineSettings::PluginsEnabled, !(flags & DownloadControl::NoPlugins));
    setAudioMuted(!(flags & DownloadControl::BackgroundSounds));
    m_requests->setBlockMedia(!(flags & DownloadControl::Videos));
}

bool BrowserPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    // Somewhere the user takes the page (a redirect or a script's move is not): logins it
    // cancelled are asked again.
    if (isMainFrame && type != NavigationTypeRedirect && type != NavigationTypeOther)
        m_logins->forgetRefusals();
    bool cancel = false;
    if (hasOwner())
        m_navigationRequested(url.toString(), isMainFrame, cancel);
    // Any other navigation of the page ends a move through the history that never loaded.
    if (!cancel && isMainFrame && type != NavigationTypeBackForward && m_historyMove) {
        m_historyMove = false;
        applyErrorPages();
    }
    return !cancel;
}

void BrowserPage::moveThroughHistory(const std::function<void()> &move)
{
    if (!m_errorPagesSuppressed) {
        move();
        return;
    }
    // A move through the history shows the engine's page for a place it cannot show again by
    // itself (the answer to a form no cache kept, a site gone): without it the move would not
    // happen at all, and every place before it would be out of Back's reach. The engine takes
    // a setting a moment after it is made: the move waits for it.
    m_historyMove = true;
    applyErrorPages();
    QTimer::singleShot(0, this, move);
}

void BrowserPage::setErrorPagesSuppressed(bool suppressed)
{
    m_errorPagesSuppressed = suppressed;
    applyErrorPages();
}

void BrowserPage::applyErrorPages()
{
    settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled,
                             !m_errorPagesSuppressed || m_historyMove);
}

void BrowserPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level,
                                           const QString &message, int line, const QString &source)
{
    if (message == refusedWindowPrefix()) {
        Q_EMIT newWindowRefused();
        return;
    }
    const QString prefix = scriptLinkPrefix();
    if (hasOwner() && message.startsWith(prefix)) {
        bool cancel = false;
        m_navigationRequested(message.mid(prefix.size()).trimmed(), true, cancel);
        return;
    }
    if (m_scriptErrorsSuppressed && level == ErrorMessageLevel)
        return;
    QWebEnginePage::javaScriptConsoleMessage(level, message, line, source);
}

namespace {

// The engine's own text for the question a page's "beforeunload" handler asks.
bool isLeaveQuestion(const QString &message)
{
    static const char *const text =
        "Are you sure you want to leave this page? Changes that you made may not be saved.";
    return message == QLatin1String(text) || message == QCoreApplication::translate("QWebEnginePage", text);
}

} // namespace

QCheckBox *BrowserPage::refuseMoreMessagesBox(bool &refuse)
{
    // From its second message since it loaded, a page's box offers to refuse the rest: a page
    // that asks again and again would otherwise hold the whole program.
    if (++m_messagesShown < 2)
        return nullptr;
    auto *check = new QCheckBox(loadResString(14951));
    connect(check, &QCheckBox::toggled, check, [&refuse](bool on) { refuse = on; });
    return check;
}

QMessageBox::StandardButton BrowserPage::showPageMessage(QMessageBox::Icon icon, const QString &text,
                                                         QMessageBox::StandardButtons buttons)
{
    const QPointer<BrowserPage> self(this);
    bool refuse = false;
    const auto answer = plainMessageBox(askOver(), icon, loadResString(100), text, buttons,
                                        [&](QMessageBox &box) {
                                            if (QCheckBox *check = refuseMoreMessagesBox(refuse))
                                                box.setCheckBox(check);
                                        });
    if (self && refuse)
        m_messagesRefused = true;
    return answer;
}

void BrowserPage::javaScriptAlert(const QUrl &, const QString &message)
{
    if (!m_messagesRefused)
        showPageMessage(QMessageBox::Information, message, QMessageBox::Ok);
}

bool BrowserPage::javaScriptConfirm(const QUrl &, const QString &message)
{
    if (isLeaveQuestion(message)) {
        // Asked as the user takes the page elsewhere; a page whose messages were refused is
        // left unasked.
        if (m_messagesRefused)
            return true;
        const QPointer<BrowserPage> self(this);
        const bool leave =
            plainMessageBox(askOver(), QMessageBox::Question, loadResString(100),
                            loadResString(14952), QMessageBox::Ok | QMessageBox::Cancel,
                            [](QMessageBox &box) {
                                box.button(QMessageBox::Ok)->setText(loadResString(14953));
                                box.button(QMessageBox::Cancel)->setText(loadResString(14954));
                            }) == QMessageBox::Ok;
        if (self && !leave)
            Q_EMIT leaveRefused();
        return leave;
    }
    return !m_messagesRefused &&
           showPageMessage(QMessageBox::Question, message, QMessageBox::Ok | QMessageBox::Cancel) ==
               QMessageBox::Ok;
}

bool BrowserPage::javaScriptPrompt(const QUrl &, const QString &message,
                                   const QString &defaultValue, QString *result)
{
    if (m_messagesRefused)
        return false;
    const QPointer<BrowserPage> self(this);
    bool refuse = false;
    QInputDialog prompt(askOver());
    prompt.setWindowTitle(loadResString(100));
    // The page's text as it is: no markup, and an "&" is no shortcut letter of the field.
    prompt.setLabelText(QString(message).replace(u'&', QLatin1String("&&")));
    if (auto *label = prompt.findChild<QLabel *>())
        label->setTextFormat(Qt::PlainText);
    prompt.setTextValue(defaultValue);
    if (QCheckBox *check = refuseMoreMessagesBox(refuse)) {
        // Above the dialog's buttons, as a message box has it.
        if (auto *layout = qobject_cast<QBoxLayout *>(prompt.layout()))
            layout->insertWidget(layout->count() - 1, check);
        else
            delete check;
    }
    const bool accepted = prompt.exec() == QDialog::Accepted;
    if (self && refuse)
        m_messagesRefused = true;
    if (!accepted)
        return false;
    if (result)
        *result = prompt.textValue();
    return true;
}

QStringList BrowserPage::chooseFiles(FileSelectionMode mode, const QStringList &oldFiles,
                                     const QStringList &acceptedMimeTypes)
{
    if (mode != FileSelectOpen && mode != FileSelectOpenMultiple)
        return QWebEnginePage::chooseFiles(mode, oldFiles, acceptedMimeTypes);
    QWidget *over = askOver();
    const QString filters =
        UploadFileTypes::nameFilters(acceptedMimeTypes, loadResString(14944), loadResString(14945))
            .join(QLatin1String(";;"));
    const QString start = FileDialogFolder::startFolder();
    // A kind of file ("image/*") has many patterns: the list shows the filter's name alone.
    const auto patternsHidden = QFileDialog::HideNameFilterDetails;
    QStringList chosen;
    if (mode == FileSelectOpenMultiple) {
        chosen =
            QFileDialog::getOpenFileNames(over, QString(), start, filters, nullptr, patternsHidden);
    } else if (const QString file = QFileDialog::getOpenFileName(over, QString(), start, filters,
                                                                 nullptr, patternsHidden);
               !file.isEmpty()) {
        chosen.append(file);
    }
    if (!chosen.isEmpty())
        FileDialogFolder::remember(chosen.first());
    return chosen;
}
