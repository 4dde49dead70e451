#include "foldersnapshot.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

#include <cerrno>

namespace {

// What stands at path, without following a link.
bool statOf(const QString &path, struct stat *status)
{
    return ::lstat(QFile::encodeName(path).constData(), status) == 0;
}

// Removes the entry at path: a folder with all it holds (links in it removed, not followed),
// anything else by itself. Another thread of the program (the web engine's) may still be
// writing in a folder: one that filled while it was removed is tried again.
bool removeEntry(const QString &path)
{
    struct stat status;
    if (!statOf(path, &status))
        return true;
    if (!S_ISDIR(status.st_mode))
        return QFile::remove(path);
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (QDir(path).removeRecursively())
            return true;
    }
    return false;
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

} // namespace

FolderSnapshot FolderSnapshot::of(const QString &path)
{
    FolderSnapshot snapshot;
    snapshot.m_path = path;
    struct stat status;
    if (!statOf(path, &status))
        snapshot.m_state = errno == ENOENT ? State::Nothing : State::Unknown;
    else if (S_ISDIR(status.st_mode))
        snapshot.m_state = entriesOf(path).isEmpty() ? State::Empty : State::Holding;
    return snapshot;
}

bool FolderSnapshot::restore() const
{
    if (!isRestorable())
        return true;
    struct stat status;
    if (!statOf(m_path, &status))
        return true;
    if (m_state == State::Nothing)
        return removeEntry(m_path);
    // Empty before: what stands in it now came since. A link put where the folder was is left.
    if (!S_ISDIR(status.st_mode))
        return false;
    bool removed = true;
    for (const QString &name : entriesOf(m_path))
        removed = removeEntry(m_path + QLatin1Char('/') + name) && removed;
    return removed;
}
