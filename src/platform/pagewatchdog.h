#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariant>

#include <functional>

class QMessageBox;
class QWebEnginePage;
class QWidget;

// Tells when a page stops answering the user and offers to end it. Nothing runs while the user
// does nothing: each thing the user does that the page should answer (userActed) sends the page's
// process a trivial script, in a world of its own, and waits for its answer. A page whose script
// is stuck (an endless loop) runs no other script: once kUnansweredMs pass without an answer, a
// Yes/No question (No by default, not modal) names the page and asks whether to end it. Yes kills
// the page's process; the engine then tells the page ended (renderProcessTerminated) and its
// browser shows so. No leaves it: the user's next act waits a whole time again before asking
// again. An answer that comes late closes the question. A load that finishes or the process's end
// ends the wait and closes the question too. A load that starts, or a new process for the page,
// ends them as well, but when the user was still waiting for the page the script is sent again
// and a whole time waited: a load on a stuck page of the same site waits in the stuck process.
class PageWatchdog : public QObject
{
    Q_OBJECT
public:
    // How long the page has to answer before it is taken as stuck.
    static constexpr int kUnansweredMs = 5000;

    // askOver is called just before the question shows: it brings the page to the front and
    // returns the widget the question shows over, or null when the page has no owner yet (then
    // nothing is asked).
    PageWatchdog(QWebEnginePage *page, std::function<QWidget *()> askOver, QObject *parent);
    // The question goes too.
    ~PageWatchdog() override;

    // The user did something the page should answer: a key or a click on it, Stop, Refresh, an
    // address, Back or Forward. Starts waiting for the page's answer unless it is waited for or
    // asked about already.
    void userActed();
    // Keys and clicks on the view's widgets (the page's own, made anew with its process) are
    // such acts.
    void watchInput(QWidget *view);
    // Whether the user pressed a key or clicked on the page within the last ms milliseconds.
    bool userInputWithin(qint64 ms) const { return m_lastInput.isValid() && m_lastInput.elapsed() <= ms; }

    void setAnswerTimeout(int ms) { m_timer.setInterval(ms); }
    int answerTimeout() const { return m_timer.interval(); }

    // The page has been sent a script and has not answered it yet, within the time it has.
    bool isWaitingForAnswer() const { return m_timer.isActive(); }
    // The question whether to end the page shows.
    bool isAsking() const { return !m_question.isNull(); }

    // The question's text for the page: its title, or its site when it has none.
    static QString questionText(const QWebEnginePage *page);

signals:
    // The page did not answer within the time it had.
    void unresponsive();
    // The page answered after it was found unresponsive.
    void answered();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void probe();
    void onAnswer(quint64 probe, const QVariant &result);
    void onUnanswered();
    void ask();
    void onQuestionFinished(bool yes);
    // What was sent and asked before goes: the page is another one now.
    void forget();
    // As forget, then waits afresh when the user was waiting for the page.
    void restart();
    void closeQuestion();

    QPointer<QWebEnginePage> m_page;
    std::function<QWidget *()> m_askOver;
    QTimer m_timer;
    QPointer<QMessageBox> m_question;
    // Counts what was sent to the page; an answer to what was sent before forget() is no
    // answer of the page now showing.
    quint64 m_sent = 0;
    quint64 m_forgotten = 0;
    // Found unresponsive and not yet answered.
    bool m_unresponsive = false;
    QElapsedTimer m_lastInput;
};
