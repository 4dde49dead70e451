#include "pagewatchdog.h"

#include "core/strings.h"
#include "pagequestion.h"
#include "widgets/plainmessagebox.h"

#include <QAbstractButton>
#include <QChildEvent>
#include <QMessageBox>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <signal.h>
#include <unistd.h>

namespace {

constexpr int kQuestionText = 14955;

} // namespace

PageWatchdog::PageWatchdog(QWebEnginePage *page, std::function<QWidget *()> askOver,
                           QObject *parent)
    : QObject(parent ? parent : page), m_page(page), m_askOver(std::move(askOver))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kUnansweredMs);
    connect(&m_timer, &QTimer::timeout, this, &PageWatchdog::onUnanswered);
    connect(page, &QWebEnginePage::loadStarted, this, &PageWatchdog::restart);
    // A new process for the page (a site of its own) never gets what the one before was sent.
    connect(page, &QWebEnginePage::renderProcessPidChanged, this, [this](qint64 pid) {
        if (pid > 0)
            restart();
        else
            forget();
    });
    connect(page, &QWebEnginePage::loadFinished, this, &PageWatchdog::forget);
    connect(page, &QWebEnginePage::renderProcessTerminated, this, &PageWatchdog::forget);
}

PageWatchdog::~PageWatchdog()
{
    delete m_question.data();
}

void PageWatchdog::userActed()
{
    if (!m_timer.isActive() && !m_question)
        probe();
}

void PageWatchdog::watchInput(QWidget *view)
{
    view->installEventFilter(this);
    for (QObject *child : view->children())
        child->installEventFilter(this);
}

bool PageWatchdog::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        // The view makes the widget that takes the page's input anew with the page's process.
        if (auto *added = static_cast<QChildEvent *>(event)->child(); added && added->isWidgetType())
            added->installEventFilter(this);
        break;
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
        if (watched != m_page) {
            m_lastInput.start();
            userActed();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void PageWatchdog::probe()
{
    // A page frozen or discarded in the background runs no script by design.
    if (!m_page || m_page->lifecycleState() != QWebEnginePage::LifecycleState::Active)
        return;
    const quint64 sent = ++m_sent;
    m_timer.start();
    // In a world of the program's own: the page's settings and scripts cannot keep it from
    // running, nor see it.
    m_page->runJavaScript(QStringLiteral("1"), QWebEngineScript::ApplicationWorld,
                          [self = QPointer<PageWatchdog>(this), sent](const QVariant &result) {
                              if (self)
                                  self->onAnswer(sent, result);
                          });
}

void PageWatchdog::onAnswer(quint64 probe, const QVariant &result)
{
    if (probe <= m_forgotten)
        return;
    // The engine gives up what it sent (the page is discarded or gone) with no value: the page
    // told nothing.
    if (!result.isValid()) {
        forget();
        return;
    }
    // Any answer tells the page runs scripts again, one sent before the user's last act too.
    m_timer.stop();
    closeQuestion();
    if (m_unresponsive) {
        m_unresponsive = false;
        Q_EMIT answered();
    }
}

void PageWatchdog::onUnanswered()
{
    m_unresponsive = true;
    Q_EMIT unresponsive();
    ask();
}

void PageWatchdog::ask()
{
    if (m_question || !m_page)
        return;
    QWidget *over = m_askOver ? m_askOver() : nullptr;
    if (!over || !m_page)
        return; // no one to ask yet: the user's next act waits again
    m_question = plainNoByDefaultQuestion(over, questionText(m_page));
    m_question->setObjectName(QStringLiteral("pageEndQuestion"));
    // The rest of the program goes on meanwhile: the other pages, the page's own tab closed.
    m_question->setWindowModality(Qt::NonModal);
    QMessageBox *question = m_question;
    connect(question, &QMessageBox::finished, this, [this, question] {
        onQuestionFinished(question->clickedButton() == question->button(QMessageBox::Yes));
    });
    question->show();
}

void PageWatchdog::onQuestionFinished(bool yes)
{
    m_question = nullptr;
    if (!yes || !m_page)
        return;
    // Only the process the page names, never this one (a process of its own may be off).
    const qint64 pid = m_page->renderProcessPid();
    if (pid > 0 && pid != qint64(::getpid()))
        ::kill(pid_t(pid), SIGKILL);
}

void PageWatchdog::forget()
{
    m_forgotten = m_sent;
    m_unresponsive = false;
    m_timer.stop();
    closeQuestion();
}

void PageWatchdog::restart()
{
    const bool waiting = m_timer.isActive() || m_question;
    forget();
    if (waiting)
        probe();
}

void PageWatchdog::closeQuestion()
{
    if (QMessageBox *question = m_question) {
        m_question = nullptr;
        // Not an answer: finished is not to end the page.
        disconnect(question, &QMessageBox::finished, this, nullptr);
        question->close();
        question->deleteLater();
    }
}

QString PageWatchdog::questionText(const QWebEnginePage *page)
{
    const QUrl url = page->url();
    QString name = page->title();
    // Without a title of its own the engine gives the page's address as its title.
    const auto bare = QUrl::RemoveScheme | QUrl::StripTrailingSlash;
    if (name.isEmpty() || QUrl::fromUserInput(name).adjusted(bare) == url.adjusted(bare))
        name = url.host().isEmpty() ? url.toDisplayString() : siteName(url);
    return loadResString(kQuestionText).arg(name);
}
