/*
 * Tests the static helpers of TypedAddress that turn text typed into the address field into
 * something to open, a search, or nothing. Each table-driven slot pairs a _data function, which
 * declares columns and adds rows, with a slot that QFETCHes one row and compares a single helper's
 * result: isSearchText, withoutPassword, decide or decideEnter. The other slots check resolve,
 * isScriptAddress and followShortcut directly. They use a QTemporaryDir as the working folder, so
 * a lookup of a file by name sees only files the test wrote there. The search callback handed to
 * resolve and decide builds a query address, and in decision it also records each query so the
 * number of searches can be checked.
 */
#include "platform/typedaddress.h"

#include <QTemporaryDir>
#include <QtTest>

using EnterOutcome = TypedAddress::EnterOutcome;
using Action = EnterOutcome::Action;
using Decision = TypedAddress::Decision;

// Registering these enums lets QTest::addColumn and QFETCH carry them in row data; addColumn needs
// a metatype for every column type.
Q_DECLARE_METATYPE(EnterOutcome::Action)
Q_DECLARE_METATYPE(TypedAddress::Decision::Kind)

class TestTypedAddress : public QObject
{
    Q_OBJECT
private slots:
    void searchOrAddress_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("search");
        QTest::newRow("phrase") << "how to bake bread" << true;
        QTest::newRow("one word") << "bread" << true;
        QTest::newRow("padded word") << "  bread " << true;
        QTest::newRow("host") << "example.org" << false;
        // The text has no scheme, so the blank makes it read as words. In the next row, the
        // explicit scheme keeps the same blank inside an address.
        QTest::newRow("host and path") << "example.org/a b" << true; // blanks make it words
        QTest::newRow("address with blanks") << "http://example.org/a b" << false;
        QTest::newRow("ip") << "10.0.0.1" << false;
        QTest::newRow("localhost") << "localhost" << false;
        QTest::newRow("localhost port") << "localhost:8080" << false;
        QTest::newRow("host port") << "router:8080" << false;
        QTest::newRow("about") << "about:blank" << false;
        QTest::newRow("mailto") << "mailto:me@example.org" << false;
        QTest::newRow("unknown scheme word") << "define:bread" << false; // reads as host:port
        // A leading slash marks a file path even with a blank in it, so this is not a search.
        QTest::newRow("absolute path") << "/tmp/some file.html" << false;
        QTest::newRow("home path") << "~/notes.html" << false;
        // Empty text is not a search either; decide and decideEnter refuse it instead.
        QTest::newRow("empty") << "" << false;
    }

    void searchOrAddress()
    {
        QFETCH(QString, text);
        QFETCH(bool, search);
        // Each row is checked only through isSearchText, with no working folder or search
        // involved.
        QCOMPARE(TypedAddress::isSearchText(text), search);
    }

    void resolveUsesTheSearchOnlyForWords()
    {
        auto search = [](const QString &query) {
            return QStringLiteral("https://search.example/?q=") + query;
        };
        // The folder starts empty, which is why "bread" below resolves to an address until the
        // file is written.
        QTemporaryDir dir;
        QCOMPARE(TypedAddress::resolve("how to", dir.path(), search),
                 QUrl("https://search.example/?q=how to"));
        // A bare host gains the http scheme.
        QCOMPARE(TypedAddress::resolve("example.org", dir.path(), search), QUrl("http://example.org"));
        // Without a search, and for a file of that name in the working folder, it is an address.
        QCOMPARE(TypedAddress::resolve("bread", dir.path(), {}), QUrl("http://bread"));
        // Script addresses never load, however they are spelled.
        for (const QString &script : {QStringLiteral("javascript:alert(1)"), QStringLiteral("  JavaScript:x"),
                                      QStringLiteral("\x01java\tscript:x"), QStringLiteral("java\r\nscript:x"),
                                      QStringLiteral("\u3000javascript:x")}) {
            // Leading control and wide-space characters, inner tabs and line breaks, and any
            // letter case must all still count as a script address.
            QVERIFY2(TypedAddress::isScriptAddress(script), qPrintable(script));
            // A refused script resolves to an empty QUrl, not to a search.
            QVERIFY2(TypedAddress::resolve(script, dir.path(), search).isEmpty(), qPrintable(script));
        }
        // Only a leading scheme counts; "javascript:" deep inside a path does not.
        QVERIFY(!TypedAddress::isScriptAddress("http://example.org/javascript:x"));
        // Without the colon it is just a word.
        QVERIFY(!TypedAddress::isScriptAddress("javascript"));
        // view-source addresses pass through unchanged.
        QCOMPARE(TypedAddress::resolve("view-source:http://example.org/", dir.path(), search),
                 QUrl("view-source:http://example.org/"));
        // This must come after the earlier "bread" check. With the file present, the same text now
        // resolves to the local file ahead of the search.
        QFile file(dir.filePath("bread"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QCOMPARE(TypedAddress::resolve("bread", dir.path(), search),
                 QUrl::fromLocalFile(dir.filePath("bread")));

        // An address pasted as a mail wrapped it is one address; words keep their lines.
        QCOMPARE(TypedAddress::resolve(" http://example.org/long/\npart?x=1 ", dir.path(), search),
                 QUrl("http://example.org/long/part?x=1"));
        // Line breaks and tabs are dropped inside an address, so "a" and "b" join into "ab".
        QCOMPARE(TypedAddress::resolve("example.org/a\r\n\tb", dir.path(), search),
                 QUrl("http://example.org/ab"));
        // For words the newline survives into the query.
        QCOMPARE(TypedAddress::resolve("how\nto", dir.path(), search),
                 QUrl("https://search.example/?q=how\nto"));
        // A path from the home folder.
        QCOMPARE(TypedAddress::resolve("~/notes.html", dir.path(), search),
                 QUrl::fromLocalFile(QDir::homePath() + QStringLiteral("/notes.html")));
        // A lone tilde is the home folder itself.
        QCOMPARE(TypedAddress::resolve("~", dir.path(), search), QUrl::fromLocalFile(QDir::homePath()));
    }

    // A password typed into an address is taken out of what is kept; the rest stays as typed.
    void passwordIsNotKept_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // With no scheme the password is still cut out. The port and the path stay.
        QTest::newRow("no scheme") << "me:pw@127.0.0.1:8080/a" << "me@127.0.0.1:8080/a";
        // Everything between the name's colon and the last "@" goes, including an encoded "@" and
        // a further colon.
        QTest::newRow("scheme") << "https://me:p%40ss:w@example.org:8443/" << "https://me@example.org:8443/";
        // An empty user name keeps its "@".
        QTest::newRow("empty name") << "http://:pw@example.org" << "http://@example.org";
        QTest::newRow("name alone") << "http://me@example.org/" << "http://me@example.org/";
        QTest::newRow("mail") << "mailto:me@example.org" << "mailto:me@example.org";
        // An "@" after the first slash belongs to the path, so nothing is removed.
        QTest::newRow("at in path") << "example.org/a:b@c" << "example.org/a:b@c";
        // Digits after the colon are read as a port, not as a name with a password.
        QTest::newRow("port") << "example.org:8080/x@y" << "example.org:8080/x@y";
        QTest::newRow("words") << "what is a:b@c" << "what is a:b@c";
    }

    void passwordIsNotKept()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QCOMPARE(TypedAddress::withoutPassword(typed), kept);
    }

    // A shortcut file opens the address it holds, named by a path or a file address, with its
    // extension in any letter case; other text is left as it is.
    void followShortcut()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath("site.URL"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file holds an [InternetShortcut] section with CRLF line ends; its URL= line carries
        // the held address.
        file.write("[InternetShortcut]\r\nURL=http://example.org/held\r\n");
        file.close();
        const QString held = QStringLiteral("http://example.org/held");
        QCOMPARE(TypedAddress::followShortcut(dir.filePath("site.URL")), held);
        // Only "site.URL" was written, yet the lower-case spelling must give the same address.
        QCOMPARE(TypedAddress::followShortcut(dir.filePath("site.url")), held);
        QCOMPARE(TypedAddress::followShortcut(QUrl::fromLocalFile(dir.filePath("site.URL")).toString()),
                 held);
        // A missing shortcut file gives an empty string, not the text back.
        QCOMPARE(TypedAddress::followShortcut(dir.filePath("missing.url")), QString());
        // Text that is not a .url name, including ".urls" and an empty string, comes back
        // unchanged.
        for (const QString &text : {QStringLiteral("example.org"), QStringLiteral("two words"),
                                    QStringLiteral("http://example.org/site.urls"), QString()})
            QCOMPARE(TypedAddress::followShortcut(text), text);
    }

    // What each kind of text stands for. In the texts, "<dir>" is a folder holding the shortcut
    // files "site.URL" (to an address), "words.url" (to words), "script.url" (to a script) and
    // "empty.url" (to nothing), and an empty file "bread"; it is the working folder.
    void decision_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Decision::Kind>("kind");
        QTest::addColumn<QString>("named"); // the decision's text
        QTest::addColumn<QString>("url");

        const QString search = QStringLiteral("https://search.example/?q=");
        QTest::newRow("address") << "example.org" << Decision::Address << "example.org"
                                 << "http://example.org";
        // The decision's text keeps what was typed, while the URL encodes the blank.
        QTest::newRow("address with scheme") << "https://example.org/a b" << Decision::Address
                                             << "https://example.org/a b" << "https://example.org/a%20b";
        QTest::newRow("file path") << "<dir>/page.html" << Decision::Address << "<dir>/page.html"
                                   << "file://<dir>/page.html";
        // A file in the working folder wins over a one-word search.
        QTest::newRow("file in the working folder") << "bread" << Decision::Address << "bread"
                                                    << "file://<dir>/bread";
        // The text keeps its padding, but the query is trimmed.
        QTest::newRow("words") << " how to bake " << Decision::Search << " how to bake "
                               << search + "how to bake";
        QTest::newRow("one word") << "loaf" << Decision::Search << "loaf" << search + "loaf";
        QTest::newRow(".url path") << "<dir>/site.URL" << Decision::Shortcut
                                   << "http://example.org/held" << "http://example.org/held";
        QTest::newRow(".url path, lower case") << "<dir>/site.url" << Decision::Shortcut
                                               << "http://example.org/held" << "http://example.org/held";
        QTest::newRow(".url file address") << "file://<dir>/site.URL" << Decision::Shortcut
                                           << "http://example.org/held" << "http://example.org/held";
        // A shortcut holding words leads to a search for those words, and the decision's text is
        // the held text.
        QTest::newRow(".url holding words") << "<dir>/words.url" << Decision::Shortcut
                                            << "held words" << search + "held words";
        // A shortcut to a script is refused, yet its text still names what it held.
        QTest::newRow(".url holding a script") << "<dir>/script.url" << Decision::Refused
                                               << "javascript:alert(1)" << "";
        QTest::newRow(".url holding nothing") << "<dir>/empty.url" << Decision::Refused << "" << "";
        QTest::newRow("missing .url") << "<dir>/missing.url" << Decision::Refused << "" << "";
        QTest::newRow("javascript:") << "javascript:alert(1)" << Decision::Refused
                                     << "javascript:alert(1)" << "";
        QTest::newRow("javascript:, spelt otherwise") << " Java\tScript:x" << Decision::Refused
                                                      << " Java\tScript:x" << "";
        QTest::newRow("empty") << "" << Decision::Refused << "" << "";
        QTest::newRow("blank") << "   " << Decision::Refused << "   " << "";
    }
    void decision()
    {
        QFETCH(QString, text);
        QFETCH(Decision::Kind, kind);
        QFETCH(QString, named);
        QFETCH(QString, url);
        QTemporaryDir dir;
        // The QFile closes when the lambda returns, so content is flushed before decide reads it.
        const auto write = [&dir](const char *name, const QByteArray &content) {
            QFile file(dir.filePath(QLatin1String(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        };
        write("site.URL", "[InternetShortcut]\r\nURL=http://example.org/held\r\n");
        write("words.url", "[InternetShortcut]\r\nURL=held words\r\n");
        write("script.url", "[InternetShortcut]\r\nURL=javascript:alert(1)\r\n");
        write("empty.url", "[InternetShortcut]\r\n");
        write("bread", "");
        // The placeholder is replaced in the input and in the expected text and URL alike, so rows
        // stay independent of the temporary path.
        const auto inDir = [&dir](QString s) { return s.replace(QLatin1String("<dir>"), dir.path()); };
        QStringList queries;
        const Decision decision = TypedAddress::decide(inDir(text), dir.path(), [&](const QString &query) {
            queries << query;
            return QStringLiteral("https://search.example/?q=") + query;
        });
        QCOMPARE(decision.kind, kind);
        QCOMPARE(decision.text, inDir(named));
        QCOMPARE(decision.url, QUrl(inDir(url)));
        // A refused decision and only a refused one has an empty URL.
        QCOMPARE(decision.url.isEmpty(), kind == Decision::Refused);
        // The search runs exactly once for a search and for the shortcut holding words. Refusals
        // and shortcuts to addresses never call it.
        QCOMPARE(queries.size(), kind == Decision::Search || text.endsWith("words.url") ? 1 : 0);
    }

    void enterDecision_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<bool>("goNew");
        QTest::addColumn<bool>("hasDocument");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("usedText");
        QTest::addColumn<bool>("addToList");
        QTest::addColumn<bool>("focus");

        const QStringList none;
        // Empty or blank text yields Nothing and neither adds to the list nor moves focus.
        QTest::newRow("empty does nothing") << "" << false << false << false << true << none
                                            << Action::Nothing << "" << false << false;
        QTest::newRow("blank does nothing") << "   " << false << false << false << true << none
                                            << Action::Nothing << "   " << false << false;
        QTest::newRow("ctrl on empty does nothing") << "" << true << false << false << true << none
                                                    << Action::Nothing << "" << false << false;
        QTest::newRow("new text navigates and focuses")
            << "a.test" << false << false << false << true << none << Action::NavigateActive
            << "a.test" << true << true;
        // Text already in the typed list is not added again, and focus stays where it is.
        QTest::newRow("known text leaves list and focus")
            << "a.test" << false << false << false << true << QStringList{"b", "a.test"}
            << Action::NavigateActive << "a.test" << false << false;
        // "A.test" does not match "a.test", so it is added.
        QTest::newRow("list compare is case-sensitive")
            << "A.test" << false << false << false << true << QStringList{"a.test"}
            << Action::NavigateActive << "A.test" << true << true;
        // With no document the address opens in a new tab, and neither the list nor focus changes.
        QTest::newRow("no document opens a tab")
            << "a.test" << false << false << false << false << none << Action::OpenNewTab
            << "a.test" << false << false;
        QTest::newRow("go-new opens a tab") << "a.test" << false << false << true << true << none
                                            << Action::OpenNewTab << "a.test" << false << false;
        // Ctrl completes a bare word into the full address shown in the expected text. The
        // completed address is added and the document focused.
        QTest::newRow("ctrl completes") << "example" << true << false << false << true << none
                                        << Action::NavigateActive << "http://www.example.com" << true
                                        << true;
        // Shift forces a search; the text is not listed, but focus goes to the document.
        QTest::newRow("shift searches") << "two words" << false << true << false << true << none
                                        << Action::Search << "two words" << false << true;
        // A script yields Nothing even padded or in mixed case, and also when a new tab was asked
        // for.
        QTest::newRow("script is neither loaded nor listed")
            << " JavaScript:alert(1)" << false << false << false << true << none << Action::Nothing
            << " JavaScript:alert(1)" << false << false;
        QTest::newRow("script in a new tab neither")
            << "javascript:alert(1)" << false << false << true << true << none << Action::Nothing
            << "javascript:alert(1)" << false << false;
        // Completion comes first and the completed text is what gets searched, even with no
        // document.
        QTest::newRow("ctrl and shift search the completed text")
            << "example" << true << true << false << false << none << Action::Search
            << "http://www.example.com" << false << true;
    }
    void enterDecision()
    {
        QFETCH(QString, text);
        QFETCH(bool, ctrl);
        QFETCH(bool, shift);
        QFETCH(bool, goNew);
        QFETCH(bool, hasDocument);
        QFETCH(QStringList, typed);
        QFETCH(Action, action);
        QFETCH(QString, usedText);
        QFETCH(bool, addToList);
        QFETCH(bool, focus);
        // The braced values must follow the member order of the input type: text, ctrl, shift,
        // goNew, hasDocument, typed list.
        const EnterOutcome out = TypedAddress::decideEnter({text, ctrl, shift, goNew, hasDocument, typed});
        QCOMPARE(out.action, action);
        QCOMPARE(out.text, usedText);
        QCOMPARE(out.addToTypedList, addToList);
        QCOMPARE(out.focusDocument, focus);
    }
};

// The generated main uses a QCoreApplication; none of these helpers needs widgets or a window.
QTEST_GUILESS_MAIN(TestTypedAddress)
#include "tst_typedaddress.moc"
