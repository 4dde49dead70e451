/*
 * Gives dialogs a frame the user cannot resize, and places windows in the middle of the primary
 * screen.
 */
#include "fixeddialog.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>

void makeFixedDialog(QDialog *dialog)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
    if (dialog->minimumSize() == dialog->maximumSize())
        return; // sized once and for all already
    QLayout *layout = dialog->layout();
    // A dialog with a layout that was never resized in code follows its layout's size. Otherwise
    // its current size, grown to at least the minimum size hint, is frozen.
    if (layout && !dialog->testAttribute(Qt::WA_Resized))
        layout->setSizeConstraint(QLayout::SetFixedSize);
    else
        dialog->setFixedSize(dialog->size().expandedTo(dialog->minimumSizeHint()));
}

void centreOnScreen(QWidget *window)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}
