#include "loginquestions.h"

#include "widgets/logindialog.h"

#include <QAuthenticator>
#include <QEventLoop>
#include <QHash>
#include <QPointer>
#include <QUrl>

namespace {

// The answer to one open question, shared with the requests for the same login that come while
// it is open (the parts of a page under way, another tab). It lives on the stack of the request
// that asked, below theirs.
struct OpenQuestion
{
    bool answered = false;
    bool given = false; // OK, with what was typed; otherwise cancelled
    QString userName;
    QString password;
    QList<QEventLoop *> waiting;

    void finish(bool ok, const QString &name = QString(), const QString &secret = QString())
    {
        if (answered)
            return;
        answered = true;
        given = ok;
        userName = name;
        password = secret;
        for (QEventLoop *loop : std::as_const(waiting))
            loop->quit();
    }
};

// The questions open in the program, by login.
QHash<QString, OpenQuestion *> &openQuestions()
{
    static QHash<QString, OpenQuestion *> open;
    return open;
}

// The login the user last gave in the program, by login: a request another page made while the
// question was open, whose call comes only after it closed (the engine's thread was behind), is
// given it unasked, as the engine gives it to requests that come later.
struct Credentials
{
    QString userName;
    QString password;
};
QHash<QString, Credentials> &lastGiven()
{
    static QHash<QString, Credentials> given;
    return given;
}

// One login: who asks (a proxy or a site) and for which realm.
QString loginKey(const LoginDialog::Question &question)
{
    return (question.proxy ? QStringLiteral("proxy ") : QStringLiteral("site ")) + question.site +
           u'\n' + question.realm;
}

} // namespace

LoginQuestions::LoginQuestions(QuestionAsker asker, QObject *parent)
    : QObject(parent), m_asker(std::move(asker))
{
}

void LoginQuestions::forgetRefusals()
{
    m_refused.clear();
    m_given.clear();
}

void LoginQuestions::take(const QString &key, const QUrl &url, bool given,
                          const QString &userName, const QString &password)
{
    if (!given) {
        m_given.remove(key);
        m_refused.insert(key);
        lastGiven().remove(key);
        return;
    }
    lastGiven().insert(key, Credentials{userName, password});
    Given &login = m_given[key];
    if (login.userName != userName || login.password != password)
        login = Given{userName, password, {}};
    login.addresses.insert(url);
}

void LoginQuestions::answer(const QUrl &url, QAuthenticator *authenticator,
                            const QString &proxyHost)
{
    LoginDialog::Question question;
    question.proxy = !proxyHost.isEmpty();
    question.site = question.proxy ? proxyHost : siteName(url);
    question.realm = authenticator->realm();
    const QString key = loginKey(question);
    const auto answerWith = [authenticator](bool given, const QString &name, const QString &secret) {
        if (!given) {
            *authenticator = QAuthenticator(); // a null authenticator cancels the login
            return;
        }
        authenticator->setUser(name);
        authenticator->setPassword(secret);
    };
    if (m_refused.contains(key)) {
        answerWith(false, {}, {});
        return;
    }

    QPointer<LoginQuestions> self(this);
    if (OpenQuestion *open = openQuestions().value(key)) {
        // Its answer serves this request too. The question is open in an event loop below this
        // one, so it outlives the wait; the wait also ends when the program does.
        QEventLoop wait;
        open->waiting.append(&wait);
        if (!open->answered)
            wait.exec();
        open->waiting.removeOne(&wait);
        OpenQuestion taken = *open;
        taken.finish(false); // still unanswered: the program is ending
        answerWith(taken.given, taken.userName, taken.password);
        if (self)
            take(key, url, taken.given, taken.userName, taken.password);
        return;
    }
    const auto given = m_given.constFind(key);
    if (given != m_given.constEnd() && !given->addresses.contains(url)) {
        const QString userName = given->userName, password = given->password;
        answerWith(true, userName, password);
        take(key, url, true, userName, password);
        return;
    }
    if (given == m_given.constEnd() && lastGiven().contains(key)) {
        const Credentials last = lastGiven().value(key);
        answerWith(true, last.userName, last.password);
        take(key, url, true, last.userName, last.password);
        return;
    }

    QWidget *over = m_asker();
    if (!over) {
        answerWith(false, {}, {});
        Q_EMIT cancelledUnasked();
        return;
    }
    // Asked again for an address the login went to: it was refused there.
    question.again = given != m_given.constEnd();
    OpenQuestion open;
    openQuestions().insert(key, &open);
    // On the heap: the widget it shows over may go while it is open (the program ends), and
    // this page with it.
    QPointer<LoginDialog> dialog = new LoginDialog(question, over);
    connect(dialog, &QDialog::finished, dialog, [&open, dialog](int result) {
        open.finish(result == QDialog::Accepted, dialog->userName(), dialog->password());
    });
    // Gone unanswered (with the widget it showed over): the waiting requests go on.
    connect(dialog, &QObject::destroyed, [&open] { open.finish(false); });
    dialog->exec();
    delete dialog.data();
    open.finish(false); // ended without an answer (the program ends)
    openQuestions().remove(key);
    answerWith(open.given, open.userName, open.password);
    if (self)
        take(key, url, open.given, open.userName, open.password);
}
