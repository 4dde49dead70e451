#include "pdfsource.h"

#include "downloadmanager.h"

#include "core/downloadfilename.h"
#include "core/filedialogfolder.h"
#include "core/strings.h"
#include "core/userfile.h"
#include "widgets/plainmessagebox.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFutureWatcher>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QtConcurrent>

#include <sys/stat.h>

namespace {

// "%1 could not be saved."
constexpr int kNotSavedText = 14956;

// The page is asked again this often while it fetches, and given up on when its fetch has not
// moved for kStallMs.
constexpr int kPollMs = 50;
constexpr int kStallMs = 30000;
// The document comes back in parts of this many base64 characters, each well within what one
// answer of a script may carry.
constexpr int kPartChars = 8 * 1024 * 1024;

// Run in a world of the program's own, which the page's scripts do not see. "other" for a page
// that is no PDF document, "file" for a local one, else "pdf": the fetch runs, and its bytes wait
// in window.__quarvelPdf[id] for the polls.
constexpr char kStartScript[] = R"JS((function (id, limit) {
    if (document.contentType !== 'application/pdf')
        return 'other';
    if (location.protocol === 'file:')
        return 'file';
    const jobs = window.__quarvelPdf || (window.__quarvelPdf = {});
    const job = jobs[id] = { received: 0, data: null, failed: false, at: 0,
                             abort: new AbortController() };
    const tooLarge = new Error('too large');
    fetch(location.href, { credentials: 'include', cache: 'force-cache',
                           signal: job.abort.signal })
        .then(async answer => {
            if (!answer.ok || !answer.body
                || Number(answer.headers.get('content-length')) > limit)
                throw tooLarge;
            const reader = answer.body.getReader();
            const parts = [];
            for (;;) {
                const { done, value } = await reader.read();
                if (done)
                    break;
                job.received += value.length;
                if (job.received > limit)
                    throw tooLarge;
                parts.push(value);
            }
            const url = await new Promise((ok, no) => {
                const file = new FileReader();
                file.onload = () => ok(file.result);
                file.onerror = no;
                file.readAsDataURL(new Blob(parts));
            });
            job.data = url.slice(url.indexOf(',') + 1);
        })
        .catch(() => { job.failed = true; job.abort.abort(); });
    return 'pdf';
})(%1, %2))JS";

// null when the fetch failed (or the page is another one now), the bytes fetched so far while it
// runs, else the next part of the document: [part, last].
constexpr char kPollScript[] = R"JS((function (id, size, giveUp) {
    const jobs = window.__quarvelPdf || {};
    const job = jobs[id];
    if (!job)
        return null;
    if (job.failed || giveUp) {
        job.abort.abort();
        delete jobs[id];
        return null;
    }
    if (job.data === null)
        return job.received;
    const part = job.data.substr(job.at, size);
    job.at += part.length;
    const last = job.at >= job.data.length;
    if (last)
        delete jobs[id];
    return [part, last];
})(%1, %2, %3))JS";

int nextId()
{
    static int id = 0;
    return ++id;
}

} // namespace

PdfSource::PdfSource(QWebEnginePage *page, QObject *context,
                     std::function<void(const Document &)> done)
    : QObject(context), m_page(page), m_done(std::move(done)), m_id(nextId())
{
    if (page)
        connect(page, &QObject::destroyed, this, [this] { finish(Shown::Failed); });
}

void PdfSource::read(QWebEnginePage *page, QObject *context,
                     std::function<void(const Document &)> done)
{
    (new PdfSource(page, context, std::move(done)))->start();
}

void PdfSource::start()
{
    if (!m_page) {
        finish(Shown::Failed);
        return;
    }
    QPointer<PdfSource> self(this);
    m_page->runJavaScript(QString::fromLatin1(kStartScript).arg(m_id).arg(kMaxSize),
                          QWebEngineScript::ApplicationWorld, [self](const QVariant &answer) {
                              if (self)
                                  self->onStarted(answer);
                          });
}

void PdfSource::onStarted(const QVariant &answer)
{
    const QString kind = answer.toString();
    if (kind == QLatin1String("other")) {
        finish(Shown::Other);
    } else if (kind == QLatin1String("file") && m_page && m_page->url().isLocalFile()) {
        readFile(m_page->url().toLocalFile());
    } else if (kind == QLatin1String("pdf")) {
        m_sinceProgress.start();
        QTimer::singleShot(kPollMs, this, &PdfSource::poll);
    } else if (kind == QLatin1String("file")) {
        finish(Shown::Failed);
    } else {
        // No answer (a page that runs no scripts, or none yet): taken for what it looks like.
        finish(Shown::Other);
    }
}

void PdfSource::poll()
{
    if (!m_page) {
        finish(Shown::Failed);
        return;
    }
    const bool giveUp = m_sinceProgress.hasExpired(kStallMs);
    QPointer<PdfSource> self(this);
    m_page->runJavaScript(QString::fromLatin1(kPollScript)
                              .arg(m_id)
                              .arg(kPartChars)
                              .arg(giveUp ? QLatin1String("true") : QLatin1String("false")),
                          QWebEngineScript::ApplicationWorld, [self](const QVariant &answer) {
                              if (self)
                                  self->onPolled(answer);
                          });
}

void PdfSource::onPolled(const QVariant &answer)
{
    if (answer.typeId() == QMetaType::QVariantList) {
        const QVariantList part = answer.toList();
        m_base64 += part.value(0).toString().toLatin1();
        if (!part.value(1).toBool()) {
            QTimer::singleShot(0, this, &PdfSource::poll);
            return;
        }
        const QByteArray bytes = QByteArray::fromBase64(m_base64);
        m_base64.clear();
        finish(bytes.isEmpty() || bytes.size() > kMaxSize ? Shown::Failed : Shown::Pdf, bytes);
        return;
    }
    bool isNumber = false;
    const double received = answer.toDouble(&isNumber);
    if (!answer.isValid() || !isNumber) {
        finish(Shown::Failed);
        return;
    }
    if (received != m_received) {
        m_received = received;
        m_sinceProgress.start();
    }
    QTimer::singleShot(kPollMs, this, &PdfSource::poll);
}

void PdfSource::readFile(const QString &path)
{
    // Off the interface thread: the file may be large, or on a slow disk.
    auto *watcher = new QFutureWatcher<QByteArray>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        const QByteArray bytes = watcher->result();
        finish(bytes.isEmpty() ? Shown::Failed : Shown::Pdf, bytes);
    });
    watcher->setFuture(QtConcurrent::run([path] {
        QByteArray bytes;
        return UserFile::read(path, &bytes, kMaxSize) ? bytes : QByteArray();
    }));
}

void PdfSource::finish(Shown shown, const QByteArray &bytes)
{
    if (m_finished)
        return;
    m_finished = true;
    // From the event loop: the caller may open a dialog, which must not run inside the engine's
    // callback.
    QMetaObject::invokeMethod(
        this,
        [this, document = Document{shown, bytes}] {
            const auto done = std::move(m_done);
            deleteLater();
            done(document);
        },
        Qt::QueuedConnection);
}

QString PdfSource::fileName(const QUrl &address, const QString &title)
{
    QString name = DownloadFileName::clean(address.fileName(), QString());
    if (name.isEmpty())
        name = DownloadFileName::clean(title, QStringLiteral("document"));
    if (!name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        name += QLatin1String(".pdf");
    return name;
}

QFileDevice::Permissions PdfSource::savedFileMode()
{
    // That of a download.
    const mode_t mode = DownloadManager::newFileMode();
    QFileDevice::Permissions permissions;
    if (mode & S_IRUSR)
        permissions |= QFileDevice::ReadOwner | QFileDevice::ReadUser;
    if (mode & S_IWUSR)
        permissions |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
    if (mode & S_IRGRP)
        permissions |= QFileDevice::ReadGroup;
    if (mode & S_IWGRP)
        permissions |= QFileDevice::WriteGroup;
    if (mode & S_IROTH)
        permissions |= QFileDevice::ReadOther;
    if (mode & S_IWOTH)
        permissions |= QFileDevice::WriteOther;
    return permissions;
}

void PdfSource::saveAs(QWidget *dialogParent, const QUrl &address, const QString &title,
                       const QByteArray &bytes)
{
    const QString path = QFileDialog::getSaveFileName(
        dialogParent, QString(),
        QDir(FileDialogFolder::startFolder()).filePath(fileName(address, title)),
        QStringLiteral("PDF document (*.pdf)"));
    if (path.isEmpty())
        return;
    FileDialogFolder::remember(path);
    // A refused save is kept beside and told of by the program once; a failed one is told here.
    if (UserFile::saveOrKeep(path, bytes, savedFileMode()) == UserFile::Saved::Failed)
        plainMessageBox(dialogParent, QMessageBox::Warning, loadResString(100),
                        loadResString(kNotSavedText).arg(QDir::toNativeSeparators(path)));
}
