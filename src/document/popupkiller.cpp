/*
 * Decides whether a page's new-window request is killed, then carries out the result:
 * isPopupToKill is a pure function of a PopupContext, and PopupKiller fills that context from the
 * current settings, the program's whitelist and the keys held. A let-through popup may add to the
 * whitelist or ask the user about it, while a killed one plays the sound, shows the override
 * cursor and starts a six-tick blink of the indicator icon. Process-wide state is shared by all
 * killers: the cursor flag, one sound player and one application event filter, which turns bursts
 * of user input into a single ruleMayHaveChanged per killer.
 */
#include "popupkiller.h"

#include "core/appstate.h"
#include "core/paths.h"
#include "core/settingsstore.h"
#include "popupwhitelist.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QUrl>

#if defined(QT_MULTIMEDIA_LIB)
#include <QSoundEffect>
#endif

// ---------------------------------------------------------------- decision

PopupDecision isPopupToKill(const PopupContext &context)
{
    PopupDecision decision;
    // Alt counts only while its override is enabled; with popupAltEnable off, holding Alt neither
    // lets a popup through nor leads to any whitelist action.
    const bool altOverride = context.altEnabled && context.altDown;
    const bool letThrough = !context.killerEnabled || altOverride || context.securePage ||
                            context.javaScriptLink || context.shiftDown || context.customizerAllows;
    if (!letThrough) {
        // Only requests that nothing let through reach the whitelist, and a whitelist hit clears
        // kill without any whitelist action.
        decision.kill = !whitelistMatches(context.openerUrl, context.whitelist);
        return decision;
    }
    // Alt let it through (whatever else did too): ask about the site, or add it as set.
    if (altOverride) {
        // The question takes precedence over the automatic addition. With promptWhitelist off and
        // autoWhitelistAdd 1 (or any value other than 2 and 3), the action stays None.
        if (context.promptWhitelist) {
            decision.whitelistAction = WhitelistAction::Prompt;
            decision.whitelistEntry = context.openerUrl;
        } else if (context.autoWhitelistAdd == 2) {
            decision.whitelistAction = WhitelistAction::AddSite;
            decision.whitelistEntry = context.openerUrl;
        } else if (context.autoWhitelistAdd == 3) {
            decision.whitelistAction = WhitelistAction::AddDomain;
            // AddDomain stores the opener's domain rather than its full address.
            decision.whitelistEntry = domainName(context.openerUrl);
        }
    }
    return decision;
}

// ---------------------------------------------------------------- keys, cursor, sound

bool isShiftDown()
{
    return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
}

bool isAltDown()
{
    return QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier;
}

namespace {
bool g_popupCursorShown = false;
} // namespace

void setPopupCursor(bool on)
{
    // The override cursor is a stack, so this check keeps each set paired with exactly one
    // restore. When the setting is off, the flag stays false and a later call to take the cursor
    // back does nothing.
    if (g_popupCursorShown == on)
        return;
    if (on) {
        if (!AppState::settings.popupChangeMouse)
            return;
        QGuiApplication::setOverrideCursor(QCursor(Qt::ForbiddenCursor));
    } else {
        // Taken back even when the setting was switched off meanwhile.
        QGuiApplication::restoreOverrideCursor();
    }
    g_popupCursorShown = on;
}

bool isPopupCursorShown()
{
    return g_popupCursorShown;
}

#if defined(QT_MULTIMEDIA_LIB)
namespace {

// One player for the whole program; it plays as soon as its file is loaded.
class PopupSound : public QSoundEffect
{
public:
    explicit PopupSound(QObject *parent) : QSoundEffect(parent)
    {
        setVolume(0.5f);
        // A play asked for while the file was still loading runs once it is Ready. An Error drops
        // that wish so it is not played later.
        connect(this, &QSoundEffect::statusChanged, this, [this] {
            if (status() == QSoundEffect::Ready && m_pending) {
                m_pending = false;
                QSoundEffect::play();
            } else if (status() == QSoundEffect::Error) {
                m_pending = false;
            }
        });
    }

    void playFile(const QString &file)
    {
        const QUrl url = QUrl::fromLocalFile(file);
        // A new file always loads first and plays from the status handler; the same file plays at
        // once if Ready, waits if still loading, and stays silent after an Error.
        if (source() != url) {
            m_pending = true;
            setSource(url);
        } else if (status() == QSoundEffect::Ready) {
            QSoundEffect::play();
        } else if (status() != QSoundEffect::Error) {
            m_pending = true;
        }
    }

private:
    bool m_pending = false;
};

} // namespace
#endif

void playPopupSound()
{
    if (!AppState::settings.popupPlaySound)
        return;
    QString file = AppState::settings.popupSoundFile;
    if (file.isEmpty())
        file = Paths::assetFile(QStringLiteral("popup.wav"));
    if (!QFileInfo(file).isFile())
        return;
#if defined(QT_MULTIMEDIA_LIB)
    // A QPointer parented to the application, so a destroyed player is made again on the next
    // call.
    static QPointer<PopupSound> player;
    if (!player)
        player = new PopupSound(QCoreApplication::instance());
    player->playFile(file);
#endif
}

// ---------------------------------------------------------------- PopupKiller

namespace {

// Tells the popup killers once the user's input was handled (one tell for a burst of input):
// only that changes the keys held, the killer's switch and the whitelist. Installed with the
// first killer.
class UserInputWatch : public QObject
{
    Q_OBJECT
public:
    static UserInputWatch &instance()
    {
        static QPointer<UserInputWatch> watch;
        if (!watch) {
            watch = new UserInputWatch(QCoreApplication::instance());
            // The filter sits on the application object, so it sees the events of every widget,
            // not just one document's.
            QCoreApplication::instance()->installEventFilter(watch);
        }
        return *watch;
    }

signals:
    void inputHandled();

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonRelease:
            // Coalescing: the first key or release queues a single tell, and further input before
            // the event loop runs it adds nothing.
            if (!m_pending) {
                m_pending = true;
                QMetaObject::invokeMethod(this, &UserInputWatch::tell, Qt::QueuedConnection);
            }
            break;
        default:
            break;
        }
        // Only observes: every event still reaches its target.
        return false;
    }

private:
    using QObject::QObject;
    void tell()
    {
        m_pending = false;
        Q_EMIT inputHandled();
    }

    bool m_pending = false;
};

} // namespace

PopupKiller::PopupKiller(QObject *parent) : QObject(parent), m_blinkTimer(new QTimer(this))
{
    m_blinkTimer->setObjectName(QStringLiteral("blinkTimer"));
    m_blinkTimer->setInterval(800);
    connect(m_blinkTimer, &QTimer::timeout, this, &PopupKiller::onBlinkTick);
    // Without an application object no filter can be installed, so such a killer never emits
    // ruleMayHaveChanged.
    if (QCoreApplication::instance())
        connect(&UserInputWatch::instance(), &UserInputWatch::inputHandled, this,
                &PopupKiller::ruleMayHaveChanged);
}

PopupKiller::~PopupKiller()
{
    // A document closed while its kill blinks leaves neither cursor nor blink behind.
    if (m_blinkTimer->isActive())
        endBlink();
}

PopupContext PopupKiller::contextNow(const QString &url, bool securePage, bool javaScriptLink,
                                     bool customizerAllows, Qt::KeyboardModifiers keys)
{
    const SettingsModel &s = AppState::settings;
    PopupContext context;
    context.altDown = keys & Qt::AltModifier;
    context.shiftDown = keys & Qt::ShiftModifier;
    context.customizerAllows = customizerAllows;
    context.killerEnabled = s.popupKillerEnable;
    context.altEnabled = s.popupAltEnable;
    context.securePage = securePage;
    context.javaScriptLink = javaScriptLink;
    context.openerUrl = url;
    context.whitelist = programWhitelist();
    context.autoWhitelistAdd = s.popupAutoWhitelistAdd;
    context.promptWhitelist = s.popupPromptWhitelist;
    return context;
}

bool PopupKiller::letsThroughUnasked(const QString &url, bool securePage, bool javaScriptLink) const
{
    // The start reads the list once the window shows (or at the first request): reading it for
    // the first page's load would hold that load up.
    if (!isWhitelistLoaded())
        return true;
    // The keys as the last input left them: asking the window system would cost every page a
    // round trip at every key.
    return !isPopupToKill(contextNow(url, securePage, javaScriptLink, false,
                                     QGuiApplication::keyboardModifiers()))
                .kill;
}

bool PopupKiller::decide(const QString &url, bool securePage, bool &javaScriptLink,
                         bool customizerAllows)
{
    // Unlike letsThroughUnasked, asks the window system for the keys at this moment, because this
    // request really opens or kills a window.
    const PopupDecision decision =
        isPopupToKill(contextNow(url, securePage, javaScriptLink, customizerAllows,
                                 QGuiApplication::queryKeyboardModifiers()));
    // Reset after one decision, so a script link lets through at most the next request and never a
    // later one.
    javaScriptLink = false;
    switch (decision.whitelistAction) {
    case WhitelistAction::None:
        break;
    case WhitelistAction::Prompt:
        emit whitelistQuestionRequested(decision.whitelistEntry);
        break;
    case WhitelistAction::AddSite:
    case WhitelistAction::AddDomain:
        // Both additions store the entry the decision built: the address for AddSite, the domain
        // for AddDomain.
        addToWhitelist(decision.whitelistEntry);
        break;
    }
    return decision.kill;
}

void PopupKiller::reportKilled()
{
    playPopupSound();
    setPopupCursor(true);
    // A second kill during a blink starts the six ticks again from the beginning.
    m_blinkPhase = 0;
    m_blinkTimer->start();

    SettingsStore &store = SettingsStore::instance();
    const QString section = QStringLiteral("Popup");
    const QString key = QStringLiteral("FirstPopup");
    // A missing key counts as true. False is written before the signal so the notice is requested
    // only once.
    if (!SettingsModel::readBoolean(store, section, key, true))
        return;
    SettingsModel::writeBoolean(store, section, key, false);
    emit firstKillNoticeRequested();
}

void PopupKiller::onBlinkTick()
{
    // The reader sees changes others made to the panel, and without it the last icon set counts.
    // The tick flips 5 to 3 and anything else to 5.
    const int icon = m_indicatorReader ? m_indicatorReader() : m_lastIcon;
    setIcon(icon == 5 ? 3 : 5);
    // Trace: ticks 1 to 3 raise the phase from 0 to 3, tick 4 (phase 3) takes the cursor back, and
    // tick 6 (phase 5) ends the blink, about 4.8 s after the kill.
    if (m_blinkPhase > 2)
        setPopupCursor(false);
    if (m_blinkPhase < 5)
        ++m_blinkPhase;
    else
        endBlink();
}

void PopupKiller::endBlink()
{
    m_blinkTimer->stop();
    m_blinkPhase = 0;
    setPopupCursor(false);
    // The resting icon follows the killer switch as it is now: 3 when on, 1 when off.
    setIcon(AppState::settings.popupKillerEnable ? 3 : 1);
}

void PopupKiller::setIcon(int icon)
{
    m_lastIcon = icon;
    emit indicatorIconChanged(icon);
}

#include "popupkiller.moc"
