#include "frame/dialogs/downloadswindow.h"
#include "platform/browserpage.h"
#include "testserver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineProfile>
#include <QtTest>
#include <QtTest/qtestspontaneevent.h>

// The downloads window while a download runs: closed from its title bar it asks whether the
// download goes with it; the program's own close ends it unasked.
class TestDownloadsWindow : public QObject
{
    Q_OBJECT

private slots:
    void closingWhileADownloadRunsAsks()
    {
        TestServer server;
        TestServer::Route held("200 OK", QByteArray(256 * 1024, 'z'), "application/zip");
        held.cutAt = 1024;
        held.cut = TestServer::Cut::Hold;
        server.setRoute(QStringLiteral("/held.zip"), held);
        QTemporaryDir folder;
        QWebEngineProfile profile;
        QWidget frame;
        frame.resize(600, 400);
        frame.show();
        DownloadsWindow window(&profile, &frame);

        // The save dialog is answered as a user answers it.
        QTimer saver;
        connect(&saver, &QTimer::timeout, this, [&folder] {
            if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
                dialog->selectFile(folder.filePath(QStringLiteral("held.zip")));
                QMetaObject::invokeMethod(dialog, &QDialog::accept);
            }
        });
        saver.start(20);
        auto *page = new BrowserPage(&profile, &frame);
        page->load(QUrl(server.url(QStringLiteral("/held.zip"))));
        const auto parts = [&folder] {
            return QDir(folder.path()).entryList(QDir::Files).filter(QStringLiteral(".part")).size();
        };
        QTRY_VERIFY_WITH_TIMEOUT(window.isVisible() && server.isHoldingAnswer() && parts() == 1, 30000);

        // As the window manager's close comes: a spontaneous event.
        const auto closeFromTitleBar = [&window] {
            QCloseEvent event;
            QSpontaneKeyEvent::setSpontaneous(&event);
            qApp->notify(&window, &event);
            if (event.isAccepted())
                window.hide();
        };
        const auto question = [&window] {
            return window.findChild<QMessageBox *>(QStringLiteral("cancelDownloadsQuestion"));
        };
        closeFromTitleBar();
        QTRY_VERIFY(question());
        QVERIFY(question()->text().startsWith(QStringLiteral("Downloads still running: 1.")));
        QCOMPARE(question()->defaultButton(), question()->button(QMessageBox::No));
        question()->button(QMessageBox::No)->click();
        QVERIFY(window.isVisible());
        QCOMPARE(parts(), 1);

        closeFromTitleBar();
        QTRY_VERIFY(question());
        question()->button(QMessageBox::Yes)->click();
        QVERIFY(!window.isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(parts(), 0, 30000);

        // The program's own close of the window asks nothing, and a window with nothing
        // running closes unasked.
        server.finishHeldAnswer();
        // (A page's second download by itself would be refused: another page starts it.)
        (new BrowserPage(&profile, &frame))->load(QUrl(server.url(QStringLiteral("/held.zip"))));
        QTRY_VERIFY_WITH_TIMEOUT(window.isVisible() && server.isHoldingAnswer() && parts() == 1, 30000);
        window.close();
        QVERIFY(!window.isVisible());
        QVERIFY(!question());
    }
};

QTEST_MAIN(TestDownloadsWindow)
#include "tst_downloadswindow.moc"
