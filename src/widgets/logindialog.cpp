/*
 * Builds a modal login prompt from a Question: wrapped plain-text lines for the site, the realm
 * when there is one, and a refusal note on a repeat ask, then the name and password fields and the
 * OK and Cancel buttons. The caller reads the two fields through userName() and password() once
 * the dialog is closed.
 */
#include "logindialog.h"

#include "core/fixeddialog.h"
#include "core/strings.h"
#include "dialogbuttonrow.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// A line of text from outside (a host, a realm): shown as the text it is, never as markup.
QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

LoginDialog::LoginDialog(const Question &question, QWidget *parent)
    : QDialog(parent), m_userName(new QLineEdit(this)), m_password(new QLineEdit(this))
{
    setObjectName(QStringLiteral("LoginDialog"));
    setWindowTitle(loadResString(14910));
    setModal(true);

    auto *grid = new QGridLayout(this);
    int row = 0;
    // The proxy flag picks which resource string to use, and the site fills its placeholder
    // through arg().
    const QString asks = question.proxy ? loadResString(14912) : loadResString(14911);
    grid->addWidget(plainLabel(asks.arg(question.site), this), row++, 0, 1, 2);
    // An empty realm adds no line, so the rows below move up by one.
    if (!question.realm.isEmpty()) {
        const QString says = question.proxy ? loadResString(14920) : loadResString(14913);
        grid->addWidget(plainLabel(says.arg(question.realm), this), row++, 0, 1, 2);
    }
    // The object name lets the refusal note be found by name.
    if (question.again) {
        QLabel *refused = plainLabel(loadResString(14916), this);
        refused->setObjectName(QStringLiteral("refusedNote"));
        grid->addWidget(refused, row++, 0, 1, 2);
    }

    auto *nameLabel = new QLabel(loadResString(14914), this);
    // Through the buddy, the label's mnemonic moves focus to the field.
    nameLabel->setBuddy(m_userName);
    m_userName->setObjectName(QStringLiteral("userName"));
    auto *passwordLabel = new QLabel(loadResString(14915), this);
    passwordLabel->setBuddy(m_password);
    m_password->setObjectName(QStringLiteral("password"));
    m_password->setEchoMode(QLineEdit::Password);
    grid->addWidget(nameLabel, row, 0);
    grid->addWidget(m_userName, row++, 1);
    grid->addWidget(passwordLabel, row, 0);
    grid->addWidget(m_password, row++, 1);

    const DialogButtonRow buttons(this, {"okButton", 3503}, {"cancelButton", 3504});
    grid->addLayout(buttons.row, row, 0, 1, 2);
    // Tab runs from name to password to OK to Cancel.
    setTabOrder(m_userName, m_password);
    setTabOrder(m_password, buttons.accept);
    setTabOrder(buttons.accept, buttons.reject);
    connect(buttons.accept, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttons.reject, &QPushButton::clicked, this, &QDialog::reject);

    // Room for a long name beside its label.
    m_userName->setMinimumWidth(fontMetrics().averageCharWidth() * 36);
    makeFixedDialog(this);
}

QString LoginDialog::userName() const
{
    return m_userName->text();
}

QString LoginDialog::password() const
{
    return m_password->text();
}

void LoginDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The base handler runs first, then every showing puts the cursor in the name field.
    m_userName->setFocus();
}
