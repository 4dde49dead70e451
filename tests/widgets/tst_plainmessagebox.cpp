#include "widgets/plainmessagebox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <QtTest>

// A message box shows its text as the text it is, and stands where it can be seen: over its
// window, or in the middle of the screen while that window is not shown (a start before the
// frame shows, a close after it has gone).
class TestPlainMessageBox : public QObject
{
    Q_OBJECT

private slots:
    void standsWhereItCanBeSeen_data()
    {
        QTest::addColumn<bool>("windowShown");
        QTest::newRow("over its window") << true;
        QTest::newRow("its window not shown") << false;
    }
    void standsWhereItCanBeSeen()
    {
        QFETCH(bool, windowShown);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // Off the screen's middle (by far more than a title bar), and large enough for the box
        // to fit inside.
        QWidget window;
        window.setGeometry(QRect(screen.topLeft() + QPoint(40, 40), screen.size() * 3 / 4));
        if (windowShown) {
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window, 20000));
        }
        QRect boxRect;
        Qt::TextFormat format = Qt::AutoText;
        QTimer look;
        connect(&look, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            look.stop();
            boxRect = box->geometry();
            format = box->textFormat();
            box->button(QMessageBox::Ok)->click();
        });
        look.start(10);
        QCOMPARE(plainMessageBox(&window, QMessageBox::Warning, QStringLiteral("Title"),
                                 QStringLiteral("<b>not bold</b>")),
                 QMessageBox::Ok);
        QCOMPARE(format, Qt::PlainText);
        const QPoint middle = windowShown ? window.geometry().center() : screen.center();
        QVERIFY2((boxRect.center() - middle).manhattanLength() <= 40,
                 qPrintable(QStringLiteral("box at %1,%2 %3x%4, middle %5,%6")
                                .arg(boxRect.x()).arg(boxRect.y()).arg(boxRect.width())
                                .arg(boxRect.height()).arg(middle.x()).arg(middle.y())));
    }
};

QTEST_MAIN(TestPlainMessageBox)
#include "tst_plainmessagebox.moc"
