/*
 * Tests a history store that keeps one row per visited address in a database file, each case on a
 * new file numbered inside one temporary folder. The cases check ordering and titles on revisits,
 * rejection of empty, blank and about:blank addresses, text kept exactly as given, two connections
 * sharing one file, and the file's owner-only mode. They also check the failure paths: a damaged
 * file is found by the integrity check and left untouched, a link planted in a shared folder or an
 * unusable path is not opened, and a file locked by another connection is retried after an
 * interval.
 */
#include "core/historystore.h"
#include "core/utctime.h"
#include "notafile.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

class TestHistoryStore : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Numbers the files handed out by freshFile, so the first call gives history-1.db and no two
    // cases share a database.
    int m_serial = 0;

    QString freshFile() { return m_dir.filePath(QStringLiteral("history-%1.db").arg(++m_serial)); }

    // A fixed UTC instant moved on by the given minutes, so at(5) lies five minutes after at(0)
    // and later visits compare as later.
    static QDateTime at(int minutes)
    {
        return UtcTime::at(QDate(2024, 3, 1), QTime(12, 0)).addSecs(minutes * 60);
    }

    // Keeps the entries' order, so a comparison of the list also checks the newest-first ordering.
    static QStringList urls(const QList<HistoryStore::Entry> &entries)
    {
        QStringList list;
        for (const HistoryStore::Entry &entry : entries)
            list.append(entry.url);
        return list;
    }

private slots:
    // Every file handed out lies in m_dir, so the run stops here if that folder could not be made.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void oneRowPerAddressNewestFirst()
    {
        HistoryStore store(freshFile());
        QVERIFY(store.isOpen());
        QVERIFY(store.addVisit(QStringLiteral("http://a.example/"), QStringLiteral("A"), at(1)));
        QVERIFY(store.addVisit(QStringLiteral("http://b.example/"), QStringLiteral("B"), at(2)));
        QVERIFY(store.addVisit(QStringLiteral("http://c.example/"), QStringLiteral("C"), at(3)));
        // A revisit moves the address to the front and takes the new title ...
        QVERIFY(store.addVisit(QStringLiteral("http://a.example/"), QStringLiteral("A2"), at(4)));
        // ... but a visit without a title keeps the one it had.
        QVERIFY(store.addVisit(QStringLiteral("http://b.example/"), QString(), at(5)));

        // Last visits are b at(5), a at(4) and c at(3), which gives the order b, a, c.
        const QList<HistoryStore::Entry> entries = store.snapshot();
        QCOMPARE(urls(entries), QStringList({QStringLiteral("http://b.example/"),
                                             QStringLiteral("http://a.example/"),
                                             QStringLiteral("http://c.example/")}));
        QCOMPARE(entries.at(0).title, QStringLiteral("B"));
        QCOMPARE(entries.at(0).lastVisit, at(5));
        // The time read back must still carry the UTC spec, not only the same instant.
        QCOMPARE(entries.at(0).lastVisit.timeSpec(), Qt::UTC);
        QCOMPARE(entries.at(1).title, QStringLiteral("A2"));
        QCOMPARE(entries.at(1).lastVisit, at(4));
    }

    // A store whose header is whole but whose pages are damaged opens, and the check finds it:
    // from then on it is not open, and the file is left as it is.
    void damagedStoreIsFound()
    {
        const QString file = m_dir.filePath(QStringLiteral("damaged.db"));
        {
            HistoryStore store(file);
            // A newly created file passes the check, so the failure further down comes from the
            // damage alone.
            QVERIFY(store.checkIntegrity());
            // Each visit is a transaction of its own, so a few long rows fill the pages rather
            // than thousands of short ones.
            const QString longTitle(1000, QLatin1Char('t'));
            for (int i = 0; i < 50; ++i)
                QVERIFY(store.addVisit(QStringLiteral("http://site%1.example/").arg(i), longTitle));
        }
        QFile damage(file);
        QVERIFY(damage.open(QIODevice::ReadWrite));
        // The write at 2 * 4096 = 8192 replaces the third 4096-byte page and leaves the first
        // page, with the header, whole; the size check makes sure that page lies inside the file.
        QVERIFY(damage.size() > 4 * 4096);
        QVERIFY(damage.seek(2 * 4096));
        damage.write(QByteArray(4096, '\xab'));
        damage.close();
        // Read before the store reopens, so the last comparison shows that the failed check
        // neither rewrote nor repaired the file.
        QByteArray before;
        QVERIFY(damage.open(QIODevice::ReadOnly));
        before = damage.readAll();
        damage.close();

        HistoryStore store(file);
        QVERIFY(!store.checkIntegrity());
        QVERIFY(!store.isOpen());
        // Once the check has failed, writes are refused as well.
        QVERIFY(!store.addVisit(QStringLiteral("http://new.example/"), {}));
        QVERIFY(damage.open(QIODevice::ReadOnly));
        QCOMPARE(damage.readAll(), before);
    }

    void ignoredAddresses_data()
    {
        QTest::addColumn<QString>("url");
        // Each row must make addVisit return false and leave the store empty, whatever the case of
        // the letters.
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks") << QStringLiteral("  \t");
        QTest::newRow("about:blank") << QStringLiteral("about:blank");
        QTest::newRow("upper case") << QStringLiteral("ABOUT:BLANK");
    }

    void ignoredAddresses()
    {
        QFETCH(QString, url);
        HistoryStore store(freshFile());
        QVERIFY(!store.addVisit(url, QStringLiteral("title")));
        QVERIFY(store.snapshot().isEmpty());
    }

    void textIsStoredAsGiven_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("title");
        QTest::newRow("quotes") << QStringLiteral("http://q.example/?a='1'&b=\"2\"")
                                << QStringLiteral("It's \"quoted\"");
        QTest::newRow("statement") << QStringLiteral("http://x.example/');DROP TABLE history;--")
                                   << QStringLiteral("'); DELETE FROM history; --");
        QTest::newRow("unicode") << QStringLiteral("http://例え.jp/パス")
                                 << QStringLiteral("日本語 — ünïcödé 😀");
    }

    void textIsStoredAsGiven()
    {
        QFETCH(QString, url);
        QFETCH(QString, title);
        HistoryStore store(freshFile());
        // The row under test gets the later time at(2), so it comes first in the snapshot and
        // entries.at(0) is the one checked.
        QVERIFY(store.addVisit(QStringLiteral("http://first.example/"), QStringLiteral("1"), at(1)));
        QVERIFY(store.addVisit(url, title, at(2)));
        const QList<HistoryStore::Entry> entries = store.snapshot();
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries.at(0).url, url);
        QCOMPARE(entries.at(0).title, title);
    }

    void sharedFileUserOnlyAndClear()
    {
        const QString file = freshFile();
        HistoryStore writer(file);
        // Both connections stay open together; the reader sees the writer's row without reopening.
        HistoryStore reader(file); // a second connection on the same file at the same time
        QVERIFY(writer.isOpen() && reader.isOpen());
        QVERIFY(writer.addVisit(QStringLiteral("http://a.example/"), QStringLiteral("A")));
        QCOMPARE(reader.snapshot().size(), 1);
        // The group and other read and write bits; none of them may be set, so only the owner can
        // read or write the file.
        const auto mask = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
            | QFileDevice::WriteOther;
        QCOMPARE(QFile::permissions(file) & mask, QFileDevice::Permissions());

        // A clear through one connection empties the file for the other, and adding afterwards
        // still works, so the table is left usable.
        QVERIFY(reader.clear());
        QVERIFY(writer.snapshot().isEmpty());
        QVERIFY(writer.addVisit(QStringLiteral("http://b.example/"), QStringLiteral("B")));
        QCOMPARE(reader.snapshot().size(), 1);
    }

    // The store is not opened through a link another user put in a sticky folder everyone may
    // write in: the database it leads to keeps its mode.
    void plantedLinkIsNotOpened()
    {
        const QString database = freshFile();
        QVERIFY(HistoryStore(database).isOpen());
        // Gives group and others read access, so a change of mode made through the link would show
        // in the last comparison.
        const auto shared = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ReadGroup | QFileDevice::ReadOther;
        QVERIFY(QFile::setPermissions(database, shared));
        const QString folder = m_dir.filePath(QStringLiteral("shared"));
        QVERIFY(NotAFile::makeSharedFolder(folder));
        if (!NotAFile::plantLink(database, folder + QStringLiteral("/history.db")))
            QSKIP("Only root can make a link that is another user's");
        HistoryStore store(folder + QStringLiteral("/history.db"));
        QVERIFY(!store.isOpen());
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                            QFileDevice::ReadOther | QFileDevice::WriteOther;
        // The group and other bits are exactly the ones set before, so opening through the link
        // changed nothing.
        QCOMPARE(QFile::permissions(database) & others, shared & others);
    }

    void unusableFileFailsQuietly_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("folderIsFile");
        // The first row is 4096 bytes that are no database; the second leaves an empty file and
        // puts the store's path below it, so its folder is a plain file.
        QTest::newRow("not a database") << QByteArray(4096, 'x') << false;
        QTest::newRow("folder is a file") << QByteArray() << true;
    }

    void unusableFileFailsQuietly()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, folderIsFile);
        QString file = freshFile();
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        if (folderIsFile)
            file += QStringLiteral("/history.db");
        HistoryStore store(file);
        QVERIFY(!store.addVisit(QStringLiteral("http://a.example/"), QStringLiteral("A")));
        QVERIFY(store.snapshot().isEmpty());
        QVERIFY(!store.clear());
    }

    void lockedStoreKeepsVisitsUntilFree()
    {
        // Another program holds the file locked: nothing stalls, no damage is assumed, and the
        // visits of the meantime are written once it lets go.
        const QString file = freshFile();
        { HistoryStore create(file); }
        // A connection under its own name, so it does not clash with the store's connection.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(file);
        QVERIFY(other.open());
        QSqlQuery lock(other);
        // The exclusive transaction holds the file until COMMIT, so the store opened next finds it
        // locked rather than open.
        QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        {
            HistoryStore store(file);
            QVERIFY(!store.isOpen());
            QVERIFY(store.isLocked());
            // At 60000 ms no retry falls within the test, so the refusal after COMMIT shows the
            // interval is honoured.
            store.setLockRetryInterval(60000);
            QVERIFY(!store.addVisit(QStringLiteral("http://a.example/"), QStringLiteral("A")));
            QVERIFY(lock.exec(QStringLiteral("COMMIT")));
            // Not tried again before the interval has passed.
            QVERIFY(!store.addVisit(QStringLiteral("http://b.example/"), QStringLiteral("B")));
            QVERIFY(store.isLocked());
            // QTRY_VERIFY repeats the visit until it succeeds or the store opens, within 10000 ms.
            store.setLockRetryInterval(100); // five seconds otherwise
            QTRY_VERIFY_WITH_TIMEOUT(store.addVisit(QStringLiteral("http://b.example/"), QStringLiteral("B"))
                                         || store.isOpen(), 10000);
            // Visits keep the millisecond: c is the latest only once the clock has moved on.
            const qint64 bAdded = QDateTime::currentMSecsSinceEpoch();
            // Waits for the millisecond clock to move, so c's visit is strictly later than b's.
            QTRY_VERIFY(QDateTime::currentMSecsSinceEpoch() > bAdded);
            QVERIFY(store.addVisit(QStringLiteral("http://c.example/"), QStringLiteral("C")));
            QVERIFY(!store.isLocked());
            QCOMPARE(store.addresses().first(), QStringLiteral("http://c.example/"));
            // a was refused while the file was locked, yet it is stored now, so the visits of that
            // time were kept.
            QVERIFY(store.addresses().contains(QStringLiteral("http://a.example/")));
        }
        // The query, the connection and the handle are let go first, because Qt warns when a
        // connection is removed while still in use.
        lock = QSqlQuery();
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
    }
};

// Builds a main that runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestHistoryStore)
#include "tst_historystore.moc"
