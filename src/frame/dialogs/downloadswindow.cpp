/*
 * Builds the downloads tool window and keeps its rows in step with the download manager's signals.
 * The rows live in m_rows, keyed by download id: a start adds a row, progress updates it, and a
 * finish marks it finished and hides its Cancel. Finished rows stay until clearFinished removes
 * them. runningDownloads, the unfinished ids, drives the close question. The manager asks for each
 * save path through a callback that opens a file dialog.
 */
#include "downloadswindow.h"

#include "core/strings.h"
#include "widgets/notificationwindow.h"
#include "widgets/plainmessagebox.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

DownloadsWindow::DownloadsWindow(QWebEngineProfile *profile, QWidget *frame)
    : QWidget(frame, Qt::Tool), m_manager(new DownloadManager(profile, this))
{
    setWindowTitle(loadResString(19700));
    // A download that starts never takes the keyboard from the page.
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(460, 260);

    auto *content = new QWidget;
    m_list = new QVBoxLayout(content);
    // The stretch stays last: rows are inserted before it, so they stack from the top.
    m_list->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    auto *clear = new QPushButton(loadResString(19712));
    connect(clear, &QPushButton::clicked, this, &DownloadsWindow::clearFinished);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(clear);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(scroll, 1);
    layout->addLayout(buttons);

    m_manager->setSavePathAsker([this](const QString &proposed) { return askSavePath(proposed); });
    connect(m_manager, &DownloadManager::downloadStarted, this, &DownloadsWindow::addRow);
    connect(m_manager, &DownloadManager::downloadProgress, this, &DownloadsWindow::showProgress);
    connect(m_manager, &DownloadManager::downloadFinished, this, &DownloadsWindow::finishRow);
    // The refused file's name goes into the status text.
    connect(m_manager, &DownloadManager::downloadRefused, this, [this](const QString &fileName) {
        emit downloadRefused(loadResString(19716).arg(fileName));
    });
}

QString DownloadsWindow::askSavePath(const QString &proposedPath)
{
    // The dialog has the user confirm before a chosen file that exists is replaced.
    return QFileDialog::getSaveFileName(parentWidget(), loadResString(19701), proposedPath);
}

void DownloadsWindow::addRow(int id, const QString &filePath)
{
    Row row;
    auto *frame = new QFrame;
    frame->setFrameShape(QFrame::StyledPanel);
    row.widget = frame;
    row.name = new QLabel(QFileInfo(filePath).fileName());
    row.name->setTextFormat(Qt::PlainText);
    // A long name is cut at the window's edge rather than widening it.
    row.name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row.bar = new QProgressBar;
    row.bar->setRange(0, 100);
    row.bar->setValue(0);
    row.status = new QLabel;
    row.status->setTextFormat(Qt::PlainText);
    row.status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row.cancel = new QPushButton(loadResString(112));
    connect(row.cancel, &QPushButton::clicked, this, [this, id] { m_manager->cancel(id); });
    auto *grid = new QGridLayout(frame);
    grid->addWidget(row.name, 0, 0, 1, 2);
    grid->addWidget(row.bar, 1, 0);
    grid->addWidget(row.cancel, 1, 1);
    grid->addWidget(row.status, 2, 0, 1, 2);
    // Inserts just before the stretch: with two rows the count is 3, so the new row goes at index
    // 2.
    m_list->insertWidget(m_list->count() - 1, frame);
    m_rows.insert(id, row);
    // Positioned only when hidden, so a place the user chose stays while the window is open.
    if (!isVisible()) {
        // At the frame's upper right, below its bars; the notices use the lower right.
        const QRect frameRect = parentWidget()->frameGeometry();
        // The window's right edge sits 24 pixels inside the frame's right edge, and its top 160
        // pixels below the frame's top.
        move(frameRect.right() - frameGeometry().width() - 24, frameRect.top() + 160);
    }
    show();
    raise();
}

void DownloadsWindow::showProgress(int id, qint64 received, qint64 total)
{
    const auto it = m_rows.constFind(id);
    // Ignores unknown ids and any progress that arrives after the row has finished.
    if (it == m_rows.constEnd() || it->finished)
        return;
    const QLocale locale;
    if (total > 0) {
        // Example: 512 of 2048 bytes gives 25. A total of zero or less means the size is unknown,
        // so only the received bytes are shown.
        it->bar->setValue(int(std::clamp<qint64>(received * 100 / total, 0, 100)));
        it->status->setText(loadResString(19702).arg(locale.formattedDataSize(received),
                                                     locale.formattedDataSize(total)));
    } else {
        it->status->setText(locale.formattedDataSize(received));
    }
}

void DownloadsWindow::finishRow(int id, DownloadManager::Outcome outcome, const QString &filePath,
                                const QString &reason)
{
    const auto it = m_rows.find(id);
    if (it == m_rows.end())
        return;
    it->finished = true;
    it->cancel->hide();
    const QFileInfo file(filePath);
    // The name is taken again from the final path, which may differ from the one the row started
    // with.
    it->name->setText(file.fileName());
    QWidget *frame = parentWidget();
    switch (outcome) {
    case DownloadManager::Outcome::Completed:
        it->bar->setValue(100);
        it->status->setText(loadResString(19703));
        NotificationWindow::of(frame)->post(
            {loadResString(19706),
             loadResString(19707).arg(file.fileName(), QDir::toNativeSeparators(file.path())),
             QString()});
        break;
    case DownloadManager::Outcome::Cancelled:
        it->bar->hide();
        it->status->setText(loadResString(19704));
        break;
    case DownloadManager::Outcome::Failed:
        it->bar->hide();
        it->status->setText(loadResString(19705).arg(reason));
        // Told once the engine's report has returned.
        QTimer::singleShot(0, this, [frame, name = file.fileName(), reason] {
            plainMessageBox(frame, QMessageBox::Warning, loadResString(19708),
                            loadResString(19709).arg(name, reason));
        });
        break;
    }
}

void DownloadsWindow::clearFinished()
{
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (it->finished) {
            it->widget->deleteLater();
            // erase returns the next entry. deleteLater removes the row's widget from the list
            // once it is deleted.
            it = m_rows.erase(it);
        } else {
            ++it;
        }
    }
}

QList<int> DownloadsWindow::runningDownloads() const
{
    QList<int> running;
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
        if (!it->finished)
            running.append(it.key());
    }
    return running;
}

void DownloadsWindow::closeEvent(QCloseEvent *event)
{
    // Only the user's close (from the title bar) asks; the program's own close goes unasked.
    const qsizetype running = runningDownloads().size();
    // A close with no running downloads, or one that is not spontaneous, closes at once and asks
    // nothing.
    if (!event->spontaneous() || running == 0) {
        QWidget::closeEvent(event);
        return;
    }
    event->ignore();
    // While a question is open, a second close attempt only keeps the window open.
    if (m_closeQuestion)
        return;
    m_closeQuestion = plainNoByDefaultQuestion(this, loadResString(19717).arg(running));
    m_closeQuestion->setObjectName(QStringLiteral("cancelDownloadsQuestion"));
    // Any answer but Yes leaves the window open and the downloads running.
    connect(m_closeQuestion, &QMessageBox::finished, this, [this, question = m_closeQuestion] {
        if (question->clickedButton() != question->button(QMessageBox::Yes))
            return;
        // Reads the running ids again when answered, so downloads that ended while the question
        // was open are not cancelled.
        for (int id : runningDownloads())
            m_manager->cancel(id);
        // Hides the window rather than closing it, since the close event was ignored.
        hide();
    });
    m_closeQuestion->show();
}
