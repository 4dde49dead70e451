#include "core/foldersnapshot.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

} // namespace

// One of the program's folders put back as it was before a start that kept nothing: gone when
// it was not there, empty when it was empty, untouched when it held anything.
class TestFolderSnapshot : public QObject
{
    Q_OBJECT

private slots:
    // What a first start made (databases, a cache, the engine's folders) goes, and a link made
    // in it goes without what it leads to.
    void absentFolderGoesWithAllMadeInIt()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("Quarvel");
        const FolderSnapshot snapshot = FolderSnapshot::of(folder);
        QVERIFY(snapshot.isRestorable());
        QVERIFY(snapshot.restore()); // nothing there, nothing to do

        const QString outside = dir.filePath("outside");
        QVERIFY(QDir().mkpath(outside));
        QVERIFY(writeFile(outside + "/keep.txt", "someone's"));
        QVERIFY(QDir().mkpath(folder + "/engine/Local Storage"));
        QVERIFY(writeFile(folder + "/history.db", "db"));
        QVERIFY(writeFile(folder + "/engine/Cookies", "c"));
        QVERIFY(QFile::link(outside, folder + "/engine/link"));
        QVERIFY(snapshot.restore());
        QVERIFY(!QFileInfo::exists(folder));
        QCOMPARE(entriesOf(outside), QStringList{"keep.txt"});

        // A link put where the folder was goes, not what it leads to.
        QVERIFY(QFile::link(outside, folder));
        QVERIFY(snapshot.restore());
        QVERIFY(!QFileInfo(folder).isSymLink());
        QCOMPARE(entriesOf(outside), QStringList{"keep.txt"});
    }

    void emptyFolderIsEmptiedAndStays()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("Quarvel");
        QVERIFY(QDir().mkpath(folder));
        const FolderSnapshot snapshot = FolderSnapshot::of(folder);
        QVERIFY(snapshot.isRestorable());
        QVERIFY(QDir().mkpath(folder + "/engine/GPUCache"));
        QVERIFY(writeFile(folder + "/.hidden", "h"));
        QVERIFY(snapshot.restore());
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(entriesOf(folder), QStringList());
    }

    // A folder that held anything may now hold the user's own files under new names (a file
    // moved aside as unreadable): nothing in it is touched, nor is anything that is no folder.
    void folderThatHeldAnythingIsLeftAlone()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("Quarvel");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeFile(folder + "/Quarvel.ini", "[Settings]"));
        const FolderSnapshot holding = FolderSnapshot::of(folder);
        QVERIFY(!holding.isRestorable());
        QVERIFY(writeFile(folder + "/Quarvel.ini.unreadable-2024", "kept"));
        QVERIFY(holding.restore());
        QCOMPARE(entriesOf(folder).size(), 2);

        const QString file = dir.filePath("plain");
        QVERIFY(writeFile(file, "x"));
        const FolderSnapshot notAFolder = FolderSnapshot::of(file);
        QVERIFY(!notAFolder.isRestorable());
        QVERIFY(notAFolder.restore());
        QVERIFY(QFileInfo(file).isFile());
    }
};

QTEST_GUILESS_MAIN(TestFolderSnapshot)
#include "tst_foldersnapshot.moc"
