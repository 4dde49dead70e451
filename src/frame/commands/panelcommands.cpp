/*
 * Registers the favorites, history and options commands and ties them to the host, the tab menu
 * and the side bar. Each command key gets an action whose triggered signal runs a lambda. The side
 * bar's two requests go back through the registry by key, so they end in the same handlers as the
 * menu items. The favorites dialogs work on the favorites folder, and the side bar reloads once
 * they return. The options dialog is modal and opens on a chosen page.
 */
#include "panelcommands.h"

#include "commandhost.h"
#include "commandregistry.h"
#include "document/documentwindow.h"
#include "frame/documents/documentarea.h"
#include "menucontroller.h"
#include "options/optionsdialog.h"
#include "sidebar/favoritesdialogs.h"
#include "sidebar/favoritestree.h"
#include "sidebar/sidebar.h"

#include <QAction>

PanelCommands::PanelCommands(CommandHost &host, CommandRegistry &commands, MenuController &menus,
                             Sidebar &sidebar, OptionsHost &options, QObject *parent)
    : QObject(parent), m_host(host), m_commands(commands), m_menus(menus), m_sidebar(sidebar),
      m_options(options)
{
    // Adds an action under key and connects its triggered signal to slot; with this as context,
    // the connection ends when this object does.
    auto command = [this](const char *key, auto slot) {
        connect(m_commands.add(QLatin1String(key)), &QAction::triggered, this, slot);
    };
    command("mnuViewFav", [this] { m_host.showSidebarSection(QStringLiteral("FAVORITES")); });
    command("mnuViewHistory", [this] { m_host.showSidebarSection(QStringLiteral("HISTORY")); });
    // The menu item uses the active document and the tab-menu item uses the tab the menu was
    // opened on; either may be null, which addToFavorites handles.
    command("mnuViewAddToFav", [this] { addToFavorites(m_host.activeDocument()); });
    command("mnuTabAdd2Fav", [this] { addToFavorites(m_menus.tabMenuDocument()); });
    command("mnuViewOrgFav", [this] { organizeFavorites(); });
    command("mnuViewOptions", [this] { showOptions(OptionsPageId::General); });
    // The options dialog on another page: one key for every page, the page as its data.
    m_commands.addFamily(QLatin1String(kOptionsPageKey),
                         [this](const QString &, qint32 page) { showOptions(OptionsPageId(page)); });
    // Triggered by key rather than by calling the handler directly, so a request from the side bar
    // takes the same path as the menu command.
    connect(&m_sidebar, &Sidebar::addToFavoritesRequested, this,
            [this] { m_commands.trigger(QStringLiteral("mnuViewAddToFav")); });
    connect(&m_sidebar, &Sidebar::organizeFavoritesRequested, this,
            [this] { m_commands.trigger(QStringLiteral("mnuViewOrgFav")); });
}

void PanelCommands::addToFavorites(DocumentWindow *document)
{
    if (!document)
        return;
    // A document with no address to keep offers nothing to store, so no dialog appears.
    const QString address = document->addressToKeep();
    if (address.isEmpty())
        return;
    // A page with an empty location name is stored under its address as the title.
    const QString title = document->locationName().isEmpty() ? address : document->locationName();
    AddFavoriteDialog::addToFavorites(m_host.frameWidget(), title, address,
                                      FavoritesTree::favoritesFolder(), m_sidebar.host());
    // Reloads whatever the dialog did, because its result is not checked.
    m_sidebar.reloadFavorites();
}

void PanelCommands::organizeFavorites()
{
    OrganizeFavoritesDialog::organize(m_host.frameWidget(), FavoritesTree::favoritesFolder(),
                                     m_sidebar.host());
    m_sidebar.reloadFavorites();
}

void PanelCommands::showOptions(OptionsPageId page)
{
    OptionsDialog dialog(m_options, page, m_host.frameWidget());
    // The connection lives only as long as the stack dialog, so loadAll can run only while the
    // dialog is open.
    connect(&dialog, &OptionsDialog::savedDocumentsLoadRequested, m_host.documentArea(),
            &DocumentArea::loadAll);
    dialog.exec();
}
