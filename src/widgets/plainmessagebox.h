#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

// A message box whose text is shown as the text it is, never as markup: for every message that
// carries text from outside (pages, feeds, servers, file names). Over a window that is not shown
// it is centred on the screen.
QMessageBox::StandardButton plainMessageBox(QWidget *parent, QMessageBox::Icon icon,
                                            const QString &title, const QString &text,
                                            QMessageBox::StandardButtons buttons = QMessageBox::Ok);
// The same, with the box made ready by prepare before it shows (a check box, its buttons'
// captions).
QMessageBox::StandardButton plainMessageBox(QWidget *parent, QMessageBox::Icon icon,
                                            const QString &title, const QString &text,
                                            QMessageBox::StandardButtons buttons,
                                            const std::function<void(QMessageBox &box)> &prepare);

// A Yes/No question of the application ("&Yes", "&No") over parent, in plain text, whose
// default button is No, as is Esc. Made to be shown without waiting (show(): modal to the
// whole application); it deletes itself once answered.
QMessageBox *plainNoByDefaultQuestion(QWidget *parent, const QString &text);
