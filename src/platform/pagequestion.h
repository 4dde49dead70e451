#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

// What the questions a page asks of the user share (LoginQuestions, CertificateQuestions).

// Called just before a question shows: brings the page to the front and returns the widget the
// question shows over, or null when no one can be asked yet (the page has no owner).
using QuestionAsker = std::function<QWidget *()>;

// The site of an address as a question names it: its host, with the port when the address
// gives one ("example.org", "127.0.0.1:8443").
inline QString siteName(const QUrl &url)
{
    return url.port() == -1 ? url.host() : url.host() + u':' + QString::number(url.port());
}
