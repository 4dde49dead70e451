#pragma once

#include "pagequestion.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

class QAuthenticator;

// The logins one page is asked for by a server or a proxy, each answered by the user in a
// LoginDialog while the engine waits. What the user typed goes to the engine only, which keeps
// it in memory for the run; nothing of it is stored here.
//
// A question never comes back by itself: once the user cancelled a login, the page's further
// requests for it (its icon, its parts, a script's) are cancelled unasked until the user takes
// the page somewhere (forgetRefusals). Requests for a login whose question is open (the page's
// parts under way, another tab) wait for its answer and take it too. An address that asks for
// a login the user gave is given it once unasked, and asked again only when it was refused
// there; so is another page's request for a login the user last gave in the program, until a
// cancel of it.
class LoginQuestions : public QObject
{
    Q_OBJECT
public:
    LoginQuestions(QuestionAsker asker, QObject *parent);

    // The engine's authenticationRequired (proxyHost empty) and proxyAuthenticationRequired:
    // fills the authenticator with the user's answer, or cancels the login, after which the
    // engine shows the server's own answer (its 401 or 407 page).
    void answer(const QUrl &url, QAuthenticator *authenticator,
                const QString &proxyHost = QString());
    // The user takes the page somewhere: every login is asked again.
    void forgetRefusals();

signals:
    // A login was cancelled because no one could be asked (the page had no owner yet): the load
    // is worth repeating once someone can be.
    void cancelledUnasked();

private:
    // A login the user gave, and the addresses it went to.
    struct Given
    {
        QString userName;
        QString password;
        QSet<QUrl> addresses;
    };
    // The answer to take for the address: what the user gave, or a cancel.
    void take(const QString &key, const QUrl &url, bool given, const QString &userName,
              const QString &password);

    QuestionAsker m_asker;
    // By login (who asks, for which realm): those the user cancelled, and those the user gave.
    QSet<QString> m_refused;
    QHash<QString, Given> m_given;
};
