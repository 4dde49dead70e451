#include "core/strings.h"
#include "platform/browserpage.h"
#include "platform/pageprinter.h"
#include "platform/pdfsource.h"
#include "platform/webbrowser.h"
#include "testserver.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QPageRanges>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

#include <memory>

namespace {

// The pages of the served document: each filled with its colour, its number large on it.
const QList<QColor> kPageColours = {QColor(220, 30, 30), QColor(30, 160, 30), QColor(30, 30, 220)};

QByteArray numberedPdf()
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    QPainter painter(&writer);
    QFont font;
    font.setPointSize(120);
    painter.setFont(font);
    for (int i = 0; i < kPageColours.size(); ++i) {
        if (i > 0)
            writer.newPage();
        const QRect sheet(0, 0, writer.width(), writer.height());
        painter.fillRect(sheet, kPageColours[i]);
        painter.drawText(sheet, Qt::AlignCenter, QString::number(i + 1));
    }
    return painter.end() ? pdf : QByteArray();
}

// The colour near the top left corner of each page of a PDF file, on white paper.
QList<QColor> pageColours(QPdfDocument &document)
{
    QList<QColor> colours;
    for (int i = 0; i < document.pageCount(); ++i) {
        QImage paper(100, 140, QImage::Format_RGB32);
        paper.fill(Qt::white);
        QPainter(&paper).drawImage(0, 0, document.render(i, paper.size()));
        colours.append(paper.pixelColor(15, 15));
    }
    return colours;
}

bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40
        && qAbs(a.blue() - b.blue()) < 40;
}

} // namespace

// What File > Print makes of a page: a PDF document the engine's viewer shows prints its own
// pages, those the printer chooses; a web page prints as the engine lays it out.
class TestPagePrinter : public QObject
{
    Q_OBJECT

    TestServer m_server;
    QTemporaryDir m_dir;
    QByteArray m_pdf = numberedPdf();

    // Prints the browser's page on a PDF file, the pages chosen; the file's path, empty when the
    // print failed.
    QString printToFile(WebBrowser &browser, const QPageRanges &ranges, const QString &name)
    {
        PagePrinter printer(browser.findChild<QWebEngineView *>(), &browser);
        QSignalSpy status(&printer, &PagePrinter::statusChanged);
        QSignalSpy finished(&printer, &PagePrinter::finished);
        auto target = std::make_shared<QPrinter>(QPrinter::HighResolution);
        target->setOutputFormat(QPrinter::PdfFormat);
        target->setOutputFileName(m_dir.filePath(name));
        target->setPageRanges(ranges);
        printer.printOn(target);
        [&] { QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000); }();
        const bool printed = !status.isEmpty() && status.last().at(0) == loadResString(14902);
        return printed ? target->outputFileName() : QString();
    }

    bool show(WebBrowser &browser, const QString &path)
    {
        // As the program sets a page up: the engine shows PDF documents in its viewer.
        browser.setDownloadControl(DownloadControl::Images);
        browser.resize(800, 600);
        browser.show();
        if (!browser.navigate(m_server.url(path)))
            return false;
        // Both pages have a title once they are there.
        return QTest::qWaitFor([&] { return browser.page()->url().path() == path
                                            && !browser.page()->title().isEmpty()
                                            && !browser.page()->isLoading(); }, 20000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(!m_pdf.isEmpty());
        QVERIFY(m_dir.isValid());
        m_server.setRoute(QStringLiteral("/files/doc.pdf"),
                          TestServer::Route("200 OK", m_pdf, "application/pdf"));
        m_server.setRoute(QStringLiteral("/night"),
                          TestServer::Route("200 OK", TestServer::html(QStringLiteral("Night"),
                              QStringLiteral("<h1>Night</h1><p style='page-break-before:always'>"
                                             "Day</p>"))));
    }

    void pdfDocumentPrintsItsOwnPages_data()
    {
        QTest::addColumn<QPageRanges>("ranges");
        QTest::addColumn<QList<int>>("pages");
        QTest::newRow("all") << QPageRanges() << QList<int>{1, 2, 3};
        QPageRanges lastTwo;
        lastTwo.addRange(2, 3);
        QTest::newRow("2-3") << lastTwo << QList<int>{2, 3};
        QPageRanges ends;
        ends.addPage(1);
        ends.addRange(3, 7);
        QTest::newRow("1, 3-7 of 3") << ends << QList<int>{1, 3};
    }
    void pdfDocumentPrintsItsOwnPages()
    {
        QFETCH(QPageRanges, ranges);
        QFETCH(QList<int>, pages);
        WebBrowser browser;
        QVERIFY(show(browser, QStringLiteral("/files/doc.pdf")));
        const QString file = printToFile(browser, ranges, QTest::currentDataTag() + QStringLiteral(".pdf"));
        QVERIFY(!file.isEmpty());
        QPdfDocument printed;
        QCOMPARE(printed.load(file), QPdfDocument::Error::None);
        QCOMPARE(printed.pageCount(), pages.size());
        const QList<QColor> colours = pageColours(printed);
        for (int i = 0; i < pages.size(); ++i)
            QVERIFY2(near(colours[i], kPageColours[pages[i] - 1]),
                     qPrintable(QStringLiteral("sheet %1: %2").arg(i + 1).arg(colours[i].name())));
        if (ranges.isEmpty()) {
            // The whole document is the document itself, its text and all.
            QFile copy(file);
            QVERIFY(copy.open(QIODevice::ReadOnly));
            QCOMPARE(copy.readAll(), m_pdf);
            QVERIFY(printed.getAllText(1).text().contains(u'2'));
        }
    }

    // A web page prints as the engine lays it out, the pages chosen among them.
    void webPagePrintsAsLaidOut()
    {
        WebBrowser browser;
        QVERIFY(show(browser, QStringLiteral("/night")));
        QPdfDocument printed;
        QCOMPARE(printed.load(printToFile(browser, QPageRanges(), QStringLiteral("all.pdf"))),
                 QPdfDocument::Error::None);
        QCOMPARE(printed.pageCount(), 2);
        QVERIFY(printed.getAllText(0).text().contains(QLatin1String("Night")));
        QPageRanges second;
        second.addPage(2);
        QPdfDocument secondOnly;
        QCOMPARE(secondOnly.load(printToFile(browser, second, QStringLiteral("second.pdf"))),
                 QPdfDocument::Error::None);
        QCOMPARE(secondOnly.pageCount(), 1);
        QVERIFY(secondOnly.getAllText(0).text().contains(QLatin1String("Day")));
    }

    // Drawn on a printer (not a file of the engine's), the pages chosen alone come out; none
    // chosen among the document's is a failure, not an empty sheet.
    void paintedPagesFollowTheRanges()
    {
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_dir.filePath(QStringLiteral("painted.pdf")));
        printer.setFromTo(2, 2);
        QVERIFY(PagePrinter::paintPdf(m_pdf, &printer, 72));
        QPdfDocument painted;
        QCOMPARE(painted.load(printer.outputFileName()), QPdfDocument::Error::None);
        QCOMPARE(painted.pageCount(), 1);
        QVERIFY(near(pageColours(painted).value(0), kPageColours[1]));
        printer.setFromTo(4, 5);
        QVERIFY(!PagePrinter::paintPdf(m_pdf, &printer, 72));
    }

    void savedName_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        QTest::newRow("file name") << "http://h/a/doc.pdf?x=1" << "Title" << "doc.pdf";
        QTest::newRow("no extension") << "http://h/get" << "Title" << "get.pdf";
        QTest::newRow("capitals kept") << "http://h/A.PDF" << "" << "A.PDF";
        QTest::newRow("title") << "http://h/" << "Report: 2024" << "Report: 2024.pdf";
    }
    void savedName()
    {
        QFETCH(QString, address);
        QFETCH(QString, title);
        QFETCH(QString, name);
        QCOMPARE(PdfSource::fileName(QUrl(address), title), name);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestPagePrinter test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pageprinter.moc"
