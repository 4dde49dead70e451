#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;

// The question a site (or a proxy) asks before it shows a page: a user name and a password for
// the site and realm the server named. The name field has the focus, Tab goes to the password
// (shown as dots), Enter is OK. Nothing typed here is kept by the dialog.
class LoginDialog : public QDialog
{
    Q_OBJECT
public:
    struct Question
    {
        QString site;  // the host (with its port when the address names one)
        QString realm; // as the server gave it; may be empty
        bool proxy = false;
        // The engine asks again after the answer given before: that one was refused.
        bool again = false;
    };

    explicit LoginDialog(const Question &question, QWidget *parent = nullptr);

    QString userName() const;
    QString password() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *m_userName;
    QLineEdit *m_password;
};
