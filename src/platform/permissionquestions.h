#pragma once

#include "pagequestion.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <optional>

class QMessageBox;
class QWebEnginePage;

// The permissions a page may ask the user for: its visitor's location, the microphone, the
// camera, or both. A request waits until its page can be seen (a tab in the background asks
// once it is brought to the front), then a Yes/No question names the site and what it asks
// for; No is the default. The answer, either way, holds for that site and that permission
// until the program ends: the site's next requests are answered unasked. One question shows
// at a time for a page; the page's other requests wait their turn. Every other permission
// (notifications, screen capture, pointer lock, the clipboard, local fonts) is refused at
// once, as the engine asks.
class PermissionQuestions : public QObject
{
    Q_OBJECT
public:
    enum class Kind { Location, Microphone, Camera, CameraAndMicrophone };
    Q_ENUM(Kind)

    // Answers one request of the engine's: true grants it.
    using Answer = std::function<void(bool allowed)>;

    // pageShown tells whether the page can be seen now.
    PermissionQuestions(QuestionAsker asker, std::function<bool()> pageShown, QObject *parent);
    // Requests still waiting are refused; the question goes too.
    ~PermissionQuestions() override;

    // Routes the engine's permission requests of page: those of a kind above to questions,
    // every other one refused at once.
    static void follow(QWebEnginePage *page, PermissionQuestions *questions);

    // A request of the page's: answered at once when this run already has the user's answer for
    // the origin and kind, else asked (or waiting for its turn).
    void take(const QUrl &origin, Kind kind, Answer answer);
    // The engine no longer waits for a request of origin and kind.
    void withdraw(const QUrl &origin, Kind kind);
    // Asks the first waiting request, when the page can be seen and nothing is asked yet.
    void askWaiting();

    // The user's answer this run for origin and kind, if given.
    static std::optional<bool> answerFor(const QUrl &origin, Kind kind);
    // The question's text for origin and kind.
    static QString questionText(const QUrl &origin, Kind kind);

private:
    struct Request
    {
        QUrl origin;
        Kind kind;
        Answer answer;
    };

    void onAnswered(bool yes);

    QuestionAsker m_asker;
    std::function<bool()> m_pageShown;
    // Waiting requests, the first one asked about (or next to be).
    QList<Request> m_waiting;
    QPointer<QMessageBox> m_question;
};
