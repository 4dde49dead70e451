#pragma once

#include <QObject>
#include <QPageLayout>
#include <QPointer>

#include <functional>
#include <memory>

class QPrinter;
class QPrintPreviewWidget;
class QWebEnginePage;
class QWebEngineView;
class QWidget;

// Print, print preview and page setup of one page. The engine lays the page out as a PDF
// document first (asynchronously); the preview and a printer then draw that document's pages,
// and printing to a PDF file writes the engine's document itself. A page that shows a PDF
// document (the engine's viewer) prints that document instead, as it is. One print runs at a
// time in the whole program: a print or preview asked for meanwhile is refused with a message.
// What the printing is doing shows as status texts.
class PagePrinter : public QObject
{
    Q_OBJECT
public:
    // Prints the page the view shows at the time of each command.
    PagePrinter(QWebEngineView *view, QWidget *dialogParent);
    ~PagePrinter() override;

    // The print dialog, then the print.
    void print();
    // The print on a printer set up as the print dialog leaves it (its paper, pages and output
    // file), without the dialog.
    void printOn(std::shared_ptr<QPrinter> printer);
    // The page laid out, then the preview window with its pages.
    void printPreview();
    // The page setup dialog; its choice applies to the prints and previews that follow.
    void pageSetup();

    // Whether a print or preview runs in the program (from its dialog to the end of the print),
    // and whether it is this one's.
    static bool isBusy();
    bool isRunning() const { return m_running; }

    // Draws the pages of a PDF document the printer's page ranges choose (every page when none
    // is chosen) onto the printer, one a sheet, each as a picture of the printer's resolution (at
    // most dpiLimit dots per inch). False when the document cannot be read or none of its pages
    // is chosen.
    static bool paintPdf(const QByteArray &pdf, QPrinter *printer, int dpiLimit);

signals:
    // A text for the status bar: preparing, printing, finished or failed.
    void statusChanged(const QString &text);
    // The print or preview that ran is over: cancelled, printed or failed.
    void finished();

private:
    // Takes the one print of the program; false (and a message) when another runs.
    bool begin();
    void end(const QString &status);
    void layOut(const QPageLayout &layout, std::function<void(const QByteArray &)> done);
    // The preview of firstPdf; pages laid out by the engine are laid out again for another
    // paper, a PDF document's own pages are what they are.
    void showPreview(const QByteArray &firstPdf, bool laidOut);
    // The print of a print that began.
    void send(std::shared_ptr<QPrinter> printer);

    QWebEnginePage *page() const;

    QPointer<QWebEngineView> m_view;
    QPointer<QWidget> m_dialogParent;
    bool m_running = false;
};
