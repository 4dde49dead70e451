#include "plainmessagebox.h"

#include "core/strings.h"

#include <QAbstractButton>

QMessageBox::StandardButton plainMessageBox(QWidget *parent, QMessageBox::Icon icon,
                                            const QString &title, const QString &text,
                                            QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, title, text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    return QMessageBox::StandardButton(box.exec());
}

QMessageBox *plainNoByDefaultQuestion(QWidget *parent, const QString &text)
{
    auto *box = new QMessageBox(QMessageBox::Warning, loadResString(100), text,
                                QMessageBox::Yes | QMessageBox::No, parent);
    box->setTextFormat(Qt::PlainText);
    box->button(QMessageBox::Yes)->setText(loadResString(113));
    box->button(QMessageBox::No)->setText(loadResString(114));
    box->setDefaultButton(QMessageBox::No);
    box->setEscapeButton(QMessageBox::No);
    box->setWindowModality(Qt::ApplicationModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    return box;
}
