/*
 * Exercises the popup killer with Qt Test: domain extraction, whitelist matching, adding and
 * saving, the pure kill decision over a PopupContext, the PopupKiller object's decisions against
 * the program's settings, its blink and cursor indication, the sound player, and the first-kill
 * notice and whitelist question dialogs. Tests share the global AppState::settings and
 * programWhitelist(), which init() resets before each test function, and it also stores FirstPopup
 * as False so only the notice test sees the notice. The blink is driven by invoking its named
 * child timer's timeout by hand. Modal dialogs opened through exec() are acted on by a polling
 * timer, since exec() blocks the caller.
 */
#include "core/appstate.h"
#include "core/paths.h"
#include "core/settingsstore.h"
#include "core/strings.h"
#include "document/firstpopupnotice.h"
#include "document/whitelistquestiondialog.h"
#include "document/popupkiller.h"
#include "document/popupwhitelist.h"

#include <QApplication>
#include <QAudioDevice>
#include <QCheckBox>
#include <QFile>
#include <QMediaDevices>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSoundEffect>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

// Lets the WhitelistAction enum live in a QVariant, which QTest::addColumn, QFETCH and QTEST need
// to hold it in a data row of decision_data.
Q_DECLARE_METATYPE(WhitelistAction)

namespace {

// Acts on the next modal dialog once it is up (exec() runs its own event loop).
void onNextModal(std::function<void(QWidget *)> act)
{
    // The timer has no parent and is freed only through deleteLater once a modal widget is found,
    // so it keeps polling until a dialog appears.
    auto *timer = new QTimer;
    timer->setInterval(10);
    // timer and act are captured by value so the lambda stays valid after onNextModal returns.
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        // The timeout also fires inside the dialog's own exec() loop, so the dialog is seen once
        // it is shown, every 10 ms.
        if (QWidget *modal = QApplication::activeModalWidget()) {
            // Stopped before act runs, so a timeout delivered while act spins events cannot act a
            // second time on another modal.
            timer->stop();
            timer->deleteLater();
            act(modal);
        }
    });
    timer->start();
}

// The whitelist question's choices (0 go on, 1 the site, 2 the domain), its box and OK.
QRadioButton *choice(const WhitelistQuestionDialog &dialog, int index)
{
    // Names are built as "Option1_0" to "Option1_2"; callers use the pointer unchecked, so the
    // index must be 0, 1 or 2.
    return dialog.findChild<QRadioButton *>(QStringLiteral("Option1_%1").arg(index));
}

QCheckBox *dontAskAgain(const WhitelistQuestionDialog &dialog)
{
    return dialog.findChild<QCheckBox *>(QStringLiteral("chkDontAskAgain"));
}

QPushButton *okButton(const WhitelistQuestionDialog &dialog)
{
    return dialog.findChild<QPushButton *>(QStringLiteral("btnOk"));
}

// The timer of a popup killer's blink.
QTimer *blinkTimer(const PopupKiller &killer)
{
    // Looked up by object name, so the blink tests reach the killer's private timer without an
    // accessor.
    return killer.findChild<QTimer *>(QStringLiteral("blinkTimer"));
}

// One tick of the blink, as when its period has passed.
void blinkTick(const PopupKiller &killer)
{
    // Emits the timer's timeout directly, so the blink's slot runs at once as for a real tick,
    // without waiting out the 800 ms interval and without changing the timer's schedule.
    QMetaObject::invokeMethod(blinkTimer(killer), "timeout");
}

} // namespace

// Each private slot is one test function run by QTest::qExec; a slot ending in _data supplies the
// rows for the slot of the same name, and init() runs before every test function.
class TestPopupKiller : public QObject
{
    Q_OBJECT

    static void resetSettings()
    {
        // A reference, so the assignments below change the program's settings that PopupKiller and
        // the dialogs read.
        SettingsModel &s = AppState::settings;
        s.popupKillerEnable = true;
        s.popupAltEnable = true;
        s.popupChangeMouse = true;
        s.popupPlaySound = false;
        // 1 is the automatic action that decision_data shows gives no whitelist action, as 2 adds
        // the site and 3 the domain.
        s.popupAutoWhitelistAdd = 1;
        s.popupPromptWhitelist = true;
        // Empties the in-memory list only; no whitelist file is touched.
        programWhitelist().clear();
    }

private slots:
    // A whitelist written by hand with LF line ends (and no count) is read whole and, left
    // unchanged, never written back; a change is written in our format, user-only.
    void handWrittenWhitelistSurvivesTheExit()
    {
        // The whitelist file in the program's data folder; it is removed at the end so later tests
        // and runs start without it.
        const QString file = Paths::dataFile(QStringLiteral("Whitelist.qvr"));
        // LF ends and no leading count line, unlike the format saveWhitelist writes after a
        // change.
        const QByteArray written = "example.com\nnews.example.org\n";
        {
            // Scoped so the QFile closes and flushes before loadWhitelist reads the file.
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(written);
        }
        loadWhitelist();
        QCOMPARE(programWhitelist(), (QStringList{"example.com", "news.example.org"}));
        // Succeeds while leaving the file's bytes exactly as written, because the list did not
        // change.
        QVERIFY(saveWhitelist());
        QFile in(file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QCOMPARE(in.readAll(), written);
        // Closed so the same QFile can be reopened after the next save.
        in.close();
        // The leading :: picks the free function over this class's test slot of the same name; the
        // one-argument overload adds to programWhitelist().
        QVERIFY(::addToWhitelist(QStringLiteral("third.example")));
        QVERIFY(saveWhitelist());
        QVERIFY(in.open(QIODevice::ReadOnly));
        // The written format: a count line " 3 ", then one entry per line, each ended by CR LF.
        QCOMPARE(in.readAll(), QByteArray(" 3 \r\nexample.com\r\nnews.example.org\r\nthird.example\r\n"));
        QFile::remove(file);
    }

    void init()
    {
        // Settings are global and tests change them, so every test starts from the same values.
        resetSettings();
        // The one-time notice is tested on its own.
        SettingsStore::instance().write(QStringLiteral("Popup"), QStringLiteral("FirstPopup"),
                                        QStringLiteral("False"));
        // Pops every stacked override cursor, since the cursor tests expect overrideCursor() to be
        // null and a cursor left by an earlier failed test would stay on the stack.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }

    // ------------------------------------------------------------ domainName

    void getDomainName_data()
    {
        // Each row pairs an address with the domain that domainName is expected to return.
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("domain");

        QTest::newRow("scheme, www and path") << "http://www.example.com/path/a.html" << "example.com";
        QTest::newRow("letter case kept") << "HTTP://WWW.Example.COM/Path" << "Example.COM";
        QTest::newRow("https www no path") << "https://www.a.org" << "a.org";
        QTest::newRow("ftp www") << "ftp://www.files.net/pub" << "files.net";
        QTest::newRow("gopher www") << "gopher://www.hole.org/1" << "hole.org";
        QTest::newRow("scheme without www keeps the port") << "http://example.com:8080/p"
                                                           << "example.com:8080";
        QTest::newRow("subdomain") << "https://news.example.com/" << "news.example.com";
        QTest::newRow("www without scheme loses four characters") << "www.example.com/x"
                                                                  << "example.com";
        QTest::newRow("WWW in capitals without scheme") << "WWW.Example.com" << "Example.com";
        QTest::newRow("neither scheme nor www: cut at the first slash") << "example.com/a/b"
                                                                        << "example.com";
        QTest::newRow("bare host") << "example.com" << "example.com";
        // file addresses, in any case, come back whole, path included.
        QTest::newRow("file address whole") << "file:///home/u/a.html" << "file:///home/u/a.html";
        QTest::newRow("FILE in capitals whole") << "FILE://server/share/a.htm"
                                                << "FILE://server/share/a.htm";
        QTest::newRow("www inside the query") << "http://ads.example.com/r?u=www.foo.com"
                                              << "ads.example.com";
        QTest::newRow("scheme and www inside the query")
            << "http://ads.example.com/r?u=http://www.foo.com/" << "ads.example.com";
        QTest::newRow("file inside the query") << "http://ads.example.com/r?f=file://x"
                                               << "ads.example.com";
        QTest::newRow("other scheme") << "about:blank" << "about:blank";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("nothing after www") << "http://www." << "";
    }

    void getDomainName()
    {
        QFETCH(QString, url);
        QFETCH(QString, domain);
        // Compares the free function's result with the row's expected domain.
        QCOMPARE(domainName(url), domain);
    }

    // ------------------------------------------------------------ whitelist

    void whitelistMatches_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QStringList>("whitelist");
        QTest::addColumn<bool>("matches");

        // Entries match as substrings anywhere in the address, ignoring letter case on both sides.
        QTest::newRow("word in any case") << "http://www.EXAMPLE.com/x" << QStringList{"example"}
                                          << true;
        QTest::newRow("anywhere in the address") << "http://a.com/?ref=partner"
                                                 << QStringList{"PARTNER"} << true;
        QTest::newRow("second entry") << "http://b.org/" << QStringList{"a.com", "b.org"} << true;
        QTest::newRow("no entry matches") << "http://c.net/" << QStringList{"a.com", "b.org"}
                                          << false;
        // An empty entry would otherwise match every address, since QString::contains of an empty
        // string is true; a blank entry is refused in the same way.
        QTest::newRow("empty entry never matches") << "http://c.net/" << QStringList{""} << false;
        QTest::newRow("blank entry never matches") << "http://c .net/" << QStringList{" "} << false;
        // An empty address matches nothing, even with an empty entry in the list.
        QTest::newRow("empty address") << "" << QStringList{"a.com", ""} << false;
        QTest::newRow("empty list") << "http://a.com/" << QStringList{} << false;
    }

    void whitelistMatches()
    {
        QFETCH(QString, url);
        QFETCH(QStringList, whitelist);
        QFETCH(bool, matches);
        // :: selects the free function, not this slot of the same name.
        QCOMPARE(::whitelistMatches(url, whitelist), matches);
    }

    void addToWhitelist_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("after");

        // A new entry is appended at the end with its letter case kept.
        QTest::newRow("new entry at the end") << QStringList{"a.com"} << "B.org" << true
                                              << QStringList{"a.com", "B.org"};
        // An entry already present in other letter case returns true but adds no second copy.
        QTest::newRow("same site in other case") << QStringList{"a.com"} << "A.COM" << true
                                                 << QStringList{"a.com"};
        // Empty and blank entries return false and leave the list as it was.
        QTest::newRow("empty entry") << QStringList{"a.com"} << "" << false
                                     << QStringList{"a.com"};
        QTest::newRow("blank entry") << QStringList{} << "  " << false << QStringList{};
    }

    void addToWhitelist()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, entry);
        QFETCH(bool, result);
        QFETCH(QStringList, after);

        // A copy, so before stays intact for the second half that runs on the program's list.
        QStringList list = before;
        QCOMPARE(::addToWhitelist(list, entry), result);
        QCOMPARE(list, after);

        // The same on the program's list.
        programWhitelist() = before;
        // The one-argument overload must give the same result and list as the two-argument one.
        QCOMPARE(::addToWhitelist(entry), result);
        QCOMPARE(programWhitelist(), after);
    }

    void fullWhitelistRefusesNewEntries()
    {
        QStringList list;
        // Fills the list to exactly kMaxWhitelistEntries entries.
        for (int i = 0; i < kMaxWhitelistEntries; ++i)
            list.append(QStringLiteral("site%1").arg(i));
        // At the limit a new entry is refused and the size stays the same.
        QVERIFY(!::addToWhitelist(list, QStringLiteral("one.more")));
        QCOMPARE(list.size(), kMaxWhitelistEntries);
        // An entry already present in other case ("SITE7" against "site7") still returns true at
        // the limit, so a duplicate is reported as present rather than refused.
        QVERIFY(::addToWhitelist(list, QStringLiteral("SITE7")));
    }

    // ------------------------------------------------------------ the decision

    void decision_data()
    {
        // One column for each PopupContext input, then the three expected PopupDecision fields.
        QTest::addColumn<bool>("killer");
        QTest::addColumn<bool>("altEnabled");
        QTest::addColumn<bool>("alt");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<bool>("secure");
        QTest::addColumn<bool>("jsLink");
        QTest::addColumn<bool>("customizer");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QStringList>("whitelist");
        QTest::addColumn<int>("autoAdd");
        QTest::addColumn<bool>("prompt");
        QTest::addColumn<bool>("kill");
        QTest::addColumn<WhitelistAction>("action");
        QTest::addColumn<QString>("entry");

        const QString url = QStringLiteral("http://www.example.com/page");
        const QStringList none;
        using A = WhitelistAction;
        // killer altEn alt shift secure js cust url whitelist autoAdd prompt -> kill action entry
        QTest::newRow("killer off") << false << true << false << false << false << false << false
                                    << url << none << 1 << true << false << A::None << "";
        // Killer on and nothing letting the popup through: it is killed with no whitelist action.
        QTest::newRow("nothing lets it through") << true << true << false << false << false
                                                 << false << false << url << none << 1 << true
                                                 << true << A::None << "";
        // Alt is ignored when its override is off, so the popup is killed.
        QTest::newRow("alt without its override") << true << false << true << false << false
                                                  << false << false << url << none << 1 << true
                                                  << true << A::None << "";
        // Alt with its override on lets the popup through, and with the question on the action is
        // Prompt about the opener's full address.
        QTest::newRow("alt asks") << true << true << true << false << false << false << false
                                  << url << none << 1 << true << false << A::Prompt << url;
        // Alt is checked before Shift, so the question is still asked.
        QTest::newRow("alt asks though shift lets it through too")
            << true << true << true << true << false << false << false << url << none << 1
            << true << false << A::Prompt << url;
        // Alt acts even with the killer off, so an Alt-opened popup can still be whitelisted.
        QTest::newRow("alt asks with the killer off") << false << true << true << false << false
                                                      << false << false << url << none << 1
                                                      << true << false << A::Prompt << url;
        // Question off: automatic action 2 adds the opener's whole address.
        QTest::newRow("alt adds the site") << true << true << true << false << false << false
                                           << false << url << none << 2 << false << false
                                           << A::AddSite << url;
        QTest::newRow("alt adds the domain") << true << true << true << false << false << false
                                             << false << url << none << 3 << false << false
                                             << A::AddDomain << "example.com";
        // Action 1, and any value outside 2 and 3 such as 7, lets the popup through with no
        // whitelist action.
        QTest::newRow("alt, automatic action nothing") << true << true << true << false << false
                                                       << false << false << url << none << 1
                                                       << false << false << A::None << "";
        QTest::newRow("alt, unknown automatic action") << true << true << true << false << false
                                                       << false << false << url << none << 7
                                                       << false << false << A::None << "";
        // Shift lets it through with no action, even with an automatic action set.
        QTest::newRow("shift") << true << true << false << true << false << false << false << url
                               << none << 2 << false << false << A::None << "";
        // A secure opener, a script link or the customizer's consent each let the popup through
        // with no action.
        QTest::newRow("secure opener") << true << true << false << false << true << false << false
                                       << url << none << 1 << true << false << A::None << "";
        QTest::newRow("script link") << true << true << false << false << false << true << false
                                     << url << none << 1 << true << false << A::None << "";
        QTest::newRow("customizer allows") << true << true << false << false << false << false
                                           << true << url << none << 1 << true << false
                                           << A::None << "";
        QTest::newRow("whitelisted in other case") << true << true << false << false << false
                                                   << false << false << url
                                                   << QStringList{"EXAMPLE"} << 1 << true
                                                   << false << A::None << "";
        QTest::newRow("not whitelisted") << true << true << false << false << false << false
                                         << false << url << QStringList{"other.org"} << 1
                                         << true << true << A::None << "";
        // An empty entry or an empty opener address never counts as a match, so the popup is
        // killed.
        QTest::newRow("empty whitelist entry") << true << true << false << false << false << false
                                               << false << url << QStringList{""} << 1 << true
                                               << true << A::None << "";
        QTest::newRow("empty opener address") << true << true << false << false << false << false
                                              << false << "" << QStringList{"a", ""} << 1 << true
                                              << true << A::None << "";
    }

    void decision()
    {
        // Filled field by field from the row, so each decision depends only on the values set
        // here.
        PopupContext c;
        QFETCH(bool, killer);
        QFETCH(bool, altEnabled);
        QFETCH(bool, alt);
        QFETCH(bool, shift);
        QFETCH(bool, secure);
        QFETCH(bool, jsLink);
        QFETCH(bool, customizer);
        QFETCH(QString, url);
        QFETCH(QStringList, whitelist);
        QFETCH(int, autoAdd);
        QFETCH(bool, prompt);
        c.killerEnabled = killer;
        c.altEnabled = altEnabled;
        c.altDown = alt;
        c.shiftDown = shift;
        c.securePage = secure;
        c.javaScriptLink = jsLink;
        c.customizerAllows = customizer;
        c.openerUrl = url;
        c.whitelist = whitelist;
        c.autoWhitelistAdd = autoAdd;
        c.promptWhitelist = prompt;

        // The decision comes from the context passed in, with no PopupKiller object involved.
        const PopupDecision d = isPopupToKill(c);
        // QTEST compares against the current row's column of that name.
        QTEST(d.kill, "kill");
        QTEST(d.whitelistAction, "action");
        QTEST(d.whitelistEntry, "entry");
    }

    // The document's decision reads the program's settings and whitelist and uses up the
    // script-link flag.
    void decideWithTheProgramsState()
    {
        QWidget document;
        // The document widget is the parent and owns the killer.
        PopupKiller killer(&document);
        programWhitelist() = {QStringLiteral("friendly")};

        bool jsLink = false;
        // decide returns true to kill; the killer setting (on since init) and the program's
        // whitelist replace the context fields set by hand above.
        QVERIFY(killer.decide(QStringLiteral("http://ads.test/"), false, jsLink, false));
        // "friendly" matches "Friendly.test" in any case, so the popup passes.
        QVERIFY(!killer.decide(QStringLiteral("http://Friendly.test/"), false, jsLink, false));

        jsLink = true;
        // jsLink is passed by reference: true lets one popup through and is reset to false, so the
        // same address is killed on the next call.
        QVERIFY(!killer.decide(QStringLiteral("http://ads.test/"), false, jsLink, false));
        QVERIFY(!jsLink);
        QVERIFY(killer.decide(QStringLiteral("http://ads.test/"), false, jsLink, false));

        AppState::settings.popupKillerEnable = false;
        // With the killer off the same address passes.
        QVERIFY(!killer.decide(QStringLiteral("http://ads.test/"), false, jsLink, false));
    }

    // What a page's script may open without the user's action follows the decision's rule, with
    // no effect of its own (no whitelist entry, the script-link flag kept), and never reads the
    // whitelist before the start has; a key pressed tells that the rule may have changed.
    void unaskedPopupsFollowTheRule()
    {
        QWidget document;
        // Shown and exposed so key events sent to its window handle reach the application.
        document.show();
        QVERIFY(QTest::qWaitForWindowExposed(&document));
        PopupKiller killer(&document);
        const QString ads = QStringLiteral("http://ads.test/");
        // Marks the whitelist to be read lazily; until that read, an unasked popup passes and the
        // call does not trigger the read, as isWhitelistLoaded confirms.
        readWhitelistAtNextUse();
        QVERIFY(killer.letsThroughUnasked(ads, false, false));
        QVERIFY(!isWhitelistLoaded());

        programWhitelist() = {QStringLiteral("friendly")};
        // With a list in place the rule applies: the unlisted address is killed and the listed one
        // passes.
        QVERIFY(!killer.letsThroughUnasked(ads, false, false));
        QVERIFY(killer.letsThroughUnasked(QStringLiteral("http://friendly.test/"), false, false));
        // Either flag argument set lets the popup through, as the matching exceptions do in the
        // decision.
        QVERIFY(killer.letsThroughUnasked(ads, true, false));
        QVERIFY(killer.letsThroughUnasked(ads, false, true));

        // Question off and automatic domain adding on, so a user decision with Alt held would add
        // an entry; the check below shows an unasked popup adds none.
        AppState::settings.popupPromptWhitelist = false;
        AppState::settings.popupAutoWhitelistAdd = 3;
        QSignalSpy changed(&killer, &PopupKiller::ruleMayHaveChanged);
        QTest::keyPress(document.windowHandle(), Qt::Key_Alt, Qt::AltModifier);
        // Waits up to 10 s for the key press to make the killer emit ruleMayHaveChanged.
        QTRY_VERIFY_WITH_TIMEOUT(!changed.isEmpty(), 10000);
        // Some platforms do not report the held key through isAltDown, so these checks run only
        // where it does.
        if (isAltDown()) {
            QVERIFY(killer.letsThroughUnasked(ads, false, false));
            QCOMPARE(programWhitelist(), QStringList{QStringLiteral("friendly")});
        }
        // Released so later tests do not see Alt held.
        QTest::keyRelease(document.windowHandle(), Qt::Key_Alt, Qt::NoModifier);

        AppState::settings.popupKillerEnable = false;
        // With the killer off, unasked popups pass as well.
        QVERIFY(killer.letsThroughUnasked(ads, false, false));
    }

    // Alt as the keyboard reports it lets the popup through and adds the domain silently, or
    // requests the question.
    void altAddsTheDomain()
    {
        QWidget document;
        document.show();
        QVERIFY(QTest::qWaitForWindowExposed(&document));
        PopupKiller killer(&document);
        // Question off and automatic action 3, so Alt adds the domain without asking.
        AppState::settings.popupPromptWhitelist = false;
        AppState::settings.popupAutoWhitelistAdd = 3;

        QTest::keyPress(document.windowHandle(), Qt::Key_Alt, Qt::AltModifier);
        // Without a reported Alt the rest would test nothing, so the test is skipped.
        if (!isAltDown())
            QSKIP("this platform does not report the held key");
        bool jsLink = false;
        // Passed as a user decision, so the Alt state is read from the keyboard, not from a flag.
        const bool kill = killer.decide(QStringLiteral("http://www.Shop.example/cart"), false,
                                        jsLink, false);
        // Released before the checks, so a failing QVERIFY does not leave Alt held.
        QTest::keyRelease(document.windowHandle(), Qt::Key_Alt, Qt::NoModifier);
        QVERIFY(!kill);
        QCOMPARE(programWhitelist(), QStringList{QStringLiteral("Shop.example")});
        QVERIFY(!isAltDown());

        // With the question on, Alt requests it about the opener's address instead.
        AppState::settings.popupPromptWhitelist = true;
        QSignalSpy questions(&killer, &PopupKiller::whitelistQuestionRequested);
        QTest::keyPress(document.windowHandle(), Qt::Key_Alt, Qt::AltModifier);
        // Not killed, and with the question on a question is requested instead of an entry added.
        QVERIFY(!killer.decide(QStringLiteral("http://other.example/a"), false, jsLink, false));
        QTest::keyRelease(document.windowHandle(), Qt::Key_Alt, Qt::NoModifier);
        QCOMPARE(questions.size(), 1);
        QCOMPARE(questions.first().first().toString(), QStringLiteral("http://other.example/a"));
        // The question itself adds nothing, so the list still holds only the earlier domain.
        QCOMPARE(programWhitelist().size(), 1);
    }

    // ------------------------------------------------------------ kill indication

    void blinkAfterAKill_data()
    {
        QTest::addColumn<bool>("killerOnAtEnd");
        QTest::addColumn<int>("finalIcon");
        // finalIcon is the icon left after the sixth tick: 3 with the killer still on, 1 once it
        // was switched off.
        QTest::newRow("killer on") << true << 3;
        QTest::newRow("killer switched off meanwhile") << false << 1;
    }

    void blinkAfterAKill()
    {
        QFETCH(bool, killerOnAtEnd);
        QFETCH(int, finalIcon);

        QWidget document;
        PopupKiller killer(&document);
        int panelIcon = 3; // the status bar's "Item4"
        // The killer reads the current icon through this callback, which sees panelIcon as updated
        // by the connection below.
        killer.setIndicatorReader([&panelIcon] { return panelIcon; });
        connect(&killer, &PopupKiller::indicatorIconChanged, this, [&panelIcon](int i) { panelIcon = i; });
        QSignalSpy icons(&killer, &PopupKiller::indicatorIconChanged);

        QVERIFY(blinkTimer(killer));
        // A kill starts the blink at 800 ms and shows the forbidden cursor.
        killer.reportKilled();
        QVERIFY(blinkTimer(killer)->isActive());
        QCOMPARE(blinkTimer(killer)->interval(), 800);
        QVERIFY(isPopupCursorShown());
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::ForbiddenCursor);

        QList<int> seen;
        QList<bool> cursor;
        // Six ticks; the setting changes just before the sixth, so only the last icon reflects it.
        for (int tick = 1; tick <= 6; ++tick) {
            if (tick == 6)
                AppState::settings.popupKillerEnable = killerOnAtEnd;
            blinkTick(killer);
            seen.append(panelIcon);
            cursor.append(QGuiApplication::overrideCursor() != nullptr);
        }
        // The icon alternates 5 and 3 for five ticks, then settles on finalIcon.
        QCOMPARE(seen, (QList<int>{5, 3, 5, 3, 5, finalIcon}));
        // The cursor comes back at the fourth tick.
        QCOMPARE(cursor, (QList<bool>{true, true, true, false, false, false}));
        QVERIFY(!blinkTimer(killer)->isActive());
        QVERIFY(!isPopupCursorShown());
        // Seven emissions for six ticks, so reportKilled itself emits once as well.
        QCOMPARE(icons.size(), 7);
    }

    void secondKillRestartsTheBlink()
    {
        QWidget document;
        PopupKiller killer(&document);
        // After four ticks of the first blink the cursor is back.
        killer.reportKilled();
        for (int i = 0; i < 4; ++i)
            blinkTick(killer);
        QVERIFY(!isPopupCursorShown());
        killer.reportKilled();
        // The second kill shows the cursor again.
        QVERIFY(isPopupCursorShown());
        // The count restarts from zero: five more ticks keep the timer running and the sixth stops
        // it, where continuing the first count would stop it sooner.
        for (int i = 0; i < 5; ++i) {
            blinkTick(killer);
            QVERIFY(blinkTimer(killer)->isActive());
        }
        blinkTick(killer);
        QVERIFY(!blinkTimer(killer)->isActive());
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void blinkRunsOnItsOwn()
    {
        QWidget document;
        PopupKiller killer(&document);
        // A 5 ms interval lets the real timer run the whole blink quickly.
        blinkTimer(killer)->setInterval(5);
        QSignalSpy icons(&killer, &PopupKiller::indicatorIconChanged);
        killer.reportKilled();
        // QTRY_VERIFY spins the event loop until the blink stops itself or its timeout passes.
        QTRY_VERIFY(!blinkTimer(killer)->isActive());
        QCOMPARE(icons.size(), 7);
        // Seven emissions end on icon 3, the killer being on from init.
        QCOMPARE(icons.last().first().toInt(), 3);
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void cursorFollowsItsSetting()
    {
        AppState::settings.popupChangeMouse = false;
        // With the setting off, a request to show the cursor changes nothing.
        setPopupCursor(true);
        QVERIFY(!isPopupCursorShown());
        QVERIFY(!QGuiApplication::overrideCursor());

        // Switched off while the cursor shows: it still comes back.
        AppState::settings.popupChangeMouse = true;
        setPopupCursor(true);
        setPopupCursor(true); // never stacked twice
        AppState::settings.popupChangeMouse = false;
        // Restoring works with the setting off, so a cursor shown earlier never stays; a null
        // overrideCursor proves only one was pushed.
        setPopupCursor(false);
        QVERIFY(!isPopupCursorShown());
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void closingTheDocumentEndsTheBlink()
    {
        // Held in a unique_ptr so the document can be destroyed in the middle of the test.
        auto document = std::make_unique<QWidget>();
        // Owned by the document through its parent, so destroying the document deletes it.
        auto *killer = new PopupKiller(document.get());
        int panelIcon = -1;
        // Connected to this test object, which outlives the killer, so the lambda still runs
        // during its destruction.
        connect(killer, &PopupKiller::indicatorIconChanged, this, [&panelIcon](int i) { panelIcon = i; });
        killer->reportKilled();
        blinkTick(*killer);
        QCOMPARE(panelIcon, 5);
        // Deleting the document mid-blink ends it: the icon goes back to 3 and the cursor is
        // restored.
        document.reset();
        QCOMPARE(panelIcon, 3);
        QVERIFY(!isPopupCursorShown());
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void soundWithoutDeviceOrFileIsSilent_data()
    {
        QTest::addColumn<QString>("file");
        // An empty file name selects the shipped sound.
        QTest::newRow("shipped sound") << QString();
        QTest::newRow("missing file") << QStringLiteral("/nonexistent/tick.wav");
    }

    void soundWithoutDeviceOrFileIsSilent()
    {
        QFETCH(QString, file);
        AppState::settings.popupPlaySound = true;
        AppState::settings.popupSoundFile = file;
        // Played twice to check that a second play reuses the one player.
        playPopupSound();
        playPopupSound();
        // Turned off so other tests stay silent.
        AppState::settings.popupPlaySound = false;

        // One player for the whole program, never given a file that is not there.
        const QList<QSoundEffect *> players =
            qApp->findChildren<QSoundEffect *>(QString(), Qt::FindDirectChildrenOnly);
        // Players are looked for only as direct children of the application object.
        QVERIFY(players.size() <= 1);
        // For a missing file, any player must not point at it.
        if (!file.isEmpty()) {
            for (const QSoundEffect *player : players)
                QVERIFY(player->source() != QUrl::fromLocalFile(file));
            return;
        }
        QCOMPARE(players.size(), 1);
        const QSoundEffect *player = players.first();
        // The shipped sound comes from the program's asset folder.
        QCOMPARE(player->source(), QUrl::fromLocalFile(Paths::assetFile(QStringLiteral("popup.wav"))));
        // The shipped sound is one the player can read. Where the system has no sound output at
        // all, newer players report an error whatever they were given: the file must then at
        // least be a wave file.
        QFile sound(player->source().toLocalFile());
        QVERIFY(sound.open(QIODevice::ReadOnly));
        // A wave file starts with the four bytes "RIFF".
        QCOMPARE(sound.read(4), QByteArray("RIFF"));
        // Waits for the player to finish loading, allowing an error only when the system has no
        // audio output at all.
        QTRY_VERIFY(player->status() == QSoundEffect::Ready
                    || (player->status() == QSoundEffect::Error
                        && QMediaDevices::audioOutputs().isEmpty()));
    }

    // ------------------------------------------------------------ dialogs

    void firstKillShowsTheNoticeOnce()
    {
        SettingsStore &store = SettingsStore::instance();
        // This test alone sets FirstPopup to True; init stores False for every other test.
        store.write(QStringLiteral("Popup"), QStringLiteral("FirstPopup"), QStringLiteral("True"));
        QWidget document;
        PopupKiller killer(&document);
        // Wired as the document window wires it.
        connect(&killer, &PopupKiller::firstKillNoticeRequested, &document,
                [&document] { FirstPopupNotice::queue(&document); });
        // Counts the requests, so the second kill can be shown to request nothing.
        QSignalSpy requests(&killer, &PopupKiller::firstKillNoticeRequested);

        QString shown;
        QString title;
        // Armed before the kill so the polling timer runs when the notice opens; it records the
        // notice's name and title, then closes it with its OK button.
        onNextModal([&](QWidget *modal) {
            shown = modal->objectName();
            title = modal->windowTitle();
            if (auto *ok = modal->findChild<QPushButton *>(QStringLiteral("cmdOK")))
                ok->click();
        });
        killer.reportKilled();
        // Stored before the notice shows, and the notice waits for the caller to return.
        QCOMPARE(store.read(QStringLiteral("Popup"), QStringLiteral("FirstPopup"), "?"),
                 QStringLiteral("False"));
        // Nothing was shown within reportKilled, so the notice is queued to the event loop rather
        // than shown inside the call.
        QVERIFY(shown.isEmpty());
        // QTRY_COMPARE spins the event loop until the queued notice opens.
        QTRY_COMPARE(shown, QStringLiteral("frmFirstPopup"));
        QCOMPARE(title, loadResString(17500));

        // Never again.
        bool again = false;
        // FirstPopup is now False, so this kill must not request the notice.
        killer.reportKilled();
        QTimer probe;
        connect(&probe, &QTimer::timeout, this, [&again] {
            if (QApplication::activeModalWidget()) {
                again = true;
                QApplication::activeModalWidget()->close();
            }
        });
        // For 100 ms the probe closes any modal that appears and records it.
        probe.start(5);
        QTest::qWait(100);
        QVERIFY(!again);
        QCOMPARE(requests.size(), 1);
    }

    void whitelistQuestion_data()
    {
        // Per row: the choice clicked, the "don't ask again" box, whether Escape cancels, the
        // address asked about, and the expected list, automatic action and question setting after
        // the dialog.
        QTest::addColumn<int>("option");
        QTest::addColumn<bool>("dontAsk");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QStringList>("whitelist");
        QTest::addColumn<int>("autoAdd");
        QTest::addColumn<bool>("prompt");

        const QString site = QStringLiteral("http://www.Example.com/page?x=1");
        // After OK, the automatic action becomes the choice plus one (0 gives 1, 1 gives 2, 2
        // gives 3) and the question stays on unless the box is ticked.
        QTest::newRow("do nothing") << 0 << false << false << site << QStringList{} << 1 << true;
        QTest::newRow("add the site") << 1 << false << false << site << QStringList{site} << 2
                                      << true;
        QTest::newRow("add the domain") << 2 << false << false << site
                                        << QStringList{"Example.com"} << 3 << true;
        QTest::newRow("domain, don't ask again") << 2 << true << false << site
                                                 << QStringList{"Example.com"} << 3 << false;
        QTest::newRow("nothing, don't ask again") << 0 << true << false << site << QStringList{}
                                                  << 1 << false;
        // Escape stores nothing: the list stays empty and the automatic action keeps the 2 set
        // before the dialog.
        QTest::newRow("cancel stores nothing") << 2 << true << true << site << QStringList{} << 2
                                               << true;
        // An empty site adds no entry, yet the choice still becomes automatic action 2.
        QTest::newRow("empty site adds nothing") << 1 << false << false << "" << QStringList{}
                                                 << 2 << true;
    }

    void whitelistQuestion()
    {
        QFETCH(int, option);
        QFETCH(bool, dontAsk);
        QFETCH(bool, cancel);
        QFETCH(QString, site);
        // Starts at 2, a value none of the choices would leave behind through Cancel, so Cancel's
        // lack of effect is visible.
        AppState::settings.popupAutoWhitelistAdd = 2;

        {
            // Scoped so the dialog is gone before the global state is checked.
            WhitelistQuestionDialog dialog(site);
            QCOMPARE(dialog.windowTitle(), loadResString(17000));
            QCOMPARE(choice(dialog, 2)->text(), loadResString(17005));
            // The dialog opens on the first choice with the box clear.
            QVERIFY(choice(dialog, 0)->isChecked());
            QVERIFY(!dontAskAgain(dialog)->isChecked());
            dialog.show();
            // Showing the dialog marks a modal dialog as open; closing it clears the mark.
            QVERIFY(AppState::modalDialogOpen());
            choice(dialog, option)->setChecked(true);
            dontAskAgain(dialog)->setChecked(dontAsk);
            if (cancel)
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else
                okButton(dialog)->click();
            QVERIFY(!dialog.isVisible());
            QVERIFY(!AppState::modalDialogOpen());
        }
        QFETCH(QStringList, whitelist);
        QCOMPARE(programWhitelist(), whitelist);
        QTEST(AppState::settings.popupAutoWhitelistAdd, "autoAdd");
        QTEST(AppState::settings.popupPromptWhitelist, "prompt");
    }

    void whitelistQuestionSettings()
    {
        // The choice and the box become the automatic action.
        AppState::settings.popupAutoWhitelistAdd = 1;
        WhitelistQuestionDialog dialog(QStringLiteral("http://www.a.org/"));
        choice(dialog, 2)->setChecked(true);
        dontAskAgain(dialog)->setChecked(true);
        okButton(dialog)->click();
        // Choice 2 with the box ticked gives automatic action 3 and turns the question off, even
        // for a dialog never shown.
        QCOMPARE(AppState::settings.popupAutoWhitelistAdd, 3);
        QVERIFY(!AppState::settings.popupPromptWhitelist);
    }

    void queuedQuestionWaitsForTheCaller()
    {
        // Held in a unique_ptr so the document can be destroyed before the queued question runs.
        auto document = std::make_unique<QWidget>();
        QString shown;
        // Rejects the question, so nothing may be added.
        onNextModal([&](QWidget *modal) {
            shown = modal->objectName();
            static_cast<QDialog *>(modal)->reject();
        });
        // Queues the question rather than showing it, so nothing has shown yet when the call
        // returns.
        WhitelistQuestionDialog::queue(QStringLiteral("http://a.org/"), document.get());
        QVERIFY(shown.isEmpty());
        // QTRY_COMPARE spins the event loop until the queued question opens.
        QTRY_COMPARE(shown, QStringLiteral("frmWhitelist"));
        QVERIFY(programWhitelist().isEmpty());

        // The document is gone before the question's turn: nothing is asked.
        bool asked = false;
        WhitelistQuestionDialog::queue(QStringLiteral("http://a.org/"), document.get());
        // The document is destroyed before the event loop runs the queued question.
        document.reset();
        QTimer probe;
        connect(&probe, &QTimer::timeout, this, [&asked] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                asked = true;
                modal->close();
            }
        });
        // For 100 ms the probe closes any modal that appears and records it; none may appear.
        probe.start(5);
        QTest::qWait(100);
        QVERIFY(!asked);
    }
};

int main(int argc, char **argv)
{
    // A QApplication, not a QGuiApplication, because the tests create widgets and dialogs.
    QApplication app(argc, argv);
    TestPopupKiller test;
    // Runs every private slot of the test object and returns non-zero if any failed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_popupkiller.moc"
