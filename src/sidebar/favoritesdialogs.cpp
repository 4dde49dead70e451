/*
 * Builds the two favorites dialogs, one that saves an address as a ".url" shortcut file and one
 * that creates, renames, moves and deletes the shortcuts and folders below a root folder. Both
 * show a tree filled from disk by fillTree, whose items carry the entry's full path (Qt::UserRole)
 * and whether it is a folder (kIsFolderRole). Each change is made on disk at once, and the tree is
 * then rebuilt from scratch and the affected entry selected again by its path. FavoriteNames
 * decides which names may be used and turns page titles into such names. Every message to the user
 * goes through the SidebarHost passed in.
 */
#include "favoritesdialogs.h"

#include "core/userfile.h"
#include "platform/urlshortcut.h"
#include "sidebarimages.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTextBoundaryFinder>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The path of an entry in a folder. Unlike QDir::filePath, a name beginning with a colon (a
// page title such as ":: News ::") stays inside the folder rather than naming a resource.
QString childPath(const QString &folder, const QString &name)
{
    // The result keeps folder exactly as given, so paths built here compare equal to other paths
    // built the same way.
    return folder + QLatin1Char('/') + name;
}


// Compared without regard to letter case in fillEntries, so "News.URL" is listed as a shortcut
// too.
const QString kSuffix = QStringLiteral(".url");
constexpr int kIsFolderRole = Qt::UserRole + 1;

// These are the characters fromTitle replaces and isValid refuses: C0 control characters, DEL and
// both path separators.
bool isUnwanted(QChar c)
{
    return c.unicode() < 32 || c.unicode() == 127 || c == QLatin1Char('/')
        || c == QLatin1Char('\\');
}

// A name may not begin or end with a space or a dot; fromTitle strips them and isValid refuses
// them.
bool isEdge(QChar c)
{
    return c.isSpace() || c == QLatin1Char('.');
}

// Fills parent with the folders (and, when asked, the shortcuts) below path, in name order. A
// folder met a second time through a link is listed but not entered.
void fillEntries(QTreeWidgetItem *parent, const QString &path, bool withShortcuts,
                 QSet<QString> &seen)
{
    // canonicalFilePath resolves links and is empty for a path that no longer exists, so a
    // vanished folder is skipped; seen holds canonical paths, so a folder reached twice is entered
    // only the first time.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty() || seen.contains(canonical))
        return;
    seen.insert(canonical);
    // Folders come first, then files, each group in name order; hidden entries are included.
    const QFileInfoList entries = QDir(path).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::DirsFirst | QDir::Name);
    for (const QFileInfo &entry : entries) {
        const bool isFolder = entry.isDir();
        const QString name = entry.fileName();
        // The name must be longer than the suffix, so a file named just ".url" is not listed as a
        // shortcut with an empty name.
        const bool isShortcut = !isFolder && name.size() > kSuffix.size()
            && name.endsWith(kSuffix, Qt::CaseInsensitive);
        // Files that are not shortcuts are never listed, and shortcuts are listed only when
        // withShortcuts is set.
        if (!isFolder && !(withShortcuts && isShortcut))
            continue;
        // A shortcut is shown without its suffix, e.g. "News.url" as "News"; folders keep their
        // full name.
        auto *item = new QTreeWidgetItem(parent, {isFolder ? name : name.chopped(kSuffix.size())});
        item->setData(0, Qt::UserRole, entry.filePath());
        item->setData(0, kIsFolderRole, isFolder);
        item->setIcon(0, SidebarImages::icon(isFolder ? QStringLiteral("fopen")
                                                      : QStringLiteral("Fav")));
        if (isFolder)
            fillEntries(item, entry.filePath(), withShortcuts, seen);
    }
}

// Replaces the whole tree with one top item standing for root and everything below it. The top
// item is left current, so a caller that wants another selection sets it afterwards.
QTreeWidgetItem *fillTree(QTreeWidget *tree, const QString &root, bool withShortcuts)
{
    tree->clear();
    auto *top = new QTreeWidgetItem(tree, {QStringLiteral("Favorites")});
    top->setData(0, Qt::UserRole, root);
    top->setData(0, kIsFolderRole, true);
    top->setIcon(0, SidebarImages::icon(QStringLiteral("fopen")));
    // A fresh set for each fill, so a rebuild enters every folder again.
    QSet<QString> seen;
    fillEntries(top, root, withShortcuts, seen);
    top->setExpanded(true);
    tree->setCurrentItem(top);
    return top;
}

QTreeWidget *newEntryTree(const QString &objectName, QWidget *parent)
{
    auto *tree = new QTreeWidget(parent);
    tree->setObjectName(objectName);
    tree->setHeaderHidden(true);
    tree->setUniformRowHeights(true);
    return tree;
}

// An item's folder is the folder itself, or for a shortcut the folder holding it; no item gives an
// empty string, which callers replace with the root.
QString folderOf(const QTreeWidgetItem *item)
{
    if (!item)
        return QString();
    const QString path = item->data(0, Qt::UserRole).toString();
    return item->data(0, kIsFolderRole).toBool() ? path : QFileInfo(path).path();
}

const QString kInvalidName = QStringLiteral(
    "Please type a name without slashes or control characters, of at most 120 characters "
    "(fewer in scripts whose characters take more room in a file name).");

// Asks for a name, starting from current; a name that cannot be used is said so and asked
// again, with the text typed. False when the user backs out.
bool askName(QWidget *parent, const SidebarHost &host, const QString &caption,
             const QString &current, QString *name)
{
    // text carries what was typed into the next round, so a refused name comes back for editing.
    QString text = current;
    for (;;) {
        bool ok = false;
        text = QInputDialog::getText(parent, caption, QStringLiteral("Name:"), QLineEdit::Normal,
                                     text, &ok);
        if (!ok)
            return false;
        *name = text.trimmed();
        if (FavoriteNames::isValid(*name))
            return true;
        host.message(parent, QMessageBox::Warning, kInvalidName);
    }
}

} // namespace

namespace FavoriteNames {

// Returns the length, in UTF-16 units, of the longest prefix made of whole graphemes that stays
// within kMaxLength units and kMaxBytes UTF-8 bytes; a name within both limits gives name.size(),
// an empty one gives 0.
qsizetype fittingLength(const QString &name)
{
    // Whole characters as a reader sees them: an emoji or an accented letter is never cut in two.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
    qsizetype fitting = 0;
    qsizetype bytes = 0;
    // toNextBoundary returns -1 once the end is passed, which ends the loop.
    for (qsizetype end = graphemes.toNextBoundary(); end > 0; end = graphemes.toNextBoundary()) {
        // Only the bytes of the grapheme just passed are added, so bytes is the UTF-8 size of
        // name[0, end).
        bytes += QStringView(name).sliced(fitting, end - fitting).toUtf8().size();
        // The grapheme that would cross either limit is left out whole, and fitting stays at its
        // start.
        if (end > kMaxLength || bytes > kMaxBytes)
            break;
        fitting = end;
    }
    return fitting;
}

// The order matters: replace unwanted characters, collapse and trim whitespace, strip leading
// edges, cut to fit, then strip trailing edges the cut may have exposed. E.g. "  .:: News ::.\n"
// becomes ".:: News ::." after simplified(), ":: News ::." after the leading dot goes, and "::
// News ::" after the trailing one.
QString fromTitle(const QString &title)
{
    QString name;
    name.reserve(title.size());
    for (QChar c : title)
        name += isUnwanted(c) ? QLatin1Char(' ') : c;
    name = name.simplified();
    while (!name.isEmpty() && isEdge(name.front()))
        name.remove(0, 1);
    name.truncate(fittingLength(name));
    while (!name.isEmpty() && isEdge(name.back()))
        name.chop(1);
    // A title with nothing usable left, such as only dots and spaces, becomes "Untitled".
    return name.isEmpty() ? QStringLiteral("Untitled") : name;
}

// A name is refused when it is empty, when fittingLength would cut it, when it begins or ends with
// a space or dot, or when it holds an unwanted character.
bool isValid(const QString &name)
{
    if (name.isEmpty() || fittingLength(name) < name.size() || isEdge(name.front()) ||
        isEdge(name.back()))
        return false;
    return std::none_of(name.cbegin(), name.cend(), isUnwanted);
}

} // namespace FavoriteNames

AddFavoriteDialog::AddFavoriteDialog(const QString &title, const QString &address,
                                     const QString &folder, const SidebarHost &host,
                                     QWidget *parent)
    : QDialog(parent), m_host(host), m_address(address), m_root(folder)
{
    setObjectName(QStringLiteral("frmAddFavorite"));
    setWindowTitle(QStringLiteral("Add Favorite"));
    // The root folder is made first, so the tree below always has a folder to list.
    UserFile::makeFolder(m_root);

    m_name = new QLineEdit(FavoriteNames::fromTitle(title), this);
    m_name->setObjectName(QStringLiteral("txtName"));
    // setMaxLength bounds only UTF-16 units; the byte limit is checked by isValid in accept.
    m_name->setMaxLength(FavoriteNames::kMaxLength);
    m_folders = newEntryTree(QStringLiteral("tvwFolders"), this);
    // Folders only: a new favorite is placed into a folder, not next to a chosen shortcut.
    fillTree(m_folders, m_root, false);

    auto *newFolderButton = new QPushButton(QStringLiteral("New Folder..."), this);
    newFolderButton->setObjectName(QStringLiteral("cmdNewFolder"));
    connect(newFolderButton, &QPushButton::clicked, this, &AddFavoriteDialog::newFolder);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // ActionRole places New Folder in the button box without closing the dialog.
    buttons->addButton(newFolderButton, QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &AddFavoriteDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &AddFavoriteDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Name:"), this));
    layout->addWidget(m_name);
    layout->addWidget(new QLabel(QStringLiteral("Create in:"), this));
    layout->addWidget(m_folders, 1);
    layout->addWidget(buttons);
    resize(400, 360);
}

// Returns the path of the written shortcut, or an empty string when the dialog was cancelled.
QString AddFavoriteDialog::addToFavorites(QWidget *parent, const QString &title,
                                          const QString &address, const QString &folder,
                                          const SidebarHost &host)
{
    AddFavoriteDialog dialog(title, address, folder, host, parent);
    return dialog.exec() == QDialog::Accepted ? dialog.shortcutPath() : QString();
}

// The dialog closes only once the shortcut is written; an invalid name, a refused replacement or a
// failed write leaves it open with the typed name.
void AddFavoriteDialog::accept()
{
    const QString name = m_name->text().trimmed();
    if (!FavoriteNames::isValid(name)) {
        m_host.message(this, QMessageBox::Warning, kInvalidName);
        return;
    }
    QString folder = folderOf(m_folders->currentItem());
    if (folder.isEmpty())
        folder = m_root;
    const QString path = childPath(folder, name + kSuffix);
    // The question comes only when a file of that name exists, and only Yes goes on to overwrite
    // it.
    if (QFileInfo::exists(path)
        && m_host.message(this, QMessageBox::Question,
                          QStringLiteral("A favorite named \"%1\" is already there. Replace it?")
                              .arg(name),
                          QMessageBox::Yes | QMessageBox::No)
            != QMessageBox::Yes)
        return;
    if (!writeUrlShortcut(path, m_address)) {
        m_host.message(this, QMessageBox::Warning,
                       QStringLiteral("The favorite could not be saved."));
        return;
    }
    m_path = path;
    QDialog::accept();
}

// The new folder goes below the selected folder (or the root) and is then selected in the rebuilt
// tree.
void AddFavoriteDialog::newFolder()
{
    QString name;
    if (!askName(this, m_host, QStringLiteral("New Folder"), QString(), &name))
        return;
    QString parentFolder = folderOf(m_folders->currentItem());
    if (parentFolder.isEmpty())
        parentFolder = m_root;
    const QString path = childPath(parentFolder, name);
    // An existing entry of that name, folder or file, is refused rather than used.
    if (QFileInfo::exists(path) || !UserFile::makeFolder(path)) {
        m_host.message(this, QMessageBox::Warning, QStringLiteral("The folder could not be made."));
        return;
    }
    fillTree(m_folders, m_root, false);
    // findItems matches shown text, which several folders may share, so the item is picked by
    // comparing paths.
    const QList<QTreeWidgetItem *> made =
        m_folders->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    for (QTreeWidgetItem *item : made) {
        if (item->data(0, Qt::UserRole).toString() == path)
            m_folders->setCurrentItem(item);
    }
}

OrganizeFavoritesDialog::OrganizeFavoritesDialog(const QString &folder, const SidebarHost &host,
                                                 QWidget *parent)
    : QDialog(parent), m_host(host), m_root(folder)
{
    setObjectName(QStringLiteral("frmOrganizeFavorites"));
    setWindowTitle(QStringLiteral("Organize Favorites"));
    UserFile::makeFolder(m_root);
    m_entries = newEntryTree(QStringLiteral("tvwFavorites"), this);

    auto *column = new QVBoxLayout;
    // Each button gets an object name, so the currentItemChanged handler can find it with
    // findChild.
    auto addButton = [this, column](const QString &name, const QString &text, void (OrganizeFavoritesDialog::*slot)()) {
        auto *button = new QPushButton(text, this);
        button->setObjectName(name);
        connect(button, &QPushButton::clicked, this, slot);
        column->addWidget(button);
    };
    addButton(QStringLiteral("cmdNewFolder"), QStringLiteral("New Folder..."),
              &OrganizeFavoritesDialog::newFolder);
    addButton(QStringLiteral("cmdRename"), QStringLiteral("Rename..."),
              &OrganizeFavoritesDialog::renameSelected);
    addButton(QStringLiteral("cmdMove"), QStringLiteral("Move to Folder..."),
              &OrganizeFavoritesDialog::moveSelected);
    addButton(QStringLiteral("cmdDelete"), QStringLiteral("Delete"),
              &OrganizeFavoritesDialog::deleteSelected);
    column->addStretch(1);
    // Close simply accepts: every change has already been made on disk.
    addButton(QStringLiteral("cmdClose"), QStringLiteral("Close"), &OrganizeFavoritesDialog::accept);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_entries, 1);
    layout->addLayout(column);
    resize(480, 380);
    // Rename, Move and Delete are enabled only below the top item, which stands for the root;
    // connecting before refill() lets the first fill set them.
    connect(m_entries, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        const bool below = current && current->parent();
        for (const char *name : {"cmdRename", "cmdMove", "cmdDelete"})
            findChild<QPushButton *>(QLatin1String(name))->setEnabled(below);
    });
    refill();
}

void OrganizeFavoritesDialog::organize(QWidget *parent, const QString &folder,
                                       const SidebarHost &host)
{
    OrganizeFavoritesDialog dialog(folder, host, parent);
    dialog.exec();
}

// Keeps the selection across the rebuild: select when given, otherwise the path selected before.
// fillTree leaves the top item current, so a path no longer found leaves the root selected.
void OrganizeFavoritesDialog::refill(const QString &select)
{
    const QString current = select.isEmpty() ? selectedPath() : select;
    fillTree(m_entries, m_root, true);
    if (current.isEmpty())
        return;
    for (QTreeWidgetItemIterator it(m_entries); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toString() == current)
            m_entries->setCurrentItem(*it);
    }
}

QString OrganizeFavoritesDialog::selectedPath() const
{
    const QTreeWidgetItem *item = m_entries->currentItem();
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

QString OrganizeFavoritesDialog::selectedFolder() const
{
    const QString folder = folderOf(m_entries->currentItem());
    return folder.isEmpty() ? m_root : folder;
}

// Empty counts as the root, so operations on nothing are refused; paths are compared cleaned and
// absolute, without resolving links.
bool OrganizeFavoritesDialog::isRoot(const QString &path) const
{
    return path.isEmpty()
        || QDir::cleanPath(QFileInfo(path).absoluteFilePath())
        == QDir::cleanPath(QFileInfo(m_root).absoluteFilePath());
}

void OrganizeFavoritesDialog::refuse(const QString &text)
{
    m_host.message(this, QMessageBox::Warning, text);
}

bool OrganizeFavoritesDialog::createFolder(const QString &parentFolder, const QString &name)
{
    if (!FavoriteNames::isValid(name)) {
        refuse(kInvalidName);
        return false;
    }
    const QString path = childPath(parentFolder, name);
    // The same message is given for a taken name and for a makeFolder that failed.
    if (QFileInfo::exists(path) || !UserFile::makeFolder(path)) {
        refuse(QStringLiteral("There is already an entry named \"%1\" there.").arg(name));
        return false;
    }
    refill();
    return true;
}

// Returns false without a message for the root or an unchanged name.
bool OrganizeFavoritesDialog::renameEntry(const QString &path, const QString &newName)
{
    const QFileInfo info(path);
    if (isRoot(path))
        return false;
    if (!FavoriteNames::isValid(newName)) {
        refuse(kInvalidName);
        return false;
    }
    // A shortcut keeps its suffix in the letters it has on disk (e.g. ".URL"); a folder gets none.
    const QString suffix = info.isDir() ? QString() : info.fileName().right(kSuffix.size());
    const QString target = childPath(info.path(), newName + suffix);
    if (target == path)
        return false;
    return relocate(path, target, QStringLiteral("\"%1\" could not be renamed."));
}

// A real folder cannot go into itself or below itself, compared by canonical paths; a link to a
// folder may go anywhere, since only the link moves. E.g. "/f/A" into "/f/A/B" is refused, while
// "/f/AB" is allowed because the test needs the trailing '/'.
bool OrganizeFavoritesDialog::moveEntry(const QString &path, const QString &targetFolder)
{
    const QFileInfo info(path);
    if (isRoot(path))
        return false;
    const QString canonical = info.canonicalFilePath();
    const QString folder = QFileInfo(targetFolder).canonicalFilePath();
    if (folder.isEmpty()
        || (info.isDir() && !info.isSymLink()
            && (folder == canonical || folder.startsWith(canonical + QLatin1Char('/'))))) {
        refuse(QStringLiteral("A folder cannot be moved into itself."));
        return false;
    }
    const QString target = childPath(targetFolder, info.fileName());
    // Moving into the folder the entry already sits in does nothing.
    if (QFileInfo(target).absoluteFilePath() == info.absoluteFilePath())
        return false;
    return relocate(path, target, QStringLiteral("\"%1\" could not be moved."));
}

bool OrganizeFavoritesDialog::relocate(const QString &path, const QString &target,
                                       const QString &failure)
{
    // Never replaces: a name taken by another entry is refused. (On a file system that ignores
    // letter case, the entry itself may hold the name in other letters.)
    const QFileInfo info(path);
    const QFileInfo existing(target);
    // isSymLink also catches a link whose target is gone, which exists() reports as absent; equal
    // canonical paths let an entry take its own name in other letters.
    if ((existing.exists() || existing.isSymLink())
        && existing.canonicalFilePath() != info.canonicalFilePath()) {
        refuse(QStringLiteral("There is already an entry named \"%1\" there.")
                   .arg(existing.fileName()));
        return false;
    }
    if (!QDir().rename(path, target)) {
        refuse(failure.arg(info.fileName()));
        return false;
    }
    // On success the tree is rebuilt with the entry selected at its new path.
    refill(target);
    return true;
}

bool OrganizeFavoritesDialog::deleteEntry(const QString &path)
{
    const QFileInfo info(path);
    if (isRoot(path))
        return false;
    // The question names a shortcut without its suffix, as the tree shows it.
    const QString name = info.isDir() ? info.fileName() : info.fileName().chopped(kSuffix.size());
    if (m_host.message(this, QMessageBox::Question,
                       QStringLiteral("Delete \"%1\"?").arg(name),
                       QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return false;
    // A link to a folder goes alone; what it points to stays.
    const bool removed = info.isDir() && !info.isSymLink() ? QDir(path).removeRecursively()
                                                           : QFile::remove(path);
    // The tree is rebuilt even on failure, since a recursive removal may have taken part of a
    // folder.
    refill();
    if (!removed)
        refuse(QStringLiteral("\"%1\" could not be deleted.").arg(name));
    return removed;
}

void OrganizeFavoritesDialog::newFolder()
{
    QString name;
    if (askName(this, m_host, QStringLiteral("New Folder"), QString(), &name))
        createFolder(selectedFolder(), name);
}

void OrganizeFavoritesDialog::renameSelected()
{
    const QTreeWidgetItem *item = m_entries->currentItem();
    if (!item || !item->parent())
        return;
    QString name;
    // The prompt starts from the shown name, so a shortcut is named without its suffix.
    if (askName(this, m_host, QStringLiteral("Rename"), item->text(0), &name))
        renameEntry(selectedPath(), name);
}

void OrganizeFavoritesDialog::moveSelected()
{
    const QTreeWidgetItem *item = m_entries->currentItem();
    if (!item || !item->parent())
        return;
    // A chooser that lists folders only; the entry moves into the folder of the chosen item, the
    // top item meaning the root.
    QDialog chooser(this);
    chooser.setWindowTitle(QStringLiteral("Move to Folder"));
    QTreeWidget *folders = newEntryTree(QStringLiteral("tvwFolders"), &chooser);
    fillTree(folders, m_root, false);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &chooser);
    connect(buttons, &QDialogButtonBox::accepted, &chooser, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &chooser, &QDialog::reject);
    auto *layout = new QVBoxLayout(&chooser);
    layout->addWidget(new QLabel(QStringLiteral("Move \"%1\" to:").arg(item->text(0)), &chooser));
    layout->addWidget(folders, 1);
    layout->addWidget(buttons);
    chooser.resize(320, 340);
    // Cancel, or no item chosen, moves nothing.
    if (chooser.exec() == QDialog::Accepted && folders->currentItem())
        moveEntry(selectedPath(), folderOf(folders->currentItem()));
}

void OrganizeFavoritesDialog::deleteSelected()
{
    const QTreeWidgetItem *item = m_entries->currentItem();
    // The top item has no parent, so the root is never offered for deletion.
    if (item && item->parent())
        deleteEntry(selectedPath());
}
