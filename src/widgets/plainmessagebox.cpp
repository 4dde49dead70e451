#include "plainmessagebox.h"

#include "core/fixeddialog.h"
#include "core/strings.h"

#include <QAbstractButton>
#include <QShowEvent>

namespace {

// Over a window that is not shown (a frame still starting, or already gone at its close) the
// box would stand where that window's rectangle is, at the screen's top left: it is centred on
// the screen instead.
class PlainMessageBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent *event) override
    {
        // The box has its size once its own handler has laid it out.
        QMessageBox::showEvent(event);
        const QWidget *over = parentWidget() ? parentWidget()->window() : nullptr;
        if (event->spontaneous() || !over || over->isVisible())
            return;
        centreOnScreen(this);
    }
};

} // namespace

QMessageBox::StandardButton plainMessageBox(QWidget *parent, QMessageBox::Icon icon,
                                            const QString &title, const QString &text,
                                            QMessageBox::StandardButtons buttons)
{
    return plainMessageBox(parent, icon, title, text, buttons, {});
}

QMessageBox::StandardButton plainMessageBox(QWidget *parent, QMessageBox::Icon icon,
                                            const QString &title, const QString &text,
                                            QMessageBox::StandardButtons buttons,
                                            const std::function<void(QMessageBox &box)> &prepare)
{
    PlainMessageBox box(icon, title, text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    if (prepare)
        prepare(box);
    return QMessageBox::StandardButton(box.exec());
}

QMessageBox *plainNoByDefaultQuestion(QWidget *parent, const QString &text)
{
    auto *box = new PlainMessageBox(QMessageBox::Warning, loadResString(100), text,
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
