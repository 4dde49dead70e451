#include "core/filedialogfolder.h"
#include "core/strings.h"
#include "platform/loginquestions.h"
#include "platform/permissionquestions.h"
#include "platform/webbrowser.h"
#include "pagescript.h"
#include "questionanswerer.h"
#include "testserver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAuthenticator>
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QMessageBox>
#include <QNetworkProxy>
#include <QPrintDialog>
#include <QPushButton>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

namespace {

constexpr int kWaitMs = 20000;

// The requests of the path the server got from the log position from to to (-1: the end), and
// how many of them carried a login.
struct Requests
{
    int count = 0;
    int withLogin = 0;
};
Requests requestsOf(const TestServer &server, const QString &path, qsizetype from,
                    qsizetype to = -1)
{
    Requests found;
    const QList<TestServer::Request> &log = server.log();
    for (qsizetype i = from; i < (to < 0 ? log.size() : qMin(to, log.size())); ++i) {
        if (QUrl(log[i].target).path() == path) {
            ++found.count;
            found.withLogin += log[i].hasHeader("Authorization") ? 1 : 0;
        }
    }
    return found;
}

} // namespace

// What a page asks of its browser: a login, a certificate no one signed, permissions.
class TestPageQuestions : public QObject
{
    Q_OBJECT

    TestServer m_server;
    // The program's proxy, which the engine takes as it starts; addresses of this machine
    // (every other test's) go around it.
    TestServer m_proxy;

    // A browser shown as a document shows it, so its questions have a window to show over.
    struct ShownBrowser
    {
        ShownBrowser()
        {
            browser.resize(800, 600);
            browser.show();
        }
        WebBrowser browser;
        QString title() const { return browser.page()->title(); }
    };

private slots:
    void initTestCase()
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy(
            QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), m_proxy.serverPort()));
    }

    // The question names the host and the realm and takes a name and a password as a user
    // types them; OK sends them, a refused answer is asked again with a word why, Cancel shows
    // the server's own answer. The server gets at most three requests before an answer.
    void loginQuestion_data()
    {
        QTest::addColumn<QStringList>("passwords"); // typed in turn; "" presses Esc
        QTest::addColumn<QString>("title");
        QTest::newRow("right") << QStringList{"secret"} << QStringLiteral("Private page");
        QTest::newRow("wrong, then right")
            << QStringList{"guess", "secret"} << QStringLiteral("Private page");
        // The refused page's script asks for the page again: refused unasked.
        QTest::newRow("cancelled") << QStringList{""} << QStringLiteral("Refused again 401");
    }
    void loginQuestion()
    {
        QFETCH(QStringList, passwords);
        QFETCH(QString, title);
        QList<QuestionAnswerer::Answer> answers;
        for (const QString &password : passwords)
            answers.append(password.isEmpty() ? QuestionAnswerer::pressKey(Qt::Key_Escape)
                                              : QuestionAnswerer::login("ann", password));
        // A server of each row's own: the engine keeps a login it was given for the run.
        TestServer server;
        const QString path = QStringLiteral("/private");
        const QByteArray realm = "Quarvel tests";
        TestServer::Route route("200 OK", TestServer::html(QStringLiteral("Private page")));
        route.login = "ann:secret";
        route.refusedBody = TestServer::html(
            QStringLiteral("Login refused"),
            QStringLiteral("<script>fetch(location.pathname).then(function (r) {"
                           "  document.title = 'Refused again ' + r.status; });</script>"));
        server.setRoute(path, route);
        const int questions = int(answers.size());
        ShownBrowser shown;
        const qsizetype start = server.mark();
        QuestionAnswerer answerer(server, answers);
        shown.browser.navigate(server.url(path));
        QTRY_COMPARE_WITH_TIMEOUT(shown.title(), title, kWaitMs);
        QCOMPARE(answerer.answered, questions);

        const QString site = QStringLiteral("127.0.0.1:%1").arg(server.serverPort());
        for (int k = 0; k < questions; ++k) {
            QVERIFY2(answerer.texts[k].contains(site) && answerer.texts[k].contains(realm),
                     qPrintable(answerer.texts[k]));
            // Asked again, the question says the answer before was not accepted.
            QCOMPARE(answerer.texts[k].contains(loadResString(14916)), k > 0);
            const qsizetype before = k == 0 ? start : answerer.marks[k - 1];
            QVERIFY2(requestsOf(server, path, before, answerer.marks[k]).count <= 3,
                     qPrintable(server.logText(before)));
        }
        const bool loggedIn = title == QLatin1String("Private page");
        QCOMPARE(requestsOf(server, path, start).withLogin > 0, loggedIn);
        QCOMPARE(answerer.texts.size(), questions);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // A login a page's parts ask for (pictures, a frame) is asked the same way, once for all of
    // them and for another tab that asks for it at the same time; the answer goes to each.
    void loginForPageParts()
    {
        TestServer::Route part("200 OK", TestServer::html(QStringLiteral("Part")));
        part.login = "bob:parts";
        part.realm = "Pictures";
        m_server.setRoute(QStringLiteral("/picture-a"), part);
        m_server.setRoute(QStringLiteral("/picture-b"), part);
        m_server.setRoute(QStringLiteral("/inner"), part);
        m_server.setRoute(
            QStringLiteral("/gallery"),
            TestServer::Route("200 OK", TestServer::html(QStringLiteral("Gallery"),
                                                         QStringLiteral(
                                                             "<img src='/picture-a'>"
                                                             "<img src='/picture-b'>"
                                                             "<iframe src='/inner'></iframe>"))));
        ShownBrowser shown, other;
        const qsizetype start = m_server.mark();
        QuestionAnswerer answerer(m_server, {QuestionAnswerer::login("bob", "parts")});
        shown.browser.navigate(m_server.url(QStringLiteral("/gallery")));
        other.browser.navigate(m_server.url(QStringLiteral("/inner")));
        QTRY_COMPARE_WITH_TIMEOUT(other.title(), QStringLiteral("Part"), kWaitMs);
        for (const char *path : {"/picture-a", "/picture-b", "/inner"})
            QTRY_VERIFY2_WITH_TIMEOUT(requestsOf(m_server, path, start).withLogin > 0,
                                      qPrintable(QLatin1String(path) + u' ' + m_server.logText(start)),
                                      kWaitMs);
        QVERIFY(answerer.texts.value(0).contains("Pictures"));
        QCOMPARE(answerer.texts.size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(shown.title(), QStringLiteral("Gallery"), kWaitMs);
    }

    // A page whose request for a login comes only after another page's question for it was
    // answered (the engine's thread behind a busy interface) takes that answer unasked, until
    // the user cancels that login somewhere; a page's own refusal still asks again.
    void loginGivenOnAnotherPageIsTakenUnasked()
    {
        QWidget over;
        over.show();
        int asked = 0;
        const auto askOver = [&] {
            ++asked;
            return &over;
        };
        LoginQuestions first(askOver, nullptr), second(askOver, nullptr),
            third(askOver, nullptr);
        const QUrl address(QStringLiteral("http://127.0.0.1:1/late"));
        QAuthenticator login;
        {
            QuestionAnswerer answerer(m_server, {QuestionAnswerer::login("cy", "late")});
            first.answer(address, &login);
        }
        QCOMPARE(asked, 1);
        QCOMPARE(login.user(), QStringLiteral("cy"));

        QAuthenticator late;
        {
            QuestionAnswerer answerer(m_server, {}); // a question would be one too many
            second.answer(QUrl(QStringLiteral("http://127.0.0.1:1/picture")), &late);
        }
        QCOMPARE(asked, 1);
        QCOMPARE(late.user(), QStringLiteral("cy"));
        QCOMPARE(late.password(), QStringLiteral("late"));

        // Asked again where it went, the page's own question comes, and a cancel is remembered
        // by every page.
        QAuthenticator refused;
        {
            QuestionAnswerer answerer(m_server, {QuestionAnswerer::pressKey(Qt::Key_Escape)});
            second.answer(QUrl(QStringLiteral("http://127.0.0.1:1/picture")), &refused);
            QCOMPARE(answerer.texts.size(), 1);
            QVERIFY(answerer.texts[0].contains(loadResString(14916)));
        }
        QCOMPARE(asked, 2);
        QVERIFY(refused.isNull());
        QAuthenticator afterCancel;
        {
            QuestionAnswerer answerer(m_server, {QuestionAnswerer::pressKey(Qt::Key_Escape)});
            third.answer(address, &afterCancel);
        }
        QCOMPARE(asked, 3);
        QVERIFY(afterCancel.isNull());
    }

    // A certificate nobody signed: the Yes/No question names the host and what is wrong; No
    // (the default, Esc) stops the load and says so, Yes opens the page but never as secure,
    // and the answer holds for the rest of the run: a later visit asks no more.
    void certificateQuestion()
    {
        TestServer server;
        server.setTls(TestServer::unsignedTls());
        const QString address = server.page(QStringLiteral("Unsigned"));

        ShownBrowser first;
        QSignalSpy status(&first.browser, &WebBrowser::statusTextChanged);
        QSignalSpy lock(&first.browser, &WebBrowser::secureLockIconChanged);
        {
            QuestionAnswerer answerer(server, {[&lock](QWidget *question) {
                                          auto *box = qobject_cast<QMessageBox *>(question);
                                          QVERIFY(box);
                                          QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
                                          // Nothing shows as secure while the question is open.
                                          QVERIFY(lock.isEmpty() || lock.last().at(0).toInt() == 0);
                                          QTest::keyClick(box, Qt::Key_Escape);
                                      }});
            first.browser.navigate(address);
            QTRY_VERIFY_WITH_TIMEOUT(
                std::any_of(status.cbegin(), status.cend(),
                            [](const QList<QVariant> &args) {
                                return args.at(0).toString().contains(QLatin1String("was not opened"));
                            }),
                kWaitMs);
            QCOMPARE(answerer.texts.size(), 1);
            QVERIFY2(answerer.texts[0].contains(QStringLiteral("127.0.0.1:%1").arg(server.serverPort())),
                     qPrintable(answerer.texts[0]));
            QTRY_VERIFY_WITH_TIMEOUT(first.browser.loadFailed(), kWaitMs);
            QVERIFY(first.title() != QLatin1String("Unsigned"));
            QVERIFY(!server.targets().contains(QStringLiteral("/page?title=Unsigned")));
        }
        {
            // No is not kept: the next load asks again. Alt+Y is Yes.
            QuestionAnswerer answerer(server, {QuestionAnswerer::pressKey(Qt::Key_Y, Qt::AltModifier)});
            first.browser.navigate(address);
            QTRY_COMPARE_WITH_TIMEOUT(first.title(), QStringLiteral("Unsigned"), kWaitMs);
            QCOMPARE(answerer.texts.size(), 1);
            QTRY_COMPARE(lock.last().at(0).toInt(), 0);
        }
        ShownBrowser second;
        QuestionAnswerer none(server, {});
        second.browser.navigate(address);
        QTRY_COMPARE_WITH_TIMEOUT(second.title(), QStringLiteral("Unsigned"), kWaitMs);
        QCOMPARE(none.texts.size(), 0);
    }

    // Two tabs that meet the same certificate at once get one question between them, one at a
    // time in the program: the answer serves both.
    void certificateQuestionOnceForTwoTabs()
    {
        TestServer server;
        server.setTls(TestServer::unsignedTls());
        // Another name than the certificate's: the engine keeps a Yes for a host all run.
        const auto page = [&server](const char *title) {
            return server.page(QLatin1String(title)).replace(QLatin1String("127.0.0.1"),
                                                             QLatin1String("localhost"));
        };
        ShownBrowser first, second;
        QuestionAnswerer answerer(server, {QuestionAnswerer::pressKey(Qt::Key_Y, Qt::AltModifier)});
        first.browser.navigate(page("First"));
        second.browser.navigate(page("Second"));
        QTRY_COMPARE_WITH_TIMEOUT(first.title(), QStringLiteral("First"), kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(second.title(), QStringLiteral("Second"), kWaitMs);
        QCOMPARE(answerer.texts.size(), 1);
    }

    // A proxy that asks for a login is asked about the same way, naming the proxy.
    void proxyLoginQuestion()
    {
        TestServer::Route page("200 OK", TestServer::html(QStringLiteral("Through the proxy")));
        page.login = "carl:proxy";
        page.loginAsProxy = true;
        m_proxy.setRoute(QStringLiteral("/far"), page);
        ShownBrowser shown;
        QuestionAnswerer answerer(m_proxy, {QuestionAnswerer::login("carl", "proxy")});
        // A name of no real host: only a proxy can reach it (the engine never asks one for a
        // loopback address).
        shown.browser.navigate(QStringLiteral("http://quarvel-proxy-test.invalid/far"));
        QTRY_COMPARE_WITH_TIMEOUT(shown.title(), QStringLiteral("Through the proxy"), kWaitMs);
        QCOMPARE(answerer.texts.size(), 1);
        QVERIFY2(answerer.texts[0].contains(loadResString(14912).arg(QStringLiteral("127.0.0.1"))) &&
                     answerer.texts[0].contains(loadResString(14920).arg(QStringLiteral("Quarvel tests"))),
                 qPrintable(answerer.texts[0]));
    }

    // A page that asks for its visitor's location is asked about, naming the site, once the
    // page can be seen: a page in the background waits until it is brought to the front. The
    // answer holds for the site all run: a No is not asked again, a Yes serves the site's other
    // pages. Notifications are refused at once, unasked.
    void permissionsAreAskedOnceTheirPageShows()
    {
        m_server.setRoute(
            QStringLiteral("/asks"),
            TestServer::Route("200 OK", TestServer::html(QStringLiteral("Asks"), QStringLiteral(R"(
<script>
var told = [];
function tell(what) { told.push(what); document.title = told.join(', '); }
Notification.requestPermission().then(function (p) {
    tell('notification ' + p);
    navigator.geolocation.getCurrentPosition(
        function () { tell('location allowed'); },
        function (e) { tell(e.code === e.PERMISSION_DENIED ? 'location denied' : 'location allowed'); },
        { timeout: 2000 });
});
</script>)"))));
        const QString denied = QStringLiteral("notification denied, location denied");
        const QString allowed = QStringLiteral("notification denied, location allowed");
        const QUrl address(m_server.url(QStringLiteral("/asks")));
        {
            ShownBrowser shown;
            QuestionAnswerer answerer(m_server, {[](QWidget *question) {
                                          auto *box = qobject_cast<QMessageBox *>(question);
                                          QVERIFY(box);
                                          QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
                                          QTest::keyClick(box, Qt::Key_Return);
                                      }});
            shown.browser.navigate(address.toString());
            QTRY_COMPARE_WITH_TIMEOUT(shown.title(), denied, kWaitMs);
            QCOMPARE(answerer.texts.size(), 1);
            QVERIFY2(answerer.texts[0].contains(QStringLiteral("127.0.0.1:%1 asks to know where you are.")
                                                    .arg(m_server.serverPort())),
                     qPrintable(answerer.texts[0]));
            // Asked again: answered unasked.
            shown.browser.page()->triggerAction(QWebEnginePage::Reload);
            QTRY_COMPARE_WITH_TIMEOUT(shown.title(), denied, kWaitMs);
            QCOMPARE(answerer.texts.size(), 1);
        }
        // Another site, in a tab in the background.
        QUrl other = address;
        other.setHost(QStringLiteral("localhost"));
        ShownBrowser background;
        background.browser.setPageVisible(false);
        QuestionAnswerer answerer(m_server, {QuestionAnswerer::pressKey(Qt::Key_Y, Qt::AltModifier)});
        background.browser.navigate(other.toString());
        QTRY_COMPARE_WITH_TIMEOUT(background.title(), QStringLiteral("notification denied"), kWaitMs);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(answerer.texts.size(), 0);
        background.browser.setPageVisible(true);
        QTRY_COMPARE_WITH_TIMEOUT(background.title(), allowed, kWaitMs);
        QCOMPARE(answerer.texts.size(), 1);
        QVERIFY2(answerer.texts[0].contains(QStringLiteral("localhost:%1").arg(m_server.serverPort())),
                 qPrintable(answerer.texts[0]));
        ShownBrowser again;
        again.browser.navigate(other.toString());
        QTRY_COMPARE_WITH_TIMEOUT(again.title(), allowed, kWaitMs);
        QCOMPARE(answerer.texts.size(), 1);
    }

    // Requests of one site and kind share a question and its answer; a page that cannot be seen
    // asks nothing until it can; a request the engine withdrew before its turn is not asked.
    void permissionRequestsWaitAndShareAnAnswer()
    {
        QWidget owner;
        owner.show();
        bool shown = false;
        PermissionQuestions questions([&owner] { return &owner; }, [&shown] { return shown; }, nullptr);
        const QUrl site(QStringLiteral("https://quarvel-test.example"));
        QList<int> answers;
        const auto answer = [&answers](int id) {
            return [&answers, id](bool allowed) { answers.append(allowed ? id : -id); };
        };
        questions.take(site, PermissionQuestions::Kind::Camera, answer(1));
        questions.take(site, PermissionQuestions::Kind::Camera, answer(2));
        questions.take(site, PermissionQuestions::Kind::Microphone, answer(3));
        questions.take(site, PermissionQuestions::Kind::Location, answer(4));
        questions.withdraw(site, PermissionQuestions::Kind::Location);
        QCoreApplication::processEvents();
        QVERIFY(!owner.findChild<QMessageBox *>());
        shown = true;
        questions.askWaiting();
        auto *box = owner.findChild<QMessageBox *>(QStringLiteral("permissionQuestion"));
        QVERIFY(box);
        QVERIFY2(box->text().startsWith(QStringLiteral("quarvel-test.example asks to use your camera.")),
                 qPrintable(box->text()));
        box->button(QMessageBox::Yes)->click();
        QCOMPARE(answers, QList<int>({2, 1}));
        QTRY_VERIFY(owner.findChild<QMessageBox *>(QStringLiteral("permissionQuestion")) != box);
        box = owner.findChild<QMessageBox *>(QStringLiteral("permissionQuestion"));
        QVERIFY(box && box->text().contains(QStringLiteral("microphone")));
        box->button(QMessageBox::No)->click();
        QCOMPARE(answers, QList<int>({2, 1, -3}));
        QCOMPARE(PermissionQuestions::answerFor(site, PermissionQuestions::Kind::Camera), true);
        QCOMPARE(PermissionQuestions::answerFor(site, PermissionQuestions::Kind::Microphone), false);
        QCOMPARE(PermissionQuestions::answerFor(site, PermissionQuestions::Kind::Location), std::nullopt);
        questions.take(site, PermissionQuestions::Kind::Camera, answer(5));
        QCOMPARE(answers.last(), 5);
    }

    // Refresh on the answer to a form asks first whether the form may be sent again, as it
    // repeats what the form did; No sends nothing, Yes sends it again, and a second Refresh
    // while the question is open brings no second one. The answer to a form that was
    // redirected to a page of its own, and a page opened by its address, reload unasked.
    void answerToAFormAsksBeforeItIsSentAgain()
    {
        const QString form =
            QStringLiteral("<form method=post action=%1><input name=order value=42></form>"
                           "<script>onload = () => document.forms[0].submit()</script>");
        m_server.setRoute(QStringLiteral("/order"),
                          TestServer::Route("200 OK", TestServer::html(QStringLiteral("Order"),
                                                                       form.arg("/ordered"))));
        m_server.setRoute(QStringLiteral("/ordered"),
                          TestServer::Route("200 OK", TestServer::html(QStringLiteral("Ordered"))));
        m_server.route(QStringLiteral("/ordered")).cacheControl = "max-age=600"; // Back shows it
        m_server.setRoute(
            QStringLiteral("/orderThenSee"),
            TestServer::Route("200 OK",
                              TestServer::html(QStringLiteral("Order"),
                                               form.arg("/redirect?to=/page%3Ftitle%3DSeen"))));
        const auto posts = [this](qsizetype from) {
            int count = 0;
            for (qsizetype i = from; i < m_server.log().size(); ++i)
                count += m_server.log()[i].method == "POST" ? 1 : 0;
            return count;
        };

        ShownBrowser shown;
        // The page of the path has loaded and shows its title (the engine may tell of the load
        // after the title shows, or after the next load's request).
        QString lastLoaded; // the path of the last load that succeeded, until the next starts
        connect(shown.browser.page(), &QWebEnginePage::loadingChanged, this,
                [&](const QWebEngineLoadingInfo &info) {
                    const bool done = info.status() == QWebEngineLoadingInfo::LoadSucceededStatus;
                    lastLoaded = done ? info.url().path() : QString();
                });
        const auto loaded = [&](const QString &path, const QString &title) {
            return QTest::qWaitFor([&] { return lastLoaded == path && shown.title() == title; },
                                   kWaitMs);
        };
        const qsizetype start = m_server.mark();
        shown.browser.navigate(m_server.url(QStringLiteral("/order")));
        QVERIFY(loaded(QStringLiteral("/ordered"), QStringLiteral("Ordered")));
        QCOMPARE(posts(start), 1);
        {
            QuestionAnswerer answerer(m_server, {QuestionAnswerer::pressKey(Qt::Key_Escape)});
            shown.browser.reload();
            QTRY_COMPARE_WITH_TIMEOUT(answerer.answered, 1, kWaitMs);
            QVERIFY2(answerer.texts.value(0).contains(loadResString(14942)),
                     qPrintable(answerer.texts.value(0)));
            // Nothing was sent: the next request the server gets is the next page's.
            const qsizetype after = m_server.mark();
            shown.browser.navigate(m_server.page(QStringLiteral("Next")));
            QTRY_COMPARE_WITH_TIMEOUT(shown.title(), QStringLiteral("Next"), kWaitMs);
            QCOMPARE(m_server.pathsSince(after).value(0), QStringLiteral("/page?title=Next"));
            QCOMPARE(posts(start), 1);
        }
        lastLoaded.clear();
        shown.browser.goBack();
        QVERIFY(loaded(QStringLiteral("/ordered"), QStringLiteral("Ordered")));
        {
            const qsizetype before = m_server.mark();
            QuestionAnswerer answerer(m_server,
                                      {QuestionAnswerer::pressKey(Qt::Key_Y, Qt::AltModifier)});
            shown.browser.reload();
            shown.browser.reload(3);
            QTRY_COMPARE_WITH_TIMEOUT(m_server.countSince(before, QStringLiteral("/ordered")), 1,
                                      kWaitMs);
            QTRY_VERIFY_WITH_TIMEOUT(!shown.browser.page()->isLoading(), kWaitMs);
            QCOMPARE(answerer.texts.size(), 1);
            QCOMPARE(m_server.log().at(before).method, QByteArray("POST"));
        }
        QuestionAnswerer none(m_server, {});
        for (const QString &path :
             {QStringLiteral("/orderThenSee"), QStringLiteral("/page?title=Plain")}) {
            lastLoaded.clear();
            shown.browser.navigate(m_server.url(path));
            const QString title = path.startsWith(QLatin1String("/order"))
                                      ? QStringLiteral("Seen")
                                      : QStringLiteral("Plain");
            QVERIFY(loaded(QStringLiteral("/page"), title));
            const qsizetype before = m_server.mark();
            shown.browser.reload();
            QTRY_COMPARE_WITH_TIMEOUT(m_server.pathsSince(before).size(), 1, kWaitMs);
            QCOMPARE(m_server.log().at(before).method, QByteArray("GET"));
        }
        QCOMPARE(none.texts.size(), 0);
    }

    // A page that shows message after message can be stopped: from its second message since
    // it loaded the box offers to refuse the rest, until the page loads again. The question a
    // page asks before it is left says so in the program's words, and a page whose messages
    // were refused is left unasked.
    void pageMessagesCanBeRefused()
    {
        m_server.setRoute(
            QStringLiteral("/asks"),
            TestServer::Route("200 OK", TestServer::html(QStringLiteral("Asks"), QStringLiteral(R"html(
<div style="position:fixed;left:0;top:0;width:100%;height:100%" onclick="document.title = 'clicked'"></div>
<script>onbeforeunload = e => { e.preventDefault(); return 'unsaved'; };</script>)html"))));
        ShownBrowser shown;
        shown.browser.navigate(m_server.url(QStringLiteral("/asks")));
        QTRY_COMPARE_WITH_TIMEOUT(shown.title(), QStringLiteral("Asks"), kWaitMs);
        QList<bool> offered;   // whether each box had the check box
        QStringList buttons;   // the captions of each box's buttons
        const auto look = [&](QWidget *question) {
            auto *box = qobject_cast<QMessageBox *>(question);
            offered.append(box && box->checkBox());
            QStringList captions;
            for (QAbstractButton *button : question->findChildren<QAbstractButton *>())
                if (qobject_cast<QPushButton *>(button))
                    captions.append(button->text());
            buttons.append(captions.join(u'|'));
        };
        const auto answer = [&](bool refuse, Qt::Key key) {
            return [=](QWidget *question) {
                look(question);
                if (auto *box = qobject_cast<QMessageBox *>(question); box && box->checkBox() && refuse)
                    box->checkBox()->click();
                QTest::keyClick(question, key);
            };
        };
        QuestionAnswerer answerer(m_server, {answer(false, Qt::Key_Return), answer(true, Qt::Key_Return),
                                             answer(false, Qt::Key_Return), answer(false, Qt::Key_Escape),
                                             answer(false, Qt::Key_Return)});
        QCOMPARE(evaluateInPage(shown.browser.page(), QStringLiteral("alert('one'); 1")), QVariant(1));
        QCOMPARE(evaluateInPage(shown.browser.page(),
                                QStringLiteral("alert('two'); JSON.stringify([confirm('three'), prompt('four')])")),
                 QVariant(QStringLiteral("[false,null]")));
        QCOMPARE(answerer.texts.size(), 2);
        QCOMPARE(offered, QList<bool>({false, true}));

        // Refused, its question before it is left is not asked either (once the user has
        // clicked in the page, the engine asks it).
        auto *view = shown.browser.findChild<QWebEngineView *>();
        QVERIFY(QTest::qWaitFor([&] {
            QTest::mouseClick(view->focusProxy(), Qt::LeftButton, {}, QPoint(100, 100));
            return QTest::qWaitFor([&] { return shown.title() == QLatin1String("clicked"); }, 2000);
        }, kWaitMs));
        shown.browser.navigate(m_server.url(QStringLiteral("/asks")));
        QTRY_COMPARE_WITH_TIMEOUT(shown.title(), QStringLiteral("Asks"), kWaitMs);
        QCOMPARE(answerer.texts.size(), 2);

        // Loaded again, it may ask again; it asks before it is left, Stay keeps it, Leave goes.
        QCOMPARE(evaluateInPage(shown.browser.page(), QStringLiteral("alert('five'); 5")), QVariant(5));
        QCOMPARE(answerer.texts.size(), 3);
        QVERIFY(QTest::qWaitFor([&] {
            QTest::mouseClick(view->focusProxy(), Qt::LeftButton, {}, QPoint(100, 100));
            return QTest::qWaitFor([&] { return shown.title() == QLatin1String("clicked"); }, 2000);
        }, kWaitMs));
        shown.browser.navigate(m_server.page(QStringLiteral("Elsewhere")));
        QTRY_COMPARE_WITH_TIMEOUT(answerer.texts.size(), 4, kWaitMs);
        QVERIFY2(answerer.texts.last().contains(loadResString(14952)), qPrintable(answerer.texts.last()));
        QCOMPARE(buttons.last(), loadResString(14953) + u'|' + loadResString(14954));
        QCOMPARE(offered.last(), false);
        QTRY_VERIFY_WITH_TIMEOUT(!shown.browser.page()->isLoading(), kWaitMs);
        // The page has told its answer once it answers a script sent after it (a navigation
        // asked for meanwhile would be taken for the one it refused).
        QCOMPARE(evaluateInPage(shown.browser.page(), QStringLiteral("document.title")),
                 QVariant(QStringLiteral("clicked")));
        shown.browser.navigate(m_server.page(QStringLiteral("Elsewhere")));
        QTRY_COMPARE_WITH_TIMEOUT(shown.title(), QStringLiteral("Elsewhere"), kWaitMs);
        QCOMPARE(answerer.texts.size(), 5);
    }

    // A page's copy button writes the clipboard, as in other browsers; reading it stays
    // refused.
    void pageWritesTheClipboardButDoesNotReadIt()
    {
        m_server.setRoute(
            QStringLiteral("/copies"),
            TestServer::Route("200 OK", TestServer::html(QStringLiteral("Copies"), QStringLiteral(R"html(
<button style="position:fixed;left:0;top:0;width:100%;height:100%" onclick="
    navigator.clipboard.writeText('copied by the page').then(
        () => document.title = 'written',
        e => document.title = 'not written: ' + e.name)">Copy</button>)html"))));
        ShownBrowser shown;
        QApplication::clipboard()->setText(QStringLiteral("the user's own"));
        shown.browser.navigate(m_server.url(QStringLiteral("/copies")));
        QTRY_COMPARE_WITH_TIMEOUT(shown.title(), QStringLiteral("Copies"), kWaitMs);
        shown.browser.activateWindow();
        shown.browser.setFocus();

        shown.browser.page()->runJavaScript(QStringLiteral(
            "navigator.clipboard.readText().then(t => document.title = 'read ' + t,"
            "                                    e => document.title = 'not read: ' + e.name);"));
        QTRY_COMPARE_WITH_TIMEOUT(shown.title(), QStringLiteral("not read: NotAllowedError"), kWaitMs);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("the user's own"));

        // The user clicks the button (the engine takes clicks once the page has been drawn).
        auto *view = shown.browser.findChild<QWebEngineView *>();
        QTRY_VERIFY_WITH_TIMEOUT(view->focusProxy(), kWaitMs);
        QVERIFY(QTest::qWaitFor([&] {
            QTest::mouseClick(view->focusProxy(), Qt::LeftButton, {}, QPoint(100, 100));
            return QTest::qWaitFor(
                [&] { return shown.title() != QLatin1String("not read: NotAllowedError"); }, 2000);
        }, kWaitMs));
        QTRY_COMPARE_WITH_TIMEOUT(shown.title(), QStringLiteral("written"), kWaitMs);
        QTRY_COMPARE(QApplication::clipboard()->text(), QStringLiteral("copied by the page"));
    }

    // A page's upload field: the file dialog starts in the folder the program's dialogs start
    // in, offers the field's types and then every file, and the folder chosen in is the next
    // dialog's start.
    void uploadFieldChoosesWhereTheDialogsStart()
    {
        QTemporaryDir home;
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral("picked")));
        const QString upload = home.filePath(QStringLiteral("picked/upload.txt"));
        QFile file(upload);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("text") == 4);
        file.close();
        FileDialogFolder::remember(home.filePath(QStringLiteral("earlier.html")));
        m_server.setRoute(QStringLiteral("/upload"),
                          TestServer::Route("200 OK", TestServer::html(QStringLiteral("Upload"),
                                                                       QStringLiteral(R"html(
<input type=file accept=".txt" style="position:fixed;left:0;top:0;width:100%;height:100%"
    onchange="document.title = this.files.length + ' ' + this.files[0].name">)html"))));
        ShownBrowser shown;
        shown.browser.navigate(m_server.url(QStringLiteral("/upload")));
        QTRY_COMPARE_WITH_TIMEOUT(shown.title(), QStringLiteral("Upload"), kWaitMs);

        QString startedIn;
        QStringList filters;
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog || !startedIn.isNull())
                return;
            startedIn = dialog->directory().absolutePath();
            filters = dialog->nameFilters();
            dialog->selectFile(upload);
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        answer.start(20);
        auto *view = shown.browser.findChild<QWebEngineView *>();
        QTRY_VERIFY_WITH_TIMEOUT(view->focusProxy(), kWaitMs);
        QVERIFY(QTest::qWaitFor(
            [&] {
                QTest::mouseClick(view->focusProxy(), Qt::LeftButton, {}, QPoint(100, 100));
                return QTest::qWaitFor([&] { return !startedIn.isNull(); }, 2000);
            },
            kWaitMs));
        QTRY_COMPARE_WITH_TIMEOUT(shown.title(), QStringLiteral("1 upload.txt"), kWaitMs);
        QCOMPARE(startedIn, QDir(home.path()).absolutePath());
        QCOMPARE(filters, QStringList({loadResString(14944) + QStringLiteral(" (*.txt)"),
                                       loadResString(14945) + QStringLiteral(" (*)")}));
        QCOMPARE(FileDialogFolder::startFolder(), QFileInfo(upload).absolutePath());
    }

    // The page's own print button (window.print()) opens the print dialog over its browser, as
    // the menu's Print does, one at a time: what the page asks while the dialog is open opens no
    // second window (no dialog, no message) over it. Right after the user cancelled the dialog
    // the page's requests are dropped; a while later it may ask again.
    void pagePrintAsksThroughThePrintDialog()
    {
        m_server.setRoute(QStringLiteral("/prints"),
                          TestServer::Route("200 OK", TestServer::html(QStringLiteral("Prints"))));
        ShownBrowser shown;
        QSignalSpy front(&shown.browser, &WebBrowser::frontRequested);
        QStringList seen; // what showed, and how many print dialogs were open then
        QElapsedTimer sinceCancel;
        const auto closePrintDialog = [&seen, &shown, &sinceCancel](QWidget *question) {
            const auto printDialogsOpen = [] {
                int open = 0;
                for (QWidget *window : QApplication::topLevelWidgets())
                    open += window->isVisible() && qobject_cast<QPrintDialog *>(window) ? 1 : 0;
                return open;
            };
            seen << QStringLiteral("%1 %2")
                        .arg(QLatin1String(question->metaObject()->className()))
                        .arg(printDialogsOpen());
            // The page asks again while its dialog is open.
            shown.browser.page()->runJavaScript(QStringLiteral("print(); document.title = 'again';"));
            QTRY_COMPARE_WITH_TIMEOUT(shown.title(), QStringLiteral("again"), kWaitMs);
            QTest::keyClick(question, Qt::Key_Escape);
            sinceCancel.start();
        };
        QuestionAnswerer answerer(m_server, QList<QuestionAnswerer::Answer>(8, closePrintDialog));
        shown.browser.navigate(m_server.url(QStringLiteral("/prints")));
        QTRY_COMPARE_WITH_TIMEOUT(shown.title(), QStringLiteral("Prints"), kWaitMs);

        shown.browser.page()->runJavaScript(QStringLiteral("print(); print(); print();"));
        QTRY_VERIFY_WITH_TIMEOUT(answerer.answered >= 1, kWaitMs);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(front.size() >= 1);
        const int answered = answerer.answered;
        QCOMPARE(evaluateInPage(shown.browser.page(), QStringLiteral("print(); 'asked'")),
                 QVariant(QStringLiteral("asked")));
        QCoreApplication::processEvents(); // the request's queued print
        // Held back while the page is quiet (a loaded machine may take longer than that).
        if (sinceCancel.elapsed() < 1500) {
            QCOMPARE(answerer.answered, answered);
            QVERIFY(!QApplication::activeModalWidget());
        }
        QVERIFY(QTest::qWaitFor([&] {
            shown.browser.page()->runJavaScript(QStringLiteral("print();"));
            return QTest::qWaitFor([&] { return answerer.answered > answered; }, 500);
        }, kWaitMs));
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(seen, QStringList(seen.size(), QStringLiteral("QPrintDialog 1")));
    }

    // A receipt's window prints and closes itself ("print(); close();"): the engine does not
    // wait for the print, the window does. It closes once the print dialog is answered, never
    // under it.
    void pageClosingItselfWaitsForItsPrint()
    {
        m_server.setRoute(QStringLiteral("/receipt"),
                          TestServer::Route("200 OK", TestServer::html(QStringLiteral("Receipt"))));
        ShownBrowser shown;
        QSignalSpy closes(&shown.browser, &WebBrowser::windowCloseRequested);
        int closesUnderTheDialog = -1;
        const auto answerOnceTheCloseCame = [&](QWidget *question) {
            QVERIFY(qobject_cast<QPrintDialog *>(question));
            // The page's close has come by now, and waits.
            shown.browser.page()->runJavaScript(QStringLiteral("document.title = 'printing';"));
            QTRY_COMPARE_WITH_TIMEOUT(shown.title(), QStringLiteral("printing"), kWaitMs);
            closesUnderTheDialog = int(closes.size());
            QTest::keyClick(question, Qt::Key_Escape);
        };
        QuestionAnswerer answerer(m_server, {answerOnceTheCloseCame});
        shown.browser.navigate(m_server.url(QStringLiteral("/receipt")));
        QTRY_COMPARE_WITH_TIMEOUT(shown.title(), QStringLiteral("Receipt"), kWaitMs);
        shown.browser.page()->runJavaScript(QStringLiteral("print(); close();"));
        QTRY_COMPARE_WITH_TIMEOUT(closes.size(), 1, kWaitMs);
        QCOMPARE(answerer.answered, 1);
        QCOMPARE(closesUnderTheDialog, 0);

        // Without a print a page's close comes at once.
        ShownBrowser other;
        QSignalSpy otherCloses(&other.browser, &WebBrowser::windowCloseRequested);
        other.browser.navigate(m_server.url(QStringLiteral("/receipt")));
        QTRY_COMPARE_WITH_TIMEOUT(other.title(), QStringLiteral("Receipt"), kWaitMs);
        other.browser.page()->runJavaScript(QStringLiteral("close();"));
        QTRY_COMPARE_WITH_TIMEOUT(otherCloses.size(), 1, kWaitMs);
    }
};

QTEST_MAIN(TestPageQuestions)
#include "tst_pagequestions.moc"
