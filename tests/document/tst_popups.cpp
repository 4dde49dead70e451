/*
 * Opens pages that launch popups in a full frame served by the test server, and checks what the
 * popup killer does with them. A killed popup leaves one document and changes the killer's status
 * panel icon. The first kill raises a one-time notice. A whitelist entry, read from the file or
 * given in answer to the question asked while Alt is held, lets the popup open as a second tab,
 * and so does turning the killer off. init clears every setting and whitelist before each test.
 * Modal dialogs are answered by timers that poll the active modal widget, because the dialogs
 * would otherwise block the test.
 */
#include "app/startup.h"
#include "core/appstate.h"
#include "core/notesfiles.h"
#include "core/paths.h"
#include "core/settingsstore.h"
#include "document/documentwindow.h"
#include "document/popupkiller.h"
#include "document/popupwhitelist.h"
#include "frame/chrome/framestatusbar.h"
#include "frame/documents/documenttabbar.h"
#include "frame/mainwindow.h"
#include "framedocuments.h"
#include "testframe.h"
#include "testserver.h"
#include "widgets/panelstatusbar.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

namespace {

// The Alt key held while it lives, where the popup killer looks for it: offscreen, in the key
// events the test sends; on a display, in the X server's own keyboard state, which only real
// input changes (xdotool's).
class AltHeld
{
public:
    // Offscreen, the Alt key is sent as a key event. On a display, Alt is pressed only if xdotool
    // is found, and m_held records whether its keydown exited with 0.
    explicit AltHeld(QWidget *window)
        : m_window(window), m_offscreen(QGuiApplication::platformName() == QLatin1String("offscreen"))
    {
        if (m_offscreen)
            QTest::keyPress(m_window, Qt::Key_Alt, Qt::AltModifier);
        else if (!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            m_held = QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("keydown"), QStringLiteral("alt")}) == 0;
    }
    // Releases only what the constructor pressed, so a missing or failed xdotool never sends a
    // stray keyup.
    ~AltHeld()
    {
        if (m_offscreen)
            QTest::keyRelease(m_window, Qt::Key_Alt);
        else if (m_held)
            QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("keyup"), QStringLiteral("alt")});
    }
    // A copy would release Alt a second time when it is destroyed.
    AltHeld(const AltHeld &) = delete;
    AltHeld &operator=(const AltHeld &) = delete;

    // False on a display where xdotool is absent or its keydown failed; the caller then skips the
    // test.
    bool canHold() const { return m_offscreen || m_held; }

private:
    QWidget *m_window;
    // Fixed at construction, so the destructor releases Alt the same way it was pressed.
    bool m_offscreen;
    bool m_held = false;
};

} // namespace

// Popups opened by pages, through the real frame and engine: killed with the indication,
// let through by the whitelist or with the killer off.
class TestPopups : public QObject
{
    Q_OBJECT

    TestServer m_server;
    SettingsStore &store() { return SettingsStore::instance(); }

private slots:
    void init()
    {
        // Deleting the file and reloading makes the writes below start from an empty store.
        QFile::remove(store().filePath());
        store().reload();
        // The one-time notice would wait for a click.
        store().write("Popup", "FirstPopup", "False");
        // Keeps the whitelist question away; only questionComesBeforeThePopup turns it on.
        store().write("Popup", "PopupPromptWhitelist", "False");
        // Undoes test-made changes such as popupKillerEnable = false, and clears the in-memory
        // whitelist and the file that later tests read.
        AppState::settings = SettingsModel();
        programWhitelist().clear();
        QFile::remove(Paths::dataFile(QStringLiteral("Whitelist.qvr")));
    }

    void killedPopupShowsTheIndication()
    {
        auto frame = makeFrame(m_server.url("/popup"));
        // Icon 3 is checked before the kill, so that seeing 5 afterwards shows a change.
        QCOMPARE(frame->findChild<FrameStatusBar *>()->panels()->panelIcon(QStringLiteral("Item4")),
                 3);
        QTRY_COMPARE(frame->findChild<DocumentTabBar *>()->tabText(0), QStringLiteral("Opener"));
        // The kill blinks the killer's panel.
        QTRY_COMPARE(
            frame->findChild<FrameStatusBar *>()->panels()->panelIcon(QStringLiteral("Item4")), 5);
        // A single document proves the popup never opened; the icon then returns to 3.
        QCOMPARE(frameDocuments(*frame).size(), 1);
        QTRY_COMPARE(
            frame->findChild<FrameStatusBar *>()->panels()->panelIcon(QStringLiteral("Item4")), 3);
        QTRY_VERIFY(!isPopupCursorShown());
        frame->close();
    }

    // The first kill ever shows the one-time notice over the killing document.
    void firstKillShowsTheNotice()
    {
        store().write("Popup", "FirstPopup", "True");
        QString shown;
        QWidget *owner = nullptr;
        QTimer probe;
        // Records the dialog's name and parent, then rejects it so that loading goes on.
        connect(&probe, &QTimer::timeout, this, [&] {
            if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                shown = modal->objectName();
                owner = modal->parentWidget();
                modal->reject();
            }
        });
        // Started before the frame exists because the notice can appear while the first page
        // loads.
        probe.start(10);
        auto frame = makeFrame(m_server.url("/popup"));
        QTRY_COMPARE(shown, QStringLiteral("frmFirstPopup"));
        QCOMPARE(owner, activeFrameDocument(*frame));
        frame->close();
    }

    void whitelistedOpenerMayOpen()
    {
        // The whitelist file as a previous run left it.
        QVERIFY(NotesFiles::writeWhitelist(Paths::dataFile(QStringLiteral("Whitelist.qvr")),
                                           {QStringLiteral("127.0.0.1")}));
        // The entry matches the test server's host, so the popup opens as tab 1.
        auto frame = makeFrame(m_server.url("/popup"));
        QTRY_COMPARE(frameDocuments(*frame).size(), 2);
        QTRY_COMPARE(frame->findChild<DocumentTabBar *>()->tabText(1), QStringLiteral("Popup"));
        frame->close();
    }

    void whitelistSurvivesARestart()
    {
        {
            auto frame = makeFrame(m_server.page("First"));
            addToWhitelist(QStringLiteral("allowed.example"));
            frame->close();
        }
        // With the in-memory list emptied, the second frame can only have the entry from the file
        // saved when the first frame closed.
        programWhitelist().clear();
        auto frame = makeFrame(m_server.page("Second"));
        QCOMPARE(programWhitelist(), QStringList{QStringLiteral("allowed.example")});
        frame->close();
    }

    // Alt held lets the popup through after the whitelist question; the popup's tab opens only
    // once the question is answered.
    void questionComesBeforeThePopup()
    {
        store().write("Popup", "PopupPromptWhitelist", "True");
        auto frame = makeFrame(m_server.page("Start"));
        QTRY_COMPARE(frame->findChild<DocumentTabBar *>()->tabText(0), QStringLiteral("Start"));
        // Stays -1 unless the question is seen; a value of 1 proves the popup's tab did not yet
        // exist when it was asked.
        qsizetype documentsWhenAsked = -1;
        QTimer probe;
        connect(&probe, &QTimer::timeout, this, [&] {
            auto *question = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!question || question->objectName() != QLatin1String("frmWhitelist"))
                return;
            documentsWhenAsked = frameDocuments(*frame).size();
            // Choosing Option1_1 and pressing OK whitelists the popup's address, as checked after
            // Alt is released.
            question->findChild<QRadioButton *>(QStringLiteral("Option1_1"))->setChecked(true);
            question->findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
        });
        probe.start(10);
        {
            const AltHeld alt(frame.get());
            if (!alt.canHold())
                QSKIP("Alt is held on a display through xdotool, which is not here");
            // Confirms the killer sees Alt before the navigation that opens the popup.
            QVERIFY(isAltDown());
            activeFrameDocument(*frame)->navigate(m_server.url("/popup"), QUrl(m_server.url("/popup")));
            QTRY_COMPARE_WITH_TIMEOUT(documentsWhenAsked, 1, 20000);
            QTRY_COMPARE_WITH_TIMEOUT(frameDocuments(*frame).size(), 2, 20000);
        }
        QCOMPARE(programWhitelist(), QStringList{m_server.url("/popup")});
        frame->close();
    }

    void killerOffLetsThrough()
    {
        auto frame = makeFrame(m_server.page("Start"));
        // Set after the frame is built and before the popup page loads; init restores it.
        AppState::settings.popupKillerEnable = false;
        activeFrameDocument(*frame)->navigate(m_server.url("/popup"), QUrl(m_server.url("/popup")));
        QTRY_COMPARE(frameDocuments(*frame).size(), 2);
        frame->close();
    }
};

int main(int argc, char **argv)
{
    // Qt requires this attribute to be set before the QApplication object is built.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    initApplicationIdentity();
    TestPopups test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_popups.moc"
