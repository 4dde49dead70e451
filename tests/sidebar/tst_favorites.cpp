/*
 * Exercises the Favorites sidebar against a real folder tree. initTestCase fills the folder that
 * FavoritesTree::favoritesFolder() names with .url shortcuts, links and awkward names. Each slot
 * then loads that tree through FavoritesTree, FavoritesScan, the add dialog or the organize
 * dialog, and checks the tree items, the AppState link lists, the cache file and the files on
 * disk. The scanning slots all read the same fixture, so its shortcut counts recur in their
 * expectations. Dialog slots drive modal dialogs from timers, which fire once a dialog's own event
 * loop runs. Message boxes are replaced through SidebarHost callbacks that record the text and
 * return a set answer.
 */
#include "core/appstate.h"
#include "sidebar/favoritesdialogs.h"
#include "sidebar/favoritesscan.h"
#include "sidebar/favoritestree.h"
#include "platform/urlshortcut.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

class TestFavorites : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Set in initTestCase to FavoritesTree::favoritesFolder(), so the fixture sits where the tree
    // looks rather than inside m_dir; every key and path the slots compare is built from it.
    QString m_root;
    // These three hold double quotes and commas, the characters a quoted cache field has to carry;
    // scanTreeAndCache checks that the folder name and address come back from the cache unchanged.
    const QString m_oddFolder = QStringLiteral("He said \"hi\", then left");
    const QString m_oddName = QStringLiteral("x\"y,z");
    const QString m_oddUrl = QStringLiteral("http://q.example/?a=\"1\",b=\"2\"");

    // Creates the shortcut's parent folders first, since the relative path may name folders that
    // do not exist yet. A failed QVERIFY here returns only from this helper, though the test is
    // still marked failed.
    void shortcut(const QString &relative, const QString &url)
    {
        const QString path = QDir(m_root).filePath(relative);
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QVERIFY(writeUrlShortcut(path, url));
    }

    // The tree's items by key, depth first.
    static QStringList keys(QTreeWidget &tree)
    {
        QStringList result;
        // QTreeWidgetItemIterator visits every item, collapsed or not, so leaves inside folders
        // are listed too. A key is the item's Qt::UserRole data: a folder's path or a leaf's
        // address.
        for (QTreeWidgetItemIterator it(&tree); *it; ++it)
            result.append((*it)->data(0, Qt::UserRole).toString());
        return result;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_root = FavoritesTree::favoritesFolder();
        for (int i = 0; i < 11; ++i)
            shortcut(QStringLiteral("Links/L%1.url").arg(i, 2, 10, QLatin1Char('0')),
                     QStringLiteral("http://l%1.example/").arg(i));
        // A second folder whose name differs from Links only by case; it must not count as the
        // links folder.
        shortcut(QStringLiteral("links/lower.url"), QStringLiteral("http://lower.example/"));
        shortcut(QStringLiteral("Deep/Links/deep.url"), QStringLiteral("http://deep.example/"));
        // Two shortcuts with one address, for the check that the tree shows that address once.
        shortcut(QStringLiteral("Dup/a.url"), QStringLiteral("http://same.example/"));
        shortcut(QStringLiteral("Dup/b.url"), QStringLiteral("http://same.example/"));
        // An upper-case extension still counts as a shortcut, while a file named only .url has no
        // name and is left out of the scan.
        shortcut(QStringLiteral("Caps.URL"), QStringLiteral("http://caps.example/"));
        shortcut(QStringLiteral(".url"), QStringLiteral("http://nameless.example/"));
        shortcut(m_oddFolder + QLatin1Char('/') + m_oddName + QStringLiteral(".url"), m_oddUrl);
        QVERIFY(QDir().mkpath(m_root + QStringLiteral("/Loop")));
        // Loop/up links back to the root, a cycle that a scan following every link would never
        // leave.
        QVERIFY(QFile::link(m_root, m_root + QStringLiteral("/Loop/up")));
        // Links out of the folder, to a folder and to a shortcut elsewhere.
        const QString elsewhere = m_dir.filePath(QStringLiteral("Elsewhere"));
        QVERIFY(QDir().mkpath(elsewhere));
        QFile outside(elsewhere + QStringLiteral("/secret.url"));
        QVERIFY(outside.open(QIODevice::WriteOnly));
        outside.write("[InternetShortcut]\nURL=http://outside.example/\n");
        outside.close();
        // Out links to a folder outside the root and outfile.url to a shortcut outside it; neither
        // target may appear in a scan.
        QVERIFY(QFile::link(elsewhere, m_root + QStringLiteral("/Out")));
        QVERIFY(QFile::link(outside.fileName(), m_root + QStringLiteral("/outfile.url")));
    }

    void scanTreeAndCache()
    {
        QTreeWidget tree;
        FavoritesTree favorites(&tree, SidebarHost());
        // No node matches this target, so the tree ends with no current item and the cache is
        // written without leaf nodes.
        favorites.setStartTarget(QStringLiteral("http://nowhere.example/"));
        favorites.loadFavorites();

        // Scan order, depth first: "Deep/Links" then the first nine of "Links" fill the ten
        // places; "links" never counts.
        QStringList expectedLinks{QStringLiteral("deep")};
        for (int i = 0; i < 9; ++i)
            expectedLinks.append(QStringLiteral("L%1").arg(i, 2, 10, QLatin1Char('0')));
        // Ten places in all: index 0 is deep, index 1 is L00 and so on up to L08, so L09, L10 and
        // lower are left out.
        QCOMPARE(AppState::linkNames, expectedLinks);
        QCOMPARE(AppState::linkUrls.at(1), QStringLiteral("http://l0.example/"));

        // What the tree read: a scan of the same folder.
        FavoritesScan scan;
        QVERIFY(scan.scan(m_root));
        const QList<FavoritesScan::Record> records = scan.records();
        QStringList names;
        for (const FavoritesScan::Record &record : records)
            names.append(record.name);
        // The loop through "Loop/up" is not followed: every shortcut comes once. Links that
        // lead out of the folder are not followed at all.
        QCOMPARE(names.size(), 11 + 1 + 1 + 2 + 1 + 1);
        QVERIFY(!names.contains(QStringLiteral("secret")) && !names.contains(QStringLiteral("outfile")));
        QVERIFY(names.contains(QStringLiteral("Caps")));
        QVERIFY(!names.contains(QString()));
        QVERIFY(names.contains(QStringLiteral("a")) && names.contains(QStringLiteral("b")));
        // In the order of their names as a person reads them, capitals or not.
        QStringList folderNames;
        for (const FavoritesScan::Node &folder : scan.folders())
            folderNames.append(folder.text);
        // In plain code-point order Loop would come first, because capitals sort before lower
        // case; ignoring case puts links first. On failure the folder list is printed.
        QVERIFY2(folderNames.indexOf(QStringLiteral("links")) < folderNames.indexOf(QStringLiteral("Loop")),
                 qPrintable(folderNames.join(u' ')));

        const QStringList treeKeys = keys(tree);
        // Dup holds two shortcuts to one address, yet the tree has a single item keyed by it.
        QCOMPARE(treeKeys.count(QStringLiteral("http://same.example/")), 1);
        QCOMPARE(treeKeys.count(QStringLiteral("http://caps.example/")), 1);
        QCOMPARE(treeKeys.count(m_oddUrl), 1);
        // The loop's link shows as a node keyed by its own path although it is not followed; Out
        // gets no node at all.
        QVERIFY(treeKeys.contains(m_root + QStringLiteral("/Loop/up")));
        QVERIFY(!treeKeys.contains(m_root + QStringLiteral("/Out")));
        QCOMPARE(tree.currentItem(), nullptr); // no node matches the start target

        // The cache holds the folder nodes only (no start node) and every record, and reads
        // back as written, quotes and commas included.
        QList<FavoritesScan::Node> nodes;
        QList<FavoritesScan::Record> cached;
        QVERIFY(FavoritesScan::readCache(FavoritesTree::cacheFile(), &nodes, &cached));
        // Equality with a fresh scan shows that the cache keeps every record in scan order, not
        // merely the same set.
        QCOMPARE(cached, records);
        QCOMPARE(nodes, scan.folders());
        // No node key is an address, so with this start target no leaf was written as a node;
        // startNodeAndOpening shows the other case.
        QVERIFY(std::none_of(nodes.cbegin(), nodes.cend(), [](const FavoritesScan::Node &n) {
            return n.key.startsWith(QLatin1String("http"));
        }));
        QVERIFY(std::any_of(nodes.cbegin(), nodes.cend(), [this](const FavoritesScan::Node &n) {
            return n.text == m_oddFolder;
        }));

        // A cache whose inner quotes were written as they are still reads.
        QCOMPARE(FavoritesScan::parseFields(u"\"a\"b\",\"c,\"d\",\"\""),
                 (QStringList{QStringLiteral("a\"b"), QStringLiteral("c,\"d"), QString()}));

        // Built from the cache, the tree has the same leaves.
        QTreeWidget again;
        FavoritesTree fromCache(&again, SidebarHost());
        // Passing false builds the tree from the cache written above instead of scanning. The same
        // keys in the same order mean folders and leaves come back as the scan placed them.
        fromCache.loadFavorites(false);
        QCOMPARE(keys(again), treeKeys);
    }

    void startNodeAndOpening()
    {
        QTreeWidget tree;
        QStringList opened;
        SidebarHost host;
        // Only records the address, so opening a node can be checked without opening anything.
        host.openDocument = [&opened](const QString &address) { opened.append(address); };
        FavoritesTree favorites(&tree, host);
        favorites.loadFavorites();
        // With no start target set, the root folder node becomes current; its key is the root path
        // with a trailing slash.
        QVERIFY(tree.currentItem());
        QCOMPARE(tree.currentItem()->data(0, Qt::UserRole).toString(), m_root + QLatin1Char('/'));
        // The cache then holds the leaves as nodes too.
        QList<FavoritesScan::Node> nodes;
        QList<FavoritesScan::Record> cached;
        QVERIFY(FavoritesScan::readCache(FavoritesTree::cacheFile(), &nodes, &cached));
        // A leaf's address among the nodes shows that the cache now keeps leaves too, unlike in
        // scanTreeAndCache.
        QVERIFY(std::any_of(nodes.cbegin(), nodes.cend(), [](const FavoritesScan::Node &n) {
            return n.key == QLatin1String("http://caps.example/");
        }));

        // DUP differs from the folder Dup only by case and still selects and expands it, so the
        // target is matched regardless of case.
        favorites.setStartTarget((m_root + QStringLiteral("/DUP")));
        favorites.loadFavorites();
        QTreeWidgetItem *dup = tree.currentItem();
        QVERIFY(dup && dup->isExpanded());
        QCOMPARE(dup->text(0), QStringLiteral("Dup"));

        favorites.openNode(dup); // a folder with leaves is not opened
        QVERIFY(opened.isEmpty());
        // child(0) is the single leaf for the shared address, so that address reaches openDocument
        // exactly once.
        favorites.openNode(dup->child(0));
        QCOMPARE(opened, QStringList{QStringLiteral("http://same.example/")});
    }

    void nestedLoadReturnsAtOnce()
    {
        QTreeWidget tree;
        FavoritesTree favorites(&tree, SidebarHost());
        QSignalSpy loaded(&favorites, &FavoritesTree::loaded);
        int nestedWhileBusy = 0;
        // A zero timer fires only when events are processed. Its firing during the first call
        // shows that loadFavorites runs the event loop while it works, which is where a nested
        // call can arrive.
        QTimer::singleShot(0, &favorites, [&] {
            QVERIFY(!favorites.loadFavorites()); // the first load is still running
            ++nestedWhileBusy;
            // No loaded signal yet: the first load had not finished when the nested call was
            // refused.
            QCOMPARE(loaded.count(), 0);
        });
        QVERIFY(favorites.loadFavorites());
        QCOMPARE(nestedWhileBusy, 1);
        QCOMPARE(loaded.count(), 1);
        QList<FavoritesScan::Node> nodes;
        QList<FavoritesScan::Record> records;
        QVERIFY(FavoritesScan::readCache(FavoritesTree::cacheFile(), &nodes, &records));
        // Seventeen, the same record count as in scanTreeAndCache: the first load still wrote the
        // full cache despite the refused call.
        QCOMPARE(records.size(), 17);
        // Once it is done, the next load runs.
        QVERIFY(favorites.loadFavorites());
        QCOMPARE(loaded.count(), 2);
    }

    void addDialogNames()
    {
        // Dots and separators are dropped and the remaining parts joined with one blank, so the
        // name cannot reach outside the folder. A title of dots alone becomes Untitled.
        QCOMPARE(FavoriteNames::fromTitle(QStringLiteral("../../etc/passwd")),
                 QStringLiteral("etc passwd"));
        QCOMPARE(FavoriteNames::fromTitle(QStringLiteral("..")), QStringLiteral("Untitled"));
        // A 300-character title is cut to kMaxLength characters.
        QCOMPARE(FavoriteNames::fromTitle(QString(300, QLatin1Char('x'))).size(),
                 FavoriteNames::kMaxLength);
        // The explicit length of 7 keeps the embedded NUL and the d after it. The newline, the
        // backslash and the NUL each become a blank.
        QCOMPARE(FavoriteNames::fromTitle(QString::fromUtf16(u"a\nb\\c\0d", 7)), QStringLiteral("a b c d"));
        // A name is cut to what its file name can hold, between whole characters.
        const QString cjk = FavoriteNames::fromTitle(QString(150, QChar(0x65E5)));
        // Each of these characters takes three UTF-8 bytes, so the name keeps kMaxBytes / 3 of
        // them, and one more fails isValid.
        QCOMPARE(cjk, QString(FavoriteNames::kMaxBytes / 3, QChar(0x65E5)));
        QVERIFY(FavoriteNames::isValid(cjk));
        QVERIFY(!FavoriteNames::isValid(cjk + QChar(0x65E5)));
        // Each repeated character takes two QChars. An odd length therefore means the a plus whole
        // pairs; a cut inside a pair would not survive the UTF-8 round trip compared next.
        const QString party = QStringLiteral("a") + QString::fromUtf8("\xF0\x9F\x8E\x89").repeated(70);
        const QString cut = FavoriteNames::fromTitle(party);
        QVERIFY(party.startsWith(cut) && cut.size() % 2 == 1);
        QCOMPARE(QString::fromUtf8(cut.toUtf8()), cut);

        const QString folder = m_dir.filePath(QStringLiteral("AddHere"));
        QStringList messages;
        SidebarHost host;
        // Every message is recorded and answered No, so both a refused name and a replace question
        // show up in messages.
        host.messageBox = [&messages](QWidget *, QMessageBox::Icon, const QString &text,
                                      QMessageBox::StandardButtons) {
            messages.append(text);
            return QMessageBox::No;
        };
        QString suggested;
        bool stayedOpen = false;
        // Runs once the dialog is modal. The first accept, with ../escape, must be refused with
        // one message while the dialog stays open. The suggested name is then restored and
        // accepted.
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<AddFavoriteDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("txtName"));
            suggested = name->text();
            name->setText(QStringLiteral("../escape"));
            dialog->accept();
            stayedOpen = dialog->isVisible();
            name->setText(suggested);
            dialog->accept();
        });
        const QString path = AddFavoriteDialog::addToFavorites(
            nullptr, QStringLiteral("News / Today"), QStringLiteral("http://news.example/"),
            folder, host);
        QVERIFY(stayedOpen);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(suggested, QStringLiteral("News Today"));
        // The path comes back with .url appended, and readUrlShortcut is given it without that
        // extension, as chopped(4) removes it.
        QCOMPARE(path, folder + QStringLiteral("/News Today.url"));
        QCOMPARE(readUrlShortcut(path.chopped(4)), QStringLiteral("http://news.example/"));
        // Only the owner can read the shortcut: the group and other read bits are clear.
        QCOMPARE(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther), 0);

        // The same name again asks before replacing; "No" keeps the old shortcut.
        QTimer::singleShot(0, this, [] {
            auto *dialog = qobject_cast<AddFavoriteDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // accept meets the existing file and asks; the answer is No, so the dialog stays open
            // until reject closes it, and the call returns an empty path.
            dialog->accept();
            dialog->reject();
        });
        QCOMPARE(AddFavoriteDialog::addToFavorites(nullptr, QStringLiteral("News / Today"),
                                                   QStringLiteral("http://other.example/"),
                                                   folder, host),
                 QString());
        QCOMPARE(messages.size(), 2);
        QCOMPARE(readUrlShortcut(path.chopped(4)), QStringLiteral("http://news.example/"));

        // A title beginning with a colon is a name in the folder like any other.
        QTimer::singleShot(0, this, [] {
            // The check skips the accept when no modal dialog is active.
            if (auto *dialog = qobject_cast<AddFavoriteDialog *>(QApplication::activeModalWidget()))
                dialog->accept();
        });
        QCOMPARE(AddFavoriteDialog::addToFavorites(nullptr, QStringLiteral(":: News ::"),
                                                   QStringLiteral("http://colon.example/"), folder, host),
                 folder + QStringLiteral("/:: News ::.url"));
        QCOMPARE(readUrlShortcut(folder + QStringLiteral("/:: News ::")), QStringLiteral("http://colon.example/"));

        // A long title in a script of three bytes a character is saved under the name offered.
        QTimer::singleShot(0, this, [] {
            if (auto *dialog = qobject_cast<AddFavoriteDialog *>(QApplication::activeModalWidget()))
                dialog->accept();
        });
        // The 150-character title is offered as the cut name computed earlier as cjk, and the
        // shortcut is saved under it.
        QCOMPARE(AddFavoriteDialog::addToFavorites(nullptr, QString(150, QChar(0x65E5)),
                                                   QStringLiteral("http://long.example/"), folder, host),
                 folder + u'/' + cjk + QStringLiteral(".url"));
        QCOMPARE(readUrlShortcut(folder + u'/' + cjk), QStringLiteral("http://long.example/"));
        // Still two: neither the colon title nor the long one raised a message.
        QCOMPARE(messages.size(), 2);
    }

    void organizeNeverOverwrites()
    {
        const QString folder = m_dir.filePath(QStringLiteral("Organize"));
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/Sub")));
        QVERIFY(writeUrlShortcut(folder + QStringLiteral("/a.url"), QStringLiteral("http://a/")));
        QVERIFY(writeUrlShortcut(folder + QStringLiteral("/Sub/a.url"), QStringLiteral("http://sub/")));
        QVERIFY(writeUrlShortcut(folder + QStringLiteral("/b.url"), QStringLiteral("http://b/")));
        // SubLink is a symbolic link to Sub, for the check that deleting the link leaves Sub's
        // contents in place.
        QVERIFY(QFile::link(folder + QStringLiteral("/Sub"), folder + QStringLiteral("/SubLink")));
        int refusals = 0;
        QMessageBox::StandardButton answer = QMessageBox::No;
        SidebarHost host;
        // Counts only warning boxes, which are the refusals. answer sets what a question returns;
        // it is switched to Yes later.
        host.messageBox = [&](QWidget *, QMessageBox::Icon icon, const QString &,
                              QMessageBox::StandardButtons) {
            refusals += icon == QMessageBox::Warning;
            return answer;
        };
        OrganizeFavoritesDialog dialog(folder, host);
        // Four refusals, each a warning: b.url already exists, Sub already holds an a.url, Sub
        // cannot move into itself, and ../a would leave the folder.
        QVERIFY(!dialog.renameEntry(folder + QStringLiteral("/a.url"), QStringLiteral("b")));
        QVERIFY(!dialog.moveEntry(folder + QStringLiteral("/a.url"), folder + QStringLiteral("/Sub")));
        QVERIFY(!dialog.moveEntry(folder + QStringLiteral("/Sub"), folder + QStringLiteral("/Sub")));
        QVERIFY(!dialog.renameEntry(folder + QStringLiteral("/a.url"), QStringLiteral("../a")));
        QCOMPARE(refusals, 4);
        // The files the refused calls would have replaced keep their addresses.
        QCOMPARE(readUrlShortcut(folder + QStringLiteral("/b")), QStringLiteral("http://b/"));
        QCOMPARE(readUrlShortcut(folder + QStringLiteral("/Sub/a")), QStringLiteral("http://sub/"));

        QVERIFY(!dialog.deleteEntry(folder + QStringLiteral("/a.url"))); // answered No
        QVERIFY(QFile::exists(folder + QStringLiteral("/a.url")));
        answer = QMessageBox::Yes;
        QVERIFY(dialog.deleteEntry(folder + QStringLiteral("/SubLink")));
        QVERIFY(QFile::exists(folder + QStringLiteral("/Sub/a.url"))); // only the link went
        // renameEntry takes the new name without extension and keeps .url, so a.url becomes c.url,
        // which then moves into Sub still holding a's address.
        QVERIFY(dialog.renameEntry(folder + QStringLiteral("/a.url"), QStringLiteral("c")));
        QVERIFY(dialog.moveEntry(folder + QStringLiteral("/c.url"), folder + QStringLiteral("/Sub")));
        QCOMPARE(readUrlShortcut(folder + QStringLiteral("/Sub/c")), QStringLiteral("http://a/"));
    }

    // As a user organizes: a name that cannot be used is said so and asked again with the text
    // typed; the renamed entry stays selected; the Favorites folder itself can be neither
    // renamed, moved nor deleted, so those buttons are off while it is selected.
    void organizeAsksAgainAndKeepsTheSelection()
    {
        const QString folder = m_dir.filePath(QStringLiteral("AsUser"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeUrlShortcut(folder + QStringLiteral("/page.url"), QStringLiteral("http://p/")));
        QStringList messages;
        SidebarHost host;
        host.messageBox = [&messages](QWidget *, QMessageBox::Icon, const QString &text,
                                      QMessageBox::StandardButtons) {
            messages.append(text);
            return QMessageBox::Ok;
        };
        OrganizeFavoritesDialog dialog(folder, host);
        dialog.show();
        // The tree and buttons are found by object name, so those names must stay as the dialog
        // sets them.
        auto *tree = dialog.findChild<QTreeWidget *>(QStringLiteral("tvwFavorites"));
        const auto button = [&dialog](const char *name) {
            return dialog.findChild<QPushButton *>(QLatin1String(name));
        };
        QCOMPARE(tree->currentItem(), tree->topLevelItem(0));
        QVERIFY(!button("cmdRename")->isEnabled() && !button("cmdMove")->isEnabled()
                && !button("cmdDelete")->isEnabled());
        // Selecting the first child, page, turns rename and delete on.
        tree->setCurrentItem(tree->topLevelItem(0)->child(0));
        QVERIFY(button("cmdRename")->isEnabled() && button("cmdDelete")->isEnabled());

        // The names typed, one for each time the name is asked; what each asking started from.
        QStringList typed = {QStringLiteral("new/name"), QStringLiteral("new name")};
        QStringList offered;
        QTimer typist;
        // A repeating timer, unlike a single shot, meets each input dialog in turn, including the
        // one reopened after a refused name. It records the text each asking starts with, then
        // types the next name.
        connect(&typist, &QTimer::timeout, this, [&] {
            auto *asking = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            // Returns while no input dialog is up, such as while the message box shows, or once
            // every name has been used.
            if (!asking || typed.isEmpty())
                return;
            offered.append(asking->textValue());
            asking->setTextValue(typed.takeFirst());
            asking->accept();
        });
        typist.start(20);
        button("cmdRename")->click();
        // The second asking starts from new/name, the text just refused, not from page; one
        // message explained the refusal.
        QCOMPARE(offered, QStringList({QStringLiteral("page"), QStringLiteral("new/name")}));
        QCOMPARE(messages.size(), 1);
        QVERIFY(QFile::exists(folder + QStringLiteral("/new name.url")));
        // The renamed item is current again and shows its new name.
        QCOMPARE(tree->currentItem()->text(0), QStringLiteral("new name"));

        // A new folder's name is asked again the same way.
        typed = {QString(), QStringLiteral("Folder")};
        offered.clear();
        button("cmdNewFolder")->click();
        // An empty name is refused and asked again, still empty; Folder then creates the folder,
        // after one more message.
        QCOMPARE(offered, QStringList({QString(), QString()}));
        QCOMPARE(messages.size(), 2);
        QVERIFY(QFileInfo(folder + QStringLiteral("/Folder")).isDir());
    }
};

// QTEST_MAIN creates a QApplication, which the widgets and modal dialogs here need.
QTEST_MAIN(TestFavorites)
#include "tst_favorites.moc"
