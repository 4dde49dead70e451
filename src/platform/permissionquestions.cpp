/*
 * Turns a page's requests for location, microphone or camera into Yes/No questions and remembers
 * each answer for the run. follow hooks the engine's signals, which differ by Qt version, to take
 * and withdraw. take answers at once from the shared answers map, or else queues a Request and
 * posts askWaiting. askWaiting asks about the first queued request once the page is shown and the
 * asker gives a widget to show over. onAnswered stores the answer, answers every queued request
 * with the same key, clears m_question and posts askWaiting for the next one.
 */
#include "permissionquestions.h"

#include "core/strings.h"
#include "widgets/plainmessagebox.h"

#include <QAbstractButton>
#include <QHash>
#include <QMessageBox>
#include <QWebEnginePage>
#include <QtGlobal>

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QWebEnginePermission>
#endif

namespace {

// The user's answers this run, by "origin\nkind". Kept in memory only: the next run asks again.
QHash<QString, bool> &answers()
{
    static QHash<QString, bool> given;
    return given;
}

QString answerKey(const QUrl &origin, PermissionQuestions::Kind kind)
{
    return origin.toString(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment
                           | QUrl::RemoveUserInfo | QUrl::StripTrailingSlash)
        + u'\n' + QString::number(int(kind));
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
std::optional<PermissionQuestions::Kind> kindOf(QWebEnginePermission::PermissionType type)
{
    using Type = QWebEnginePermission::PermissionType;
    // Any type not listed gives nullopt, which follow refuses without a question.
    switch (type) {
    case Type::Geolocation:
        return PermissionQuestions::Kind::Location;
    case Type::MediaAudioCapture:
        return PermissionQuestions::Kind::Microphone;
    case Type::MediaVideoCapture:
        return PermissionQuestions::Kind::Camera;
    case Type::MediaAudioVideoCapture:
        return PermissionQuestions::Kind::CameraAndMicrophone;
    default:
        return std::nullopt;
    }
}
#else
std::optional<PermissionQuestions::Kind> kindOf(QWebEnginePage::Feature feature)
{
    switch (feature) {
    case QWebEnginePage::Geolocation:
        return PermissionQuestions::Kind::Location;
    case QWebEnginePage::MediaAudioCapture:
        return PermissionQuestions::Kind::Microphone;
    case QWebEnginePage::MediaVideoCapture:
        return PermissionQuestions::Kind::Camera;
    case QWebEnginePage::MediaAudioVideoCapture:
        return PermissionQuestions::Kind::CameraAndMicrophone;
    default:
        return std::nullopt;
    }
}
#endif

} // namespace

PermissionQuestions::PermissionQuestions(QuestionAsker asker, std::function<bool()> pageShown,
                                         QObject *parent)
    : QObject(parent), m_asker(std::move(asker)), m_pageShown(std::move(pageShown))
{
}

PermissionQuestions::~PermissionQuestions()
{
    // The engine drops the page's waiting requests with the page.
    delete m_question.data();
}

void PermissionQuestions::follow(QWebEnginePage *page, PermissionQuestions *questions)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QObject::connect(page, &QWebEnginePage::permissionRequested, questions,
                     [questions](QWebEnginePermission permission) {
                         const std::optional<Kind> kind = kindOf(permission.permissionType());
                         if (!kind) {
                             permission.deny();
                             return;
                         }
                         questions->take(permission.origin(), *kind,
                                         [permission](bool allowed) mutable {
                                             // An answer given after the permission object stopped
                                             // being valid is dropped.
                                             if (!permission.isValid())
                                                 return;
                                             if (allowed)
                                                 permission.grant();
                                             else
                                                 permission.deny();
                                         });
                     });
#else
    QObject::connect(page, &QWebEnginePage::featurePermissionRequested, questions,
                     [page, questions](const QUrl &origin, QWebEnginePage::Feature feature) {
                         const std::optional<Kind> kind = kindOf(feature);
                         // The page is held weakly, so a page destroyed before the user answers
                         // gets nothing set.
                         const auto answer = [page = QPointer<QWebEnginePage>(page), origin,
                                              feature](bool allowed) {
                             if (page)
                                 page->setFeaturePermission(
                                     origin, feature,
                                     allowed ? QWebEnginePage::PermissionGrantedByUser
                                             : QWebEnginePage::PermissionDeniedByUser);
                         };
                         // Features outside the four kinds are denied at once through the same
                         // answer.
                         if (kind)
                             questions->take(origin, *kind, answer);
                         else
                             answer(false);
                     });
    QObject::connect(page, &QWebEnginePage::featurePermissionRequestCanceled, questions,
                     [questions](const QUrl &origin, QWebEnginePage::Feature feature) {
                         // Only kinds that could have been queued are withdrawn; others were
                         // already denied.
                         if (const std::optional<Kind> kind = kindOf(feature))
                             questions->withdraw(origin, *kind);
                     });
#endif
    // A page brought to the front asks what waited for it.
    QObject::connect(page, &QWebEnginePage::visibleChanged, questions, [questions](bool visible) {
        // The call is queued, so askWaiting runs after the signal returns, and m_pageShown is
        // asked only then.
        if (visible)
            QMetaObject::invokeMethod(questions, &PermissionQuestions::askWaiting,
                                      Qt::QueuedConnection);
    });
}

std::optional<bool> PermissionQuestions::answerFor(const QUrl &origin, Kind kind)
{
    const auto it = answers().constFind(answerKey(origin, kind));
    if (it == answers().constEnd())
        return std::nullopt;
    return *it;
}

QString PermissionQuestions::questionText(const QUrl &origin, Kind kind)
{
    // An origin without a host, such as a file address, is shown whole.
    const QString site = origin.host().isEmpty() ? origin.toDisplayString() : siteName(origin);
    // CameraAndMicrophone falls through to the last text.
    const int id = kind == Kind::Location     ? 14946
                   : kind == Kind::Microphone ? 14947
                   : kind == Kind::Camera     ? 14948
                                              : 14949;
    // The kind's text holds the site, and the outer text gets both that sentence and the site.
    return loadResString(14950).arg(loadResString(id).arg(site), site);
}

void PermissionQuestions::take(const QUrl &origin, Kind kind, Answer answer)
{
    // A known answer runs the callback right away, inside the engine's signal.
    if (const std::optional<bool> given = answerFor(origin, kind)) {
        answer(*given);
        return;
    }
    // The same origin and kind may be queued more than once; each post of askWaiting after the
    // first returns early while a question shows.
    m_waiting.append({origin, kind, std::move(answer)});
    // Asked once the engine's signal has returned.
    QMetaObject::invokeMethod(this, &PermissionQuestions::askWaiting, Qt::QueuedConnection);
}

void PermissionQuestions::withdraw(const QUrl &origin, Kind kind)
{
    const QString key = answerKey(origin, kind);
    // The one asked about stays until its question is answered: the answer still holds.
    for (qsizetype k = m_waiting.size() - 1; k >= (m_question ? 1 : 0); --k) {
        if (answerKey(m_waiting[k].origin, m_waiting[k].kind) == key)
            m_waiting.removeAt(k);
    }
}

void PermissionQuestions::askWaiting()
{
    // When the page is hidden, the visibleChanged connection posts askWaiting again once it shows.
    if (m_waiting.isEmpty() || m_question || !m_pageShown())
        return;
    // Requests answered meanwhile (on another page of the same site) need no question.
    for (qsizetype k = m_waiting.size() - 1; k >= 0; --k) {
        if (const std::optional<bool> given = answerFor(m_waiting[k].origin, m_waiting[k].kind))
            m_waiting.takeAt(k).answer(*given);
    }
    if (m_waiting.isEmpty())
        return;
    QWidget *over = m_asker();
    // The requests stay queued. A later take or the page becoming visible tries again.
    if (!over)
        return; // asked when the page has an owner
    const Request &request = m_waiting.first();
    m_question = plainNoByDefaultQuestion(over, questionText(request.origin, request.kind));
    m_question->setIcon(QMessageBox::Question);
    m_question->setObjectName(QStringLiteral("permissionQuestion"));
    // Any way of closing other than Yes (No, Escape, the window's close) counts as a refusal.
    connect(m_question, &QMessageBox::finished, this, [this] {
        onAnswered(m_question->clickedButton() == m_question->button(QMessageBox::Yes));
    });
    m_question->show();
}

void PermissionQuestions::onAnswered(bool yes)
{
    // A copy is taken because the loop below removes this entry; its own key always matches, so it
    // is answered there too.
    const Request asked = m_waiting.first();
    const QString key = answerKey(asked.origin, asked.kind);
    answers().insert(key, yes);
    // The answer holds for every waiting request of the same site and kind.
    for (qsizetype k = m_waiting.size() - 1; k >= 0; --k) {
        if (answerKey(m_waiting[k].origin, m_waiting[k].kind) == key)
            m_waiting.takeAt(k).answer(yes);
    }
    // Cleared before askWaiting is posted, or the next request would never be asked.
    m_question = nullptr;
    QMetaObject::invokeMethod(this, &PermissionQuestions::askWaiting, Qt::QueuedConnection);
}
