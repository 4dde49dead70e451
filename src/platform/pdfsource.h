#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QFileDevice>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QUrl;
class QWebEnginePage;
class QWidget;

// The PDF document a page shows in the engine's own viewer, as the page has it: the page fetches
// it again with its cookies and login (from the engine's cache when it is there), and a local
// file is read from disk. Everything answers from the event loop; the interface never waits.
class PdfSource : public QObject
{
    Q_OBJECT
public:
    // What the page shows: a PDF document (its bytes), something else, or a PDF document that
    // could not be had (gone, too large, an error of the site, the page left meanwhile).
    enum class Shown { Other, Pdf, Failed };
    struct Document
    {
        Shown shown = Shown::Failed;
        QByteArray bytes;
    };

    // Larger documents are not read.
    static constexpr qint64 kMaxSize = 200LL * 1024 * 1024;

    // Asks the page what it shows and, for a PDF document, its bytes. done runs once, from the
    // event loop (never inside one of the engine's callbacks), unless context goes first.
    static void read(QWebEnginePage *page, QObject *context,
                     std::function<void(const Document &)> done);

    // The name a PDF document is saved under: the address's file name, else the title, ending
    // in ".pdf".
    static QString fileName(const QUrl &address, const QString &title);
    // The mode a saved document gets: that of a download (a new file of this process).
    static QFileDevice::Permissions savedFileMode();
    // The Save As dialog for the document, then the file written; a message when that fails.
    static void saveAs(QWidget *dialogParent, const QUrl &address, const QString &title,
                       const QByteArray &bytes);

private:
    PdfSource(QWebEnginePage *page, QObject *context, std::function<void(const Document &)> done);

    void start();
    void onStarted(const QVariant &answer);
    void poll();
    void onPolled(const QVariant &answer);
    void readFile(const QString &path);
    void finish(Shown shown, const QByteArray &bytes = QByteArray());

    QPointer<QWebEnginePage> m_page;
    std::function<void(const Document &)> m_done;
    const int m_id;
    QByteArray m_base64;
    double m_received = -1;
    QElapsedTimer m_sinceProgress;
    bool m_finished = false;
};
