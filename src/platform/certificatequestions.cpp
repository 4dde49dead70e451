#include "certificatequestions.h"

#include "core/strings.h"
#include "widgets/plainmessagebox.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QMessageBox>
#include <QSet>
#include <QSslCertificate>
#include <QUrl>

namespace {

// The certificates the user accepted this run, as "site\ndigest of the server's certificate".
// Kept in memory only: the next run asks again.
QSet<QString> &acceptedCertificates()
{
    static QSet<QString> accepted;
    return accepted;
}

QString certificateKey(const QWebEngineCertificateError &error)
{
    const QList<QSslCertificate> chain = error.certificateChain();
    const QByteArray digest =
        chain.isEmpty() ? QByteArray() : chain.first().digest(QCryptographicHash::Sha256).toHex();
    return siteName(error.url()) + u'\n' + QString::fromLatin1(digest);
}

// The page asking now, and the pages waiting for their turn, in the order they came.
QPointer<CertificateQuestions> &askingPage()
{
    static QPointer<CertificateQuestions> asking;
    return asking;
}

QList<QPointer<CertificateQuestions>> &waitingPages()
{
    static QList<QPointer<CertificateQuestions>> waiting;
    return waiting;
}

} // namespace

CertificateQuestions::CertificateQuestions(QuestionAsker asker, QObject *parent)
    : QObject(parent), m_asker(std::move(asker))
{
}

CertificateQuestions::~CertificateQuestions()
{
    // The waiting errors go with the page (the engine takes them as refused); the question too.
    delete m_question.data();
    if (askingPage() == this)
        passTheTurnSoon();
}

bool CertificateQuestions::acceptedForSite(const QUrl &url)
{
    const QString prefix = siteName(url) + u'\n';
    for (const QString &key : std::as_const(acceptedCertificates())) {
        if (key.startsWith(prefix))
            return true;
    }
    return false;
}

void CertificateQuestions::take(const QWebEngineCertificateError &error)
{
    QWebEngineCertificateError taken = error;
    if (!taken.isOverridable()) {
        taken.rejectCertificate();
        Q_EMIT loadRefused(
            loadResString(14919).arg(siteName(taken.url()), taken.description()));
        return;
    }
    if (acceptedCertificates().contains(certificateKey(taken))) {
        taken.acceptCertificate();
        return;
    }
    // Answered once the engine's signal has returned, by the user.
    taken.defer();
    m_waiting.append(taken);
    Q_EMIT waitingChanged();
    QMetaObject::invokeMethod(this, &CertificateQuestions::askWaiting, Qt::QueuedConnection);
}

void CertificateQuestions::askWaiting()
{
    if (m_waiting.isEmpty() || m_question)
        return;
    if (askingPage() && askingPage() != this) {
        if (!waitingPages().contains(this))
            waitingPages().append(this);
        return;
    }
    // Errors of a certificate accepted meanwhile (asked for by another page) need no question.
    for (qsizetype k = m_waiting.size() - 1; k >= 0; --k) {
        if (acceptedCertificates().contains(certificateKey(m_waiting[k])))
            m_waiting.takeAt(k).acceptCertificate();
    }
    if (m_waiting.isEmpty()) {
        Q_EMIT waitingChanged();
        return;
    }
    QWidget *over = m_asker();
    if (!over)
        return; // asked when the page has an owner
    askingPage() = this;
    const QWebEngineCertificateError &error = m_waiting.first();
    m_question = plainNoByDefaultQuestion(
        over, loadResString(14917).arg(siteName(error.url()), error.description()));
    m_question->setObjectName(QStringLiteral("certificateQuestion"));
    connect(m_question, &QMessageBox::finished, this, [this] {
        onAnswered(m_question->clickedButton() == m_question->button(QMessageBox::Yes));
    });
    // Gone unanswered (with the widget it showed over): the next page may ask.
    connect(m_question, &QObject::destroyed, this, [this] {
        if (askingPage() == this) {
            askingPage() = nullptr;
            passTheTurnSoon();
        }
    });
    m_question->show();
}

void CertificateQuestions::onAnswered(bool yes)
{
    // The answer holds for every waiting error of the same certificate.
    const QString key = certificateKey(m_waiting.first());
    const QString site = siteName(m_waiting.first().url());
    if (yes)
        acceptedCertificates().insert(key);
    for (qsizetype k = m_waiting.size() - 1; k >= 0; --k) {
        if (certificateKey(m_waiting[k]) != key)
            continue;
        QWebEngineCertificateError error = m_waiting.takeAt(k);
        if (yes)
            error.acceptCertificate();
        else
            error.rejectCertificate();
    }
    Q_EMIT waitingChanged();
    if (!yes)
        Q_EMIT loadRefused(loadResString(14918).arg(site));
    m_question = nullptr;
    askingPage() = nullptr;
    // This page's other certificates first, then the next page's.
    if (!m_waiting.isEmpty())
        waitingPages().prepend(this);
    passTheTurnSoon();
}

void CertificateQuestions::passTheTurnSoon()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, [] { passTheTurn(); }, Qt::QueuedConnection);
}

void CertificateQuestions::passTheTurn()
{
    if (askingPage())
        return;
    while (!waitingPages().isEmpty()) {
        const QPointer<CertificateQuestions> next = waitingPages().takeFirst();
        if (next) {
            next->askWaiting();
            if (askingPage())
                return;
        }
    }
}
