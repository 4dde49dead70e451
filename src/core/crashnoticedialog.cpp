/*
 * Builds a fixed-size notice dialog with the program icon, a large bold title, a bold headline and
 * a wrapped body text, closed by a single default OK button that accepts it. Its texts come from
 * resId numbers, and it is centred on the primary screen each time it is shown.
 */
#include "crashnoticedialog.h"

#include "fixeddialog.h"
#include "strings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CrashNoticeDialog::CrashNoticeDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmWarning"));
    setProperty(kTagProperty, resId(16500));
    setFixedSize(392, 363); // 5880 x 5445 twips

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Picture1"));
    // The icon is rendered at 48 x 48 pixels, whatever sizes the icon file holds.
    picture->setPixmap(QIcon(QStringLiteral(":/quarvel/quarvel.png")).pixmap(48, 48));

    auto *title = new QLabel(resId(16500), this);
    title->setObjectName(QStringLiteral("Label11"));
    QFont titleFont(QStringLiteral("Tahoma"));
    titleFont.setPointSizeF(27.75);
    titleFont.setBold(true);
    title->setFont(titleFont);

    auto *headline = new QLabel(resId(16501), this);
    headline->setObjectName(QStringLiteral("Label1"));
    QFont headlineFont(QStringLiteral("Tahoma"));
    headlineFont.setPointSize(12);
    headlineFont.setBold(true);
    headline->setFont(headlineFont);
    headline->setWordWrap(true);

    auto *body = new QLabel(resId(16502), this);
    body->setObjectName(QStringLiteral("Label2"));
    QFont bodyFont(QStringLiteral("Tahoma"));
    bodyFont.setPointSize(9);
    body->setFont(bodyFont);
    body->setWordWrap(true);
    body->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    auto *ok = new QPushButton(this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setProperty(kTagProperty, resId(111));
    ok->setDefault(true);
    // OK is the default button, so Enter accepts the dialog as a click does.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // The title takes the row's spare width beside the icon, the body takes the spare height, and
    // the stretch pushes OK to the right edge.
    auto *header = new QHBoxLayout;
    header->addWidget(picture);
    header->addWidget(title, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(headline);
    layout->addWidget(body, 1);
    layout->addLayout(buttons);

    loadResStrings(this);
    // Comes last, before the dialog is shown. The size was fixed at 392 x 363, so the minimum and
    // maximum sizes match, and this call only sets the window flags.
    makeFixedDialog(this);
}

void CrashNoticeDialog::showEvent(QShowEvent *event)
{
    // Centred on the screen: the frame behind it is not shown yet.
    centreOnScreen(this);
    QDialog::showEvent(event);
}
