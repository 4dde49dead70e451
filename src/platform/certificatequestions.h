#pragma once

#include "pagequestion.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWebEngineCertificateError>

class QMessageBox;

// The certificate errors of one page's requests. An error the engine lets a user override
// waits (deferred) for a Yes/No question that names the host and says what is wrong in the
// engine's words: Yes opens it, and the certificate is accepted for that host until the
// program ends; No refuses it and says so. Any other error is refused at once with its reason.
// One question shows at a time in the whole program; a page asks only once it has an owner.
class CertificateQuestions : public QObject
{
    Q_OBJECT
public:
    CertificateQuestions(QuestionAsker asker, QObject *parent);
    ~CertificateQuestions() override;

    // The engine's certificateError.
    void take(const QWebEngineCertificateError &error);
    // Asks what waits, once it is this page's turn (after its owner came, or another page's
    // question was answered).
    void askWaiting();

    // Whether the user accepted a certificate of the address's host this run: the page is then
    // never shown as secure.
    static bool acceptedForSite(const QUrl &url);
    // Whether a certificate error of the page waits for the user's answer.
    bool isWaiting() const { return !m_waiting.isEmpty(); }

signals:
    // A load of the page was refused for its certificate; why, to show the user.
    void loadRefused(const QString &why);
    // An error came to wait for the user's answer, or was answered.
    void waitingChanged();

private:
    void onAnswered(bool yes);
    // The next page waiting for its turn asks (once the current event has been handled).
    static void passTheTurnSoon();
    static void passTheTurn();

    QuestionAsker m_asker;
    // Errors still unanswered, the first one asked about (or next to be).
    QList<QWebEngineCertificateError> m_waiting;
    QPointer<QMessageBox> m_question;
};
