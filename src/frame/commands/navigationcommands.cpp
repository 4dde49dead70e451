/*
 * Registers the frame's navigation, new tab, file, address bar, link and help commands in the
 * command registry, and carries them out on the host's documents and the settings.
 * registerCommands fills the registry once, from the constructor. Plain commands map a key to a
 * member. The page's own commands, the search engines and the web site pages are actions whose
 * triggered signal runs a lambda bound to a number or page name. Link is a family that receives
 * the chosen item's data. The commands read the active document and the settings only when they
 * run, and most that need a document do nothing without an active one.
 */
#include "navigationcommands.h"

#include "commandhost.h"
#include "commandregistry.h"
#include "panelcommands.h"
#include "core/appstate.h"
#include "core/filedialogfolder.h"
#include "core/paths.h"
#include "core/strings.h"
#include "core/website.h"
#include "document/documentwindow.h"
#include "frame/chrome/striptoolbar.h"
#include "frame/dialogs/aboutdialog.h"
#include "frame/documents/documentarea.h"
#include "platform/webbrowser.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QUrl>


NavigationCommands::NavigationCommands(CommandHost &host, CommandRegistry &commands,
                                       QObject *parent)
    : QObject(parent), m_host(host), m_commands(commands)
{
    // Registration happens in the constructor, so the commands exist as soon as the object does.
    registerCommands();
}

void NavigationCommands::registerCommands()
{
    using N = NavigationCommands;
    // Two keys may run one member: mnuFileNew and mnuNewHome1 both open the home page, and
    // mnuEditUndoClose and mnuNewUndoClose both undo a close.
    const struct
    {
        const char *key;
        void (NavigationCommands::*body)();
    } commands[] = {
        {"mnuFileNew", &N::openHomeInNewTab},
        {"mnuFileOpen", &N::openFile},
        {"mnuFileClose", &N::closeActiveDocument},
        {"mnuFileExit", &N::exitProgram},
        {"mnuEditUndoClose", &N::undoClose},
        {"mnuNavigateBack", &N::back},
        {"mnuNavigateForward", &N::forward},
        {"mnuNavigateStop", &N::stop},
        {"mnuNavigateRefresh", &N::refresh},
        {"mnuNavigateRefreshAll", &N::refreshAll},
        {"mnuNavigateStopAll", &N::stopAll},
        {"mnuNavigateHome1", &N::goHome},
        {"mnuNavigateHome2", &N::goSecondHome},
        {"mnuNavigateMail", &N::goMail},
        {"mnuNavigateSearch", &N::goSearch},
        {"mnuNavigateNews", &N::goNews},
        {"mnuNewHome1", &N::openHomeInNewTab},
        {"mnuNewHome2", &N::openSecondHomeInNewTab},
        {"mnuNewBlank", &N::openBlankTab},
        {"mnuNewCurrent", &N::duplicateCurrentTab},
        {"mnuNewClipboard", &N::openClipboardAddress},
        {"mnuNewEmail", &N::openMailInNewTab},
        {"mnuNewSearch", &N::openSearchInNewTab},
        {"mnuNewNews", &N::openNewsInNewTab},
        {"mnuNewUndoClose", &N::undoClose},
        {"mnuCustomSitesToolbar", &N::customizeSitesToolbar},
        {"mnuImportIELinks", &N::importLinks},
        {"mnuHelpQuickTour", &N::openQuickTour},
        // The help shipped with the program.
        {"mnuHelpContents", &N::openHelpContents},
        {"mnuHelpAbout", &N::showAbout},
        {"AddressbarGo", &N::go},
        {"AddressbarSearch", &N::searchAddressText},
        // The page's own key for a refresh past the cache, which has no menu item.
        {"PageRefreshBypassCache", &N::refreshBypassingCache},
    };
    for (const auto &command : commands)
        m_commands.add(QLatin1String(command.key), this, command.body);

    // The page's own commands, on the active document.
    const struct
    {
        const char *key;
        int command;
    } browserCommands[] = {
        {"mnuFileSaveAs", WebBrowser::SaveAs},
        {"mnuFileProperties", WebBrowser::Properties},
        {"mnuFilePageSetup", WebBrowser::PageSetup},
        {"mnuFilePrintPreview", WebBrowser::PrintPreview},
        {"mnuFilePrint", WebBrowser::Print},
    };
    for (const auto &entry : browserCommands) {
        // The command number is copied into each lambda, so each action runs its own page command
        // on whichever document is active when it fires.
        const int command = entry.command;
        connect(m_commands.add(QLatin1String(entry.key)), &QAction::triggered, this,
                [this, command] { runBrowserCommand(command); });
    }
    const char *const engines[] = {"mnuSearchEngineGoogle", "mnuSearchEngineMsn",
                                   "mnuSearchEngineYahoo",  "mnuSearchEngineAsk",
                                   "mnuSearchEngineLive",   "mnuSearchEngineWiki"};
    // An engine's position in the array is its number; mnuSearchEngineYahoo, the third entry,
    // passes 2.
    for (int engine = 0; engine < int(std::size(engines)); ++engine)
        connect(m_commands.add(QLatin1String(engines[engine])), &QAction::triggered, this,
                [this, engine] { selectSearchEngine(engine); });

    // Go New is a state the address bar's Enter and Go read; its button shows it.
    m_commands.add(QStringLiteral("AddressbarGoNew"))->setCheckable(true);

    // The item's key is ignored. Its data is the 1-based link number that openLink checks.
    m_commands.addFamily(QStringLiteral("Link"),
                         [this](const QString &, qint32 link) { openLink(link); });

    // The pages of the project's web site, each in a new tab.
    const struct
    {
        const char *key;
        const char *page;
    } sitePages[] = {{"mnuHelpOnTheWeb", ""},     {"mnuHelpForum", "forum"},
                     {"mnuHelpGames", "games"},   {"mnuHelpBlog", "blog"},
                     {"mnuHelpReportBug", "contact"}};
    for (const auto &entry : sitePages) {
        // Each page name is copied into its lambda; the first entry passes an empty name.
        const QString page = QLatin1String(entry.page);
        connect(m_commands.add(QLatin1String(entry.key)), &QAction::triggered, this,
                [this, page] { m_host.openDocument(WebSite::page(page)); });
    }
}

// ---------------------------------------------------------------- navigation

void NavigationCommands::back()
{
    // The navigation commands act only on the active document and do nothing when none is active.
    if (DocumentWindow *document = m_host.activeDocument())
        document->goBack();
}

void NavigationCommands::forward()
{
    if (DocumentWindow *document = m_host.activeDocument())
        document->goForward();
}

void NavigationCommands::stop()
{
    if (DocumentWindow *document = m_host.activeDocument())
        document->stop();
}

void NavigationCommands::refresh()
{
    if (DocumentWindow *document = m_host.activeDocument()) {
        // Download options are applied before the reload, so the reload uses the current ones.
        document->applyDownloadOptions();
        document->reload();
    }
}

void NavigationCommands::refreshBypassingCache()
{
    if (DocumentWindow *document = m_host.activeDocument()) {
        document->applyDownloadOptions();
        document->reload(3);
    }
}

void NavigationCommands::refreshAll()
{
    // Every document with the current download options.
    for (DocumentWindow *document : m_host.documents()) {
        document->applyDownloadOptions();
        document->reload();
    }
}

void NavigationCommands::stopAll()
{
    for (DocumentWindow *document : m_host.documents())
        document->stop();
}

void NavigationCommands::goSite(const QString &address)
{
    // The active document navigates when navigateActive reports success; otherwise the address
    // opens as a new document.
    if (!m_host.documentArea()->navigateActive(address))
        m_host.openDocument(address);
}

void NavigationCommands::goHome()
{
    goSite(AppState::settings.sitesHome1);
}
void NavigationCommands::goSecondHome()
{
    goSite(AppState::settings.sitesHome2);
}
void NavigationCommands::goMail()
{
    goSite(AppState::settings.sitesMail);
}
void NavigationCommands::goSearch()
{
    goSite(AppState::settings.sitesSearch);
}
void NavigationCommands::goNews()
{
    goSite(AppState::settings.sitesNews);
}

// ---------------------------------------------------------------- new tabs

void NavigationCommands::openHomeInNewTab()
{
    m_host.openDocument(AppState::settings.sitesHome1);
    // Only the first home tab and the blank tab move the focus to the address bar; the other new
    // tab commands do not call focusAddressBar.
    focusAddressBar();
}
void NavigationCommands::openSecondHomeInNewTab()
{
    m_host.openDocument(AppState::settings.sitesHome2);
}
void NavigationCommands::openMailInNewTab()
{
    m_host.openDocument(AppState::settings.sitesMail);
}
void NavigationCommands::openSearchInNewTab()
{
    m_host.openDocument(AppState::settings.sitesSearch);
}
void NavigationCommands::openNewsInNewTab()
{
    m_host.openDocument(AppState::settings.sitesNews);
}
void NavigationCommands::openBlankTab()
{
    m_host.openDocument(QStringLiteral("about:blank"));
    focusAddressBar();
}

void NavigationCommands::focusAddressBar()
{
    // A new tab waits for an address: typing goes to the address bar, replacing its text.
    m_host.addressBar()->setFocus(Qt::ShortcutFocusReason);
    m_host.addressBar()->lineEdit()->selectAll();
}

void NavigationCommands::duplicateCurrentTab()
{
    DocumentWindow *document = m_host.activeDocument();
    // Without an active document, the first home site opens instead of a duplicate.
    m_host.openDocument(document ? document->addressToKeep() : AppState::settings.sitesHome1);
}

void NavigationCommands::openClipboardAddress()
{
    // The clipboard's text is passed as the address just as it stands.
    m_host.openDocument(QApplication::clipboard()->text());
}

void NavigationCommands::undoClose()
{
    const QString address = m_host.lastClosedAddress();
    // When no closed address is remembered, nothing opens.
    if (!address.isEmpty())
        m_host.openDocument(address);
}

// ---------------------------------------------------------------- file

void NavigationCommands::openFile()
{
    // The patterns in the last parentheses are the ones the dialog applies; the name shown
    // is the text before them.
    const QString file = QFileDialog::getOpenFileName(
        m_host.frameWidget(), QStringLiteral("Open"), FileDialogFolder::startFolder(),
        QStringLiteral("HTML Files (*.htm,*.html,*.url) (*.htm *html *.url)"), nullptr,
        QFileDialog::HideNameFilterDetails);
    // Cancelling the dialog gives an empty name, which stops here before the folder is remembered.
    if (file.isEmpty())
        return;
    FileDialogFolder::remember(file);
    m_host.openDocument(file);
    // The document that is active after openDocument returns takes the file's path as its title.
    if (DocumentWindow *document = m_host.activeDocument())
        document->setWindowTitle(file);
}

void NavigationCommands::closeActiveDocument()
{
    // Only the active document is asked to close; with none active, nothing happens.
    if (DocumentWindow *document = m_host.activeDocument())
        document->requestClose();
}

void NavigationCommands::runBrowserCommand(int command)
{
    // The command number comes from the table in registerCommands. With no active document,
    // nothing runs.
    if (DocumentWindow *document = m_host.activeDocument())
        document->execBrowserCommand(command);
}

void NavigationCommands::exitProgram()
{
    // After the menu that asked for it has closed.
    QMetaObject::invokeMethod(m_host.frameWidget(), &QWidget::close, Qt::QueuedConnection);
}

// ---------------------------------------------------------------- address bar and links

void NavigationCommands::go()
{
    m_host.go();
}

void NavigationCommands::searchAddressText()
{
    // The address bar's current text is searched with the engine last selected.
    m_host.searchWeb(m_host.searchEngine(), m_host.addressBar()->currentText());
}

void NavigationCommands::selectSearchEngine(int engine)
{
    // The engine is stored first. Its picture is then set on the Search button at image 15 plus
    // its number, so engine 2 uses 17, and the address bar's text is emptied.
    m_host.setSearchEngine(engine);
    m_host.toolBar(QStringLiteral("Addressbar"))
        ->setButtonImage(QStringLiteral("Search"), 15 + engine);
    m_host.addressBar()->setEditText(QString());
}

void NavigationCommands::openLink(int link)
{
    const SettingsModel &s = AppState::settings;
    // The link number is 1-based into customLinksURL, so link 3 reads customLinksURL[2]. Zero,
    // negative numbers and numbers past the list are ignored.
    if (link < 1 || link > s.customLinksURL.size())
        return;
    const QString address = s.customLinksURL[link - 1];
    // With controlSitesNew set, a link always opens a new document. Otherwise it goes to the
    // active document and opens a new one only when navigateActive fails.
    if (s.controlSitesNew || !m_host.documentArea()->navigateActive(address))
        m_host.openDocument(address);
}

void NavigationCommands::importLinks()
{
    SettingsModel &s = AppState::settings;
    // Confirmation is asked only when custom links already exist, and any answer but Yes keeps
    // them.
    if (s.customLinksCount > 0 &&
        QMessageBox::question(m_host.frameWidget(), loadResString(100), loadResString(15003),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    const qsizetype links = AppState::linkNames.size();
    // With no link names to import, the warning shows and the settings stay as they were.
    if (links < 1) {
        QMessageBox::warning(m_host.frameWidget(), loadResString(100), loadResString(15004));
        return;
    }
    s.customLinksCount = qint16(links);
    s.customLinksName = AppState::linkNames;
    // The URLs are cut to the number of names, and both lists are padded with empty strings up to
    // customLinksCount, so each link number has a name and a URL. For example, 4 names and 3 URLs
    // gain a fourth, empty URL.
    s.customLinksURL = AppState::linkUrls.mid(0, links);
    while (s.customLinksName.size() < s.customLinksCount)
        s.customLinksName.append(QString());
    while (s.customLinksURL.size() < s.customLinksCount)
        s.customLinksURL.append(QString());
    m_host.showCustomLinkButtons();
}

void NavigationCommands::customizeSitesToolbar()
{
    // Customizing runs the options page command, with the custom links page's id as its data.
    m_commands.run(QLatin1String(PanelCommands::kOptionsPageKey), qint32(OptionsPageId::CustomLinks));
}

void NavigationCommands::showAbout()
{
    AboutDialog about(m_host.frameWidget());
    // exec shows the dialog modally and returns once it closes.
    about.exec();
}

void NavigationCommands::openQuickTour()
{
    // The bundled help pages open as file URLs built from the asset paths.
    m_host.openDocument(
        QUrl::fromLocalFile(Paths::assetFile(QStringLiteral("help/quicktour.html"))).toString());
}

void NavigationCommands::openHelpContents()
{
    m_host.openDocument(
        QUrl::fromLocalFile(Paths::assetFile(QStringLiteral("help/contents.html"))).toString());
}
