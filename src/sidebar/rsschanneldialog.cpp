/*
 * Adds a feed channel, or edits the title and description of one. In add mode the user types an
 * address and presses Retrieve; the fetched feed's title and description fill the fields, and only
 * then can Add run, which fetches the same address again and hands the document to
 * RssFeed::addChannel to store the channel and its items. In edit mode Add updates the database
 * without fetching. m_retrieving and m_adding tell fetched which request answered, and m_cancel
 * and m_closed make a cancel, a close and a late answer end the dialog without running the rest of
 * the work.
 */
#include "rsschanneldialog.h"

#include "core/fixeddialog.h"
#include "core/appstate.h"
#include "core/storedcolor.h"
#include "core/strings.h"
#include "rssdatabase.h"
#include "sidebarimages.h"
#include "widgets/dialogbuttonrow.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

// The database and the owner's state are asked for through these functions each time, so a
// database closed meanwhile is seen; a missing function counts as no database and an owner not
// closing.
RssChannelDialog::RssChannelDialog(std::function<RssDatabase *()> database,
                                   std::function<bool()> ownerClosing, QWidget *parent)
    : QDialog(parent), m_database(std::move(database)), m_ownerClosing(std::move(ownerClosing)),
      m_fetcher(new FeedFetcher(this))
{
    setObjectName(QStringLiteral("frmRssChannel"));
    setProperty(kTagProperty, resId(18002));
    resize(twipsToPixels(6225), twipsToPixels(3345));

    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("Picture1"));
    icon->setPixmap(SidebarImages::icon(QStringLiteral("feed")).pixmap(twipsToPixels(960)));
    icon->setFixedSize(twipsToPixels(960), twipsToPixels(960));
    m_heading = new QLabel(resId(18002), this);
    m_heading->setObjectName(QStringLiteral("Label12"));
    QFont heading(QStringLiteral("Tahoma"), 12);
    heading.setBold(true);
    m_heading->setFont(heading);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto label = [this](const char *name, int id) {
        auto *l = new QLabel(resId(id), this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    auto edit = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    auto button = [this](const char *name, int id) {
        auto *b = new QPushButton(resId(id), this);
        b->setObjectName(QLatin1String(name));
        b->setProperty(kTagProperty, resId(id));
        return b;
    };
    // The label's letter is U, not R: Alt+R is Retrieve's, and presses it.
    auto *urlLabel = label("Label1", 19930);
    m_urlEdit = edit("txtURL");
    m_retrieveButton = button("cmdRetrieve", 18004);
    m_retrieveButton->setAutoDefault(false);
    auto *titleLabel = label("Label2", 18005);
    m_titleEdit = edit("txtTitle");
    auto *descriptionLabel = label("Label3", 18006);
    m_descriptionEdit = edit("txtDesc");
    const DialogButtonRow buttons(this, {"cmdAdd", 18007}, {"cmdCancel", 18008});
    m_addButton = buttons.accept;
    QPushButton *cancelButton = buttons.reject;
    cancelButton->setAutoDefault(false);
    urlLabel->setBuddy(m_urlEdit);
    titleLabel->setBuddy(m_titleEdit);
    descriptionLabel->setBuddy(m_descriptionEdit);

    auto *grid = new QGridLayout(this);
    grid->addWidget(icon, 0, 0);
    grid->addWidget(m_heading, 0, 1, 1, 2);
    grid->addWidget(line, 1, 0, 1, 3);
    grid->addWidget(urlLabel, 2, 0);
    grid->addWidget(m_urlEdit, 2, 1);
    grid->addWidget(m_retrieveButton, 2, 2);
    grid->addWidget(titleLabel, 3, 0);
    grid->addWidget(m_titleEdit, 3, 1, 1, 2);
    grid->addWidget(descriptionLabel, 4, 0);
    grid->addWidget(m_descriptionEdit, 4, 1, 1, 2);
    grid->addLayout(buttons.row, 5, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    // Tab moves through the fields in the order they are shown, Retrieve coming straight after the
    // address.
    setTabOrder(m_urlEdit, m_retrieveButton);
    setTabOrder(m_retrieveButton, m_titleEdit);
    setTabOrder(m_titleEdit, m_descriptionEdit);
    setTabOrder(m_descriptionEdit, m_addButton);
    setTabOrder(m_addButton, cancelButton);

    connect(m_urlEdit, &QLineEdit::textChanged, this, &RssChannelDialog::onUrlEdited);
    connect(m_titleEdit, &QLineEdit::textChanged, this, &RssChannelDialog::onTitleEdited);
    connect(m_retrieveButton, &QPushButton::clicked, this, &RssChannelDialog::onRetrieveClicked);
    connect(m_addButton, &QPushButton::clicked, this, &RssChannelDialog::onAddClicked);
    connect(cancelButton, &QPushButton::clicked, this, &RssChannelDialog::onCancelClicked);
    connect(m_fetcher, &FeedFetcher::finished, this, &RssChannelDialog::fetched);
    makeFixedDialog(this);
}

// Gives back the override cursor if a fetch was still running, so the application does not keep
// the wait cursor.
RssChannelDialog::~RssChannelDialog()
{
    setBusyCursor(false);
}

void RssChannelDialog::setForAdding()
{
    m_addMode = true;
}

void RssChannelDialog::setForEditing(qint32 channelId, const QString &url, const QString &title,
                                     const QString &description)
{
    m_addMode = false;
    m_channelToEdit = channelId;
    m_urlEdit->setText(url);
    m_titleEdit->setText(title);
    m_descriptionEdit->setText(description);
}

// loadChannel runs once, before the first show, so setForAdding or setForEditing must be called
// before the dialog is shown.
void RssChannelDialog::showEvent(QShowEvent *event)
{
    if (!m_loaded)
        loadChannel();
    QDialog::showEvent(event);
}

void RssChannelDialog::loadChannel()
{
    if (m_loaded)
        return;
    m_loaded = true;
    m_cancel = false;
    // Until a retrieve succeeds, title and description are read-only and both buttons are off;
    // typing an address turns Retrieve on.
    if (m_addMode) {
        setProperty(kTagProperty, resId(18002));
        m_heading->setText(resId(18002));
        setUrlEditable(true);
        setTitleEditable(false);
        m_addButton->setEnabled(false);
        m_retrieveButton->setEnabled(false);
        m_urlEdit->setFocus();
    } else {
        setProperty(kTagProperty, resId(18011));
        m_heading->setText(resId(18011));
        setUrlEditable(false);
        m_addButton->setProperty(kTagProperty, resId(18010));
        m_addButton->setText(resId(18010));
        m_titleEdit->setFocus();
    }
    loadResStrings(this);
}

// A read-only box gets the button colour as background so it looks disabled, while its text can
// still be selected and copied.
void RssChannelDialog::setUrlEditable(bool editable)
{
    QPalette palette = m_urlEdit->palette();
    palette.setColor(QPalette::Base, QApplication::palette().color(editable ? QPalette::Base
                                                                            : QPalette::Button));
    m_urlEdit->setPalette(palette);
    m_urlEdit->setReadOnly(!editable);
}

void RssChannelDialog::setTitleEditable(bool editable)
{
    for (QLineEdit *box : {m_titleEdit, m_descriptionEdit}) {
        QPalette palette = box->palette();
        palette.setColor(QPalette::Base, QApplication::palette().color(
                                             editable ? QPalette::Base : QPalette::Button));
        box->setPalette(palette);
        box->setReadOnly(!editable);
    }
}

// In edit mode the address is read-only and nothing depends on it.
void RssChannelDialog::onUrlEdited()
{
    if (!m_addMode)
        return;
    // What was retrieved belongs to the address it came from.
    if (m_retrieved && m_urlEdit->text() != m_record.feedUrl)
        m_retrieved = false;
    // Retrieve needs an address and no fetch under way.
    m_retrieveButton->setEnabled(!m_urlEdit->text().isEmpty() && !m_retrieving && !m_adding);
    onTitleEdited();
}

// Keeps m_record's title in step with the box. In add mode Add also needs a retrieve for the
// current address and no fetch running; in edit mode both fields filled is enough.
void RssChannelDialog::onTitleEdited()
{
    m_record.channelTitle = m_titleEdit->text();
    const bool filled = !m_titleEdit->text().isEmpty() && !m_urlEdit->text().isEmpty();
    if (m_addMode)
        m_addButton->setEnabled(filled && m_retrieved && !m_retrieving && !m_adding);
    else
        m_addButton->setEnabled(filled);
}

// m_busyCursor keeps each set of the application's override cursor paired with one restore: a
// second true or false call does nothing.
void RssChannelDialog::setBusyCursor(bool busy)
{
    if (busy == m_busyCursor)
        return;
    m_busyCursor = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// Errors leave through a signal; a receiver may close or delete the dialog, which is why callers
// check a QPointer afterwards.
void RssChannelDialog::failed(const QString &description)
{
    emit errorOccurred(description);
}

RssDatabase *RssChannelDialog::database() const
{
    return m_database ? m_database() : nullptr;
}

bool RssChannelDialog::ownerClosing() const
{
    return m_ownerClosing && m_ownerClosing();
}

// The earlier result is dropped first, so Add stays off until this fetch succeeds.
void RssChannelDialog::onRetrieveClicked()
{
    m_retrieved = false;
    m_retrieveButton->setEnabled(false);
    onTitleEdited();
    const QString url = m_urlEdit->text();
    if (url.isEmpty()) {
        m_retrieveButton->setEnabled(false);
        return;
    }
    setBusyCursor(true);
    m_retrieving = true;
    m_fetchUrl = url;
    const RssDatabase *db = database();
    if (!db || !db->isOpen()) {
        // Without the database there is nothing to add to: the retrieve fails.
        m_fetcher->startHttpGet(QString(), QString(), 0);
        return;
    }
    m_fetcher->startHttpGet(url, AppState::settings.rssProxyServer,
                            AppState::settings.rssTimeoutSec);
}

// Only one fetch runs at a time, and the flag set when it started tells whose answer this is; an
// answer with neither flag set is ignored.
void RssChannelDialog::fetched(FeedFetcher::Result result)
{
    if (m_retrieving)
        retrieveDone(result);
    else if (m_adding)
        addDone(result);
}

void RssChannelDialog::retrieveDone(FeedFetcher::Result result)
{
    m_retrieving = false;
    setBusyCursor(false);
    m_retrieveButton->setEnabled(!m_urlEdit->text().isEmpty());
    // After a cancel the answer closes the dialog, unless done already has.
    if (m_cancel) {
        if (!m_closed)
            QDialog::reject();
        return;
    }
    bool ok = false;
    RssChannelInfo info;
    QString parseError;
    // retrieveChannelInfo returns true whenever the document could be read, so a feed whose
    // channel had parse trouble still counts as retrieved, with the error shown.
    if (result == FeedFetcher::Ok && database())
        ok = RssFeed::retrieveChannelInfo(m_fetcher->document(), info, &parseError);
    const QPointer<RssChannelDialog> self(this);
    if (!parseError.isEmpty() && !ownerClosing())
        failed(parseError);
    if (!self)
        return;
    if (ok) {
        m_retrieved = true;
        // The address as it was when Retrieve was pressed; onUrlEdited compares the box with it to
        // drop a result for an address since changed.
        m_record.feedUrl = m_fetchUrl;
        m_record.channelDescription = info.channelDescription;
        m_record.imageUrl = info.imageUrl;
        // The document's text is not kept: Add reads the feed again.
        m_titleEdit->setText(info.channelTitle);
        m_record.channelTitle = info.channelTitle;
        m_descriptionEdit->setText(info.channelDescription);
        setTitleEditable(true);
        onTitleEdited();
    } else {
        setTitleEditable(false);
        failed(loadResString(18012));
        if (!self)
            return;
    }
    emit retrieveFinished(ok);
}

// In edit mode the channel is updated and the dialog closes; a database error keeps it open.
void RssChannelDialog::onAddClicked()
{
    RssDatabase *db = database();
    if (!db || !db->isOpen()) {
        failed(loadResString(1200));
        return;
    }
    if (!m_addMode) {
        if (!db->updateChannel(m_channelToEdit, m_titleEdit->text(), m_descriptionEdit->text())) {
            failed(db->lastError());
            return;
        }
        emit channelsChanged();
        accept();
        return;
    }
    // Ignored while nothing is retrieved or a fetch runs, as when Enter reaches the Add button.
    if (!m_retrieved || m_adding || m_retrieving)
        return;
    // The feed is read again: its items go into the new channel.
    m_adding = true;
    m_addButton->setEnabled(false);
    m_retrieveButton->setEnabled(false);
    setBusyCursor(true);
    m_fetcher->startHttpGet(m_record.feedUrl, AppState::settings.rssProxyServer,
                            AppState::settings.rssTimeoutSec);
}

void RssChannelDialog::addDone(FeedFetcher::Result result)
{
    m_adding = false;
    setBusyCursor(false);
    if (m_cancel) {
        if (!m_closed)
            QDialog::reject();
        return;
    }
    const QPointer<RssChannelDialog> self(this);
    // Keeps the dialog open after a failure: reports it, sets the buttons again from the fields,
    // and sends addFinished(0) to say no channel was added.
    auto stay = [this](const QString &description) {
        const QPointer<RssChannelDialog> guard(this);
        failed(description);
        if (!guard)
            return;
        onUrlEdited();
        onTitleEdited();
        emit addFinished(0);
    };
    RssDatabase *db = database();
    if (result != FeedFetcher::Ok || !db) {
        stay(loadResString(18012));
        return;
    }
    QString insertError, parseError;
    const qint32 id = RssFeed::addChannel(*db, m_fetcher->document(), m_record.feedUrl,
                                          m_titleEdit->text(), m_descriptionEdit->text(), &insertError,
                                          &parseError);
    // kNoChannel means the document could not be read; 0 means the database refused the channel,
    // and its own error is shown.
    if (id == RssFeed::kNoChannel) {
        stay(loadResString(18012));
        return;
    }
    if (id == 0) {
        stay(insertError);
        return;
    }
    // The channel is stored by now; a parse error of its items is reported but does not undo the
    // add.
    if (!parseError.isEmpty() && !ownerClosing())
        failed(parseError);
    if (!self)
        return;
    emit channelsChanged();
    emit addFinished(id);
    accept();
}

// With a fetch running, the dialog vanishes and the cursor comes back at once instead of waiting
// for the abort's report.
void RssChannelDialog::onCancelClicked()
{
    m_cancel = true;
    if (m_fetcher->isRunning()) {
        setBusyCursor(false);
        hide();
        m_fetcher->abort(); // its report closes the dialog
        if (!m_closed)
            QDialog::reject();
        return;
    }
    QDialog::reject();
}

// Escape and closing the window come here too, so they stop a running fetch the same way as the
// Cancel button.
void RssChannelDialog::reject()
{
    onCancelClicked();
}

void RssChannelDialog::abort()
{
    onCancelClicked();
}

// On the first call the dialog is marked closed and cancelled before the fetch is aborted, so an
// answer arriving afterwards only clears the flags and the cursor; later calls skip this.
void RssChannelDialog::done(int result)
{
    if (m_closed) {
        QDialog::done(result);
        return;
    }
    m_closed = true;
    m_cancel = true;
    if (m_fetcher->isRunning())
        m_fetcher->abort();
    setBusyCursor(false);
    QDialog::done(result);
}
