/*
 * Walks a favorites folder depth-first and records each folder as a node (parent key, key, shown
 * text) and each ".url" shortcut as a record holding the address read from the file. Shortcuts
 * directly in a folder named Links also go into two parallel lists of names and addresses, up to
 * kMaxLinks. Keys are full paths built by childKey from the root path given to scan, which must
 * run before the lists are read. While walking, pump calls a caller-set callback about every 20 ms
 * so events can be handled, and a false answer stops the scan. cacheData writes nodes and records
 * as quoted comma-separated lines under a count of nodes; readCache and parseFields read that text
 * back.
 */
#include "favoritesscan.h"

#include "core/userfile.h"
#include "platform/urlshortcut.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

namespace {

// The least time between two calls of the pump callback; scan starts m_lastPump this far back, so
// the first pump call runs it.
constexpr qint64 kPumpIntervalMs = 20;
const QString kLinksFolder = QStringLiteral("Links");
const QString kShortcutSuffix = QStringLiteral(".url");

// A name that would break a cache line (or that no one types) is not listed.
bool hasControlChars(const QString &name)
{
    // Codes 0 to 31 and 127 count. readCache splits on every line feed, even inside quotes, so a
    // name holding one could not be read back.
    for (QChar c : name) {
        if (c.unicode() < 32 || c.unicode() == 127)
            return true;
    }
    return false;
}

// Each inner quote is doubled: a"b is written as "a""b", which parseFields reads back as a"b.
void appendQuoted(QString &text, const QString &field)
{
    text += QLatin1Char('"');
    if (field.contains(QLatin1Char('"')))
        text += QString(field).replace(QLatin1Char('"'), QLatin1String("\"\""));
    else
        text += field;
    text += QLatin1Char('"');
}

// Ends with CR LF; readCache splits on the LF and drops the CR again.
void appendLine(QString &text, const QString &a, const QString &b, const QString &c)
{
    appendQuoted(text, a);
    text += QLatin1Char(',');
    appendQuoted(text, b);
    text += QLatin1Char(',');
    appendQuoted(text, c);
    text += QLatin1String("\r\n");
}

// One clock for every scan, started on first use; only differences of its elapsed time are used,
// so when it started does not matter.
QElapsedTimer &scanClock()
{
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer;
}

} // namespace

// Adds a slash only when the parent lacks one: ("/fav", "News") gives "/fav/News", ("/", "News")
// gives "/News", and an empty parent gives the name alone.
QString FavoritesScan::childKey(const QString &parentKey, const QString &name)
{
    if (parentKey.isEmpty() || parentKey.endsWith(QLatin1Char('/')))
        return parentKey + name;
    return parentKey + QLatin1Char('/') + name;
}

// The visited set and the entry count are reset too, so a second scan of the same folder lists
// everything again.
void FavoritesScan::clear()
{
    m_folders.clear();
    m_records.clear();
    m_linkNames.clear();
    m_linkUrls.clear();
    m_seen.clear();
    m_rootCanonical.clear();
    m_entries = 0;
}

bool FavoritesScan::scan(const QString &folderPath)
{
    clear();
    m_lastPump = scanClock().elapsed() - kPumpIntervalMs; // the first entry lets events run
    QString root = folderPath;
    // "/a/fav//" becomes "/a/fav", while a lone "/" is kept, so the root key and the canonical
    // prefix line up with the keys of children.
    while (root.size() > 1 && root.endsWith(QLatin1Char('/')))
        root.chop(1);
    // Empty when the folder does not exist; leadsInside then treats every link as leading outside.
    m_rootCanonical = QFileInfo(root).canonicalFilePath();
    return scanFolder(QString(), QString(), root);
}

// The added slash keeps a target "/fav2" from counting as inside "/fav". A link whose target
// cannot be resolved gives false and is skipped.
bool FavoritesScan::leadsInside(const QFileInfo &link) const
{
    const QString target = link.canonicalFilePath();
    return !target.isEmpty() && !m_rootCanonical.isEmpty()
        && (target == m_rootCanonical || target.startsWith(m_rootCanonical + QLatin1Char('/')));
}

// Between calls it returns true without calling anything, and with no callback set the scan always
// goes on. The time is read again afterwards, so time spent in the callback does not shorten the
// next wait.
bool FavoritesScan::pump()
{
    const qint64 now = scanClock().elapsed();
    if (now - m_lastPump < kPumpIntervalMs)
        return true;
    const bool goOn = !m_pump || m_pump();
    m_lastPump = scanClock().elapsed();
    return goOn;
}

// Returns false only when the pump callback asks to stop; a folder that cannot be read still
// returns true.
bool FavoritesScan::scanFolder(const QString &parentKey, const QString &name, const QString &path)
{
    const bool isRoot = parentKey.isEmpty();
    // The root's key is its path plus a slash ("/fav" gives "/fav/"), so the keys of entries below
    // it are full paths that readUrlShortcut can open.
    const QString key = isRoot ? childKey(path, QString()) : childKey(parentKey, name);
    m_folders.append({parentKey, key, isRoot ? QStringLiteral("Favorites") : name});

    const QString canonical = QFileInfo(path).canonicalFilePath();
    // A folder reached twice, through a link or a loop, gets a node each time but is walked only
    // once; an empty canonical path means it cannot be resolved.
    if (canonical.isEmpty() || m_seen.contains(canonical))
        return pump();
    m_seen.insert(canonical);
    // Matched case-sensitively, and only for the folder itself: a subfolder of Links gets false
    // from its own name.
    const bool inLinks = name == kLinksFolder;

    // In the order of their names, as a person reads them: "apple" beside "Apple", not after
    // every capital.
    const QDir dir(path);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                          QDir::Name | QDir::IgnoreCase);
    // Listing a large folder can take a while, so events get a turn before its entries are
    // handled.
    if (!pump())
        return false;
    for (const QFileInfo &entry : entries) {
        // m_entries counts over the whole scan: once past kMaxEntries, every later folder also
        // stops at its first entry, and callers still get true.
        if (++m_entries > kMaxEntries)
            return true; // a folder this large is shown in part
        const QString entryName = entry.fileName();
        // A link leading inside the root is followed like a folder; m_seen keeps its target from
        // being walked twice.
        if (hasControlChars(entryName) || (entry.isSymLink() && !leadsInside(entry)))
            continue;
        if (entry.isDir()) {
            if (!scanFolder(key, entryName, entry.filePath()))
                return false;
            continue;
        }
        // "News.url" or "News.URL" is the shortcut "News"; a file named only ".url" is not, since
        // its name would be empty. Other files are ignored.
        if (entryName.size() > kShortcutSuffix.size()
            && entryName.endsWith(kShortcutSuffix, Qt::CaseInsensitive)) {
            addRecord(key, entryName.chopped(kShortcutSuffix.size()), inLinks, QString());
        }
        if (!pump())
            return false;
    }
    return true;
}

// The i-th name in m_linkNames always goes with the i-th address in m_linkUrls, since both are
// appended together or not at all.
void FavoritesScan::addRecord(const QString &folder, const QString &name, bool inLinks,
                              const QString &url)
{
    Record record{folder, name, url};
    if (record.url.isEmpty())
        record.url = readUrlShortcut(childKey(folder, name));
    if (inLinks && m_linkNames.size() < kMaxLinks) {
        m_linkNames.append(record.name);
        m_linkUrls.append(record.url);
    }
    m_records.append(std::move(record));
}

std::optional<QByteArray> FavoritesScan::cacheData(const QList<Node> &nodes,
                                                   const QList<Record> &records,
                                                   const std::function<bool()> &tick)
{
    QString text = QString::number(nodes.size()) + QLatin1String("\r\n");
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        const Node &node = nodes.at(i);
        // The root's parent key is empty and would look like a missing field, so "first" is
        // written; readCache empties the first node's parent whatever it holds.
        appendLine(text, i == 0 ? QStringLiteral("first") : node.parentKey, node.key, node.text);
        // tick runs after every line; a false answer abandons the text and no data is returned.
        if (tick && !tick())
            return std::nullopt;
    }
    for (const Record &record : records) {
        appendLine(text, record.folder, record.name, record.url);
        if (tick && !tick())
            return std::nullopt;
    }
    return text.toUtf8();
}

QStringList FavoritesScan::parseFields(QStringView line)
{
    // A quote ends a field when a comma and the next field's quote, or the line's end, follow
    // it; a doubled quote is one quote; any other quote is part of the text (older caches did
    // not double inner quotes).
    QStringList fields;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i < n) {
        // Text before a field's opening quote is skipped, so a line without quotes gives no
        // fields.
        while (i < n && line.at(i) != QLatin1Char('"'))
            ++i;
        if (i >= n)
            break;
        ++i; // opening quote
        QString field;
        while (i < n) {
            const QChar c = line.at(i);
            if (c != QLatin1Char('"')) {
                field += c;
                ++i;
                continue;
            }
            if (i + 1 < n && line.at(i + 1) == QLatin1Char('"')) {
                field += c;
                i += 2;
                continue;
            }
            // Traced: "say "hi" now","x" gives [say "hi" now, x], since the quotes around hi are
            // followed by neither the line's end nor a comma and quote.
            const bool atEnd = i + 1 >= n;
            const bool beforeNext = i + 2 < n && line.at(i + 1) == QLatin1Char(',')
                && line.at(i + 2) == QLatin1Char('"');
            if (atEnd || beforeNext) {
                ++i;
                break;
            }
            field += c;
            ++i;
        }
        // A field still open at the line's end keeps what was read.
        fields.append(field);
        if (i < n && line.at(i) == QLatin1Char(','))
            ++i;
    }
    return fields;
}

// Every false return comes before any line is added, so on failure both lists are empty. A file
// with fewer lines than its count still gives true.
bool FavoritesScan::readCache(const QString &path, QList<Node> *nodes, QList<Record> *records)
{
    nodes->clear();
    records->clear();
    QByteArray data;
    if (!UserFile::read(path, &data))
        return false;
    const QString text = QString::fromUtf8(data);
    QList<QStringView> lines = QStringView(text).split(QLatin1Char('\n'));
    if (lines.isEmpty())
        return false;
    bool ok = false;
    // trimmed also takes off the CR; a count that is no number or is negative refuses the whole
    // file.
    const qsizetype count = lines.takeFirst().trimmed().toLongLong(&ok);
    if (!ok || count < 0)
        return false;
    for (QStringView raw : lines) {
        if (raw.endsWith(QLatin1Char('\r')))
            raw.chop(1);
        // Blank lines are skipped and do not count toward the nodes.
        if (raw.isEmpty())
            continue;
        QStringList fields = parseFields(raw);
        // A damaged line with fewer than three fields gets empty ones, so at() never reads past
        // the list.
        fields.resize(3);
        // The first count lines become nodes and the rest records: a count of 2 with five lines
        // gives two nodes and three records.
        if (nodes->size() < count) {
            if (nodes->isEmpty())
                fields[0].clear();
            nodes->append({fields.at(0), fields.at(1), fields.at(2)});
        } else {
            records->append({fields.at(0), fields.at(1), fields.at(2)});
        }
    }
    return true;
}
