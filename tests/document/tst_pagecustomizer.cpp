/*
 * Tests PageCustomizer on real pages served by TestServer inside an off-the-record
 * QWebEngineProfile: form filling from a saved store, Flash placeholders, script popups, the back
 * and forward log, the history reader, and how DocumentWindow drives its customizer. Pages are
 * RecordingPage objects, so navigations to the Flash switch are refused and kept for checking. The
 * helpers load, eval and the callbacks all wait on signals with 30 s limits. initTestCase must set
 * the routes and the profile before any test; cleanupTestCase deletes the profile. The
 * card-protection globals in AppState are changed only under a scope guard that restores them.
 */
#include "core/formstore.h"
#include "core/historystore.h"
#include "core/appstate.h"
#include "document/documentwindow.h"
#include "platform/newwindowrequest.h"
#include "platform/pagecustomizer.h"
#include "platform/webbrowser.h"
#include "testserver.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QWebEngineHistory>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QtTest>

#include <optional>

namespace {

// Refuses (and records) the navigations the document window cancels.
class RecordingPage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;
    // URLs refused by acceptNavigationRequest, in the order they were asked for.
    QList<QUrl> refused;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        // The match ignores case and looks only at the end of the whole URL, so a query or
        // fragment after the marker lets the navigation through.
        if (url.toString().endsWith(QLatin1String("ENABLEFLASH"), Qt::CaseInsensitive)) {
            refused.append(url);
            // Returning false cancels the navigation, so the page stays on its current address;
            // flashFilter checks this.
            return false;
        }
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    }
};

// The fields cover the filler's rules: names in other letter case, a field known only by id, an
// autocomplete token, a prefilled value, and hidden, disabled, password, off-page, transparent and
// one-pixel fields that are expected to stay empty. The capture-phase input listener counts input
// events in data-inputs, so the test can see that the page's own listeners were notified.
const char kFormPage[] = R"HTML(<!doctype html>
<html><head><title>Form</title></head><body>
<form>
<input name="FirstName">
<input type="email" id="mail">
<input name="surname_field" autocomplete="section-a shipping family-name">
<input name="lastname" value="keep">
<input name="city" style="display:none">
<input name="phone" disabled>
<input type="password" name="user">
<input name="Country">
<select name="country"><option value="">-</option><option value="FR">France</option><option value="DE">Germany</option></select>
<select name="sex"><option value=""></option><option value="f">Female</option><option value="m">Male</option></select>
<input name="card_num">
<select name="exp_month"><option value=""></option><option>01</option><option>02</option><option>03</option></select>
<input name="unknown_field">
<div style="position:absolute;left:-5000px"><input name="address1"></div>
<div style="opacity:0"><input name="zip"></div>
<input name="job" style="width:1px;height:1px;padding:0;border:0">
</form>
<script>
document.addEventListener('input', function () {
  var d = document.documentElement.dataset;
  d.inputs = (+d.inputs || 0) + 1;
}, true);
</script>
</body></html>)HTML";

// Four Flash elements: one found by MIME type, one by a .SWF extension with a query, an object
// with a movie param and a nested embed, and one object by classid. The mp4 embed is not Flash,
// and it is the only embed or object expected to remain.
const char kFlashPage[] = R"HTML(<!doctype html>
<html><head><title>Flash</title></head><body>
<p><embed type="application/x-shockwave-flash" src="/movie.bin" width="300" height="120"></p>
<p><embed src="/clip.SWF?autoplay=1"></p>
<object data="/x.dat" width="50%"><param name="movie" value="/anim.swf"><embed src="/anim.swf"></object>
<object classid="clsid:D27CDB6E-AE6D-11cf-96B8-444553540000"></object>
<embed id="video" src="/movie.mp4" type="video/mp4">
</body></html>)HTML";

QByteArray titledPage(const char *title)
{
    // For example, titledPage("b") gives "<!doctype html><title>b</title><p>b", so the title and
    // locationName both read "b".
    return QByteArray("<!doctype html><title>") + title + "</title><p>" + title;
}

} // namespace

class TestPageCustomizer : public QObject
{
    Q_OBJECT

    TestServer m_server;
    // Created without a storage name, so nothing persists between runs; deleted in
    // cleanupTestCase.
    QWebEngineProfile *m_profile = nullptr;
    // Holds the store files written by useStore and formStore; it is removed with the test object.
    QTemporaryDir m_dir;

    static bool load(QWebEnginePage &page, const QUrl &url)
    {
        // The spy exists before load is called, so a load that finishes quickly is still caught.
        QSignalSpy finished(&page, &QWebEnginePage::loadFinished);
        page.load(url);
        // True only if loadFinished came within 30 s and its ok argument was true.
        return finished.wait(30000) && finished.first().first().toBool();
    }

    // Runs a script in the application's world (so it works with page scripts off).
    static QVariant eval(QWebEnginePage &page, const QString &script)
    {
        // The optional tells "no answer yet" apart from an answer that is an invalid QVariant,
        // such as undefined.
        std::optional<QVariant> result;
        page.runJavaScript(script, QWebEngineScript::ApplicationWorld,
                           [&result](const QVariant &value) { result = value; });
        // On timeout the test gets an invalid QVariant and fails its comparison instead of
        // hanging.
        if (!QTest::qWaitFor([&result] { return result.has_value(); }, 30000))
            qWarning("script did not answer: %s", qPrintable(script));
        return result.value_or(QVariant());
    }

    static QVariantMap fieldValues(QWebEnginePage &page)
    {
        // Fields are keyed by name, or by id when there is no name (the email input becomes
        // "mail"); keys are case-sensitive, so the "Country" input and the "country" select stay
        // separate.
        return eval(page, QStringLiteral(
                              "(function () { var r = {};"
                              " document.querySelectorAll('input, select').forEach(function (e) {"
                              "   r[e.getAttribute('name') || e.id] = e.value; });"
                              " return r; })()"))
            .toMap();
    }

    // Gives the customizer the form filler's store as a document does: from its file.
    void useStore(PageCustomizer &customizer, const QList<FormStore::Entry> &entries)
    {
        // The entries go through saveDataFile and openDataFile, so the customizer's file reading
        // is exercised too. A QVERIFY failure here leaves only this helper, but the test is still
        // marked failed.
        FormStore store;
        for (const FormStore::Entry &entry : entries)
            store.setValue(entry.key, entry.value, entry.cardData);
        const QString file = m_dir.filePath(QStringLiteral("form.bin"));
        QVERIFY(store.saveDataFile(file));
        QVERIFY(customizer.openDataFile(file));
    }

    void fillStore(PageCustomizer &customizer, const QString &firstName)
    {
        // Several keys differ in letter case from the page's names (firstname and FirstName,
        // LastName and lastname, City and city), so the fill must match without regard to case.
        QList<FormStore::Entry> entries = {
            {QStringLiteral("firstname"), firstName},
            {QStringLiteral("mail"), QStringLiteral("ann@example.org")},
            {QStringLiteral("LastName"), QStringLiteral("Doe")},
            {QStringLiteral("City"), QStringLiteral("Bern")},
            {QStringLiteral("phone"), QStringLiteral("123")},
            {QStringLiteral("user"), QStringLiteral("secret")},
            {QStringLiteral("address1"), QStringLiteral("Main Street 1")},
            {QStringLiteral("zip"), QStringLiteral("3000")},
            {QStringLiteral("job"), QStringLiteral("Pilot")},
        };
        // Three values for Country, in this order. fillForm expects "Germany" in the text input
        // and "DE" in the select, so neither field simply takes the first value, "81".
        for (const char *country : {"81", "Germany", "DE"})
            entries.append({QStringLiteral("Country"), QLatin1String(country)});
        // The sex select has option values f and m with texts Female and Male, and the test
        // expects "m" from these two entries.
        entries.append({QStringLiteral("sex"), QStringLiteral("M")});
        entries.append({QStringLiteral("sex"), QStringLiteral("Male")});
        // The true flag marks card data; exp_month "3" is expected to select option "03" only when
        // card data may be filled.
        entries.append({QStringLiteral("card_num"), QStringLiteral("4111111111111111"), true});
        entries.append({QStringLiteral("exp_month"), QStringLiteral("3"), true});
        useStore(customizer, entries);
    }

private slots:
    void initTestCase()
    {
        m_server.setRoute(QStringLiteral("/form"), TestServer::Route("200 OK", kFormPage));
        m_server.setRoute(QStringLiteral("/flash"), TestServer::Route("200 OK", kFlashPage));
        // Routes /a to /d serve titledPage, which travelLog and the document tests navigate
        // through.
        for (const char *name : {"a", "b", "c", "d"})
            m_server.setRoute(QStringLiteral("/") + QLatin1String(name),
                              TestServer::Route("200 OK", titledPage(name)));
        m_profile = new QWebEngineProfile(this); // off the record
    }

    // A page's alert is shown as the text it is, in the program's message box.
    void pageMessagesAreText()
    {
        WebBrowser browser;
        browser.resize(400, 300);
        browser.show();
        QString shown;
        bool plain = false;
        // alert blocks in a modal box. This timer polls every 20 ms for the active modal
        // QMessageBox, records its text and format, and accepts it so the page can go on.
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                shown = box->text();
                plain = box->textFormat() == Qt::PlainText;
                box->accept();
            }
        });
        // Started before navigate, so the box is answered whenever it appears.
        answer.start(20);
        browser.navigate(QStringLiteral("data:text/html,<script>alert('<b>x</b><img src=x>')</script>"));
        QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 30000);
        // The markup comes back literally, and the format is PlainText, so the tags are not
        // rendered.
        QCOMPARE(shown, QStringLiteral("<b>x</b><img src=x>"));
        QVERIFY(plain);
    }

    void fillForm_data()
    {
        QTest::addColumn<bool>("protect");
        QTest::addColumn<bool>("pageScripts");
        QTest::addColumn<QString>("cardNumber");
        QTest::addColumn<QString>("expMonth");
        QTest::addColumn<bool>("secureContext");
        QTest::newRow("unprotected") << false << true << QStringLiteral("4111111111111111")
                                     << QStringLiteral("03") << true;
        // Protected rows expect empty card and month fields, while the other fields still fill.
        QTest::newRow("protected") << true << true << QString() << QString() << true;
        // Page scripts off still fills, because the filler's effects are read through eval in the
        // application world.
        QTest::newRow("page scripts off") << false << false << QStringLiteral("4111111111111111")
                                          << QStringLiteral("03") << true;
        // A plain http site, whose fields anyone on the way may read: no card data.
        QTest::newRow("not a secure context") << false << true << QString() << QString() << false;
    }

    void fillForm()
    {
        QFETCH(bool, protect);
        QFETCH(bool, pageScripts);
        QFETCH(QString, cardNumber);
        QFETCH(QString, expMonth);
        QFETCH(bool, secureContext);

        RecordingPage page(m_profile);
        page.settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, pageScripts);
        QWebEngineView view;
        view.setPage(&page);
        view.resize(800, 600);
        view.show();
        if (secureContext) {
            QVERIFY(load(page, m_server.url(QStringLiteral("/form"))));
        } else {
            QSignalSpy finished(&page, &QWebEnginePage::loadFinished);
            page.setHtml(QString::fromUtf8(kFormPage), QUrl(QStringLiteral("http://quarvel-form.invalid/")));
            QVERIFY(finished.wait(30000));
        }
        QCOMPARE(eval(page, QStringLiteral("window.isSecureContext")).toBool(), secureContext);

        // The stored first name carries quotes, a closing script tag, a statement-breaking string,
        // a backslash, U+2028 and non-ASCII letters; the test expects it back verbatim and the
        // title unchanged.
        const QString firstName = QStringLiteral(
            "Ann \"A\" 'B' </script><script>document.title='injected'</script>"
            "\"; document.title = 'injected'; // \\ \u2028 ünï");
        PageCustomizer customizer;
        customizer.attach(&page);
        fillStore(customizer, firstName);

        std::optional<bool> filled;
        customizer.setCardProtection(protect);
        customizer.fillForm([&filled](bool result) { filled = result; });
        QCOMPARE(customizer.cardProtection(), protect);
        QTRY_VERIFY_WITH_TIMEOUT(filled.has_value(), 30000);
        QVERIFY(*filled);

        const QVariantMap values = fieldValues(page);
        QCOMPARE(values.value(QStringLiteral("FirstName")).toString(), firstName);
        QCOMPARE(values.value(QStringLiteral("mail")).toString(), QStringLiteral("ann@example.org"));
        // surname_field is expected to take the stored LastName value, while lastname keeps its
        // own value, "keep".
        QCOMPARE(values.value(QStringLiteral("surname_field")).toString(), QStringLiteral("Doe"));
        QCOMPARE(values.value(QStringLiteral("lastname")).toString(), QStringLiteral("keep"));
        QCOMPARE(values.value(QStringLiteral("city")).toString(), QString());    // hidden
        QCOMPARE(values.value(QStringLiteral("phone")).toString(), QString());   // disabled
        QCOMPARE(values.value(QStringLiteral("user")).toString(), QString());    // password
        QCOMPARE(values.value(QStringLiteral("country")).toString(), QStringLiteral("DE"));
        QCOMPARE(values.value(QStringLiteral("Country")).toString(), QStringLiteral("Germany"));
        QCOMPARE(values.value(QStringLiteral("sex")).toString(), QStringLiteral("m"));
        QCOMPARE(values.value(QStringLiteral("card_num")).toString(), cardNumber);
        QCOMPARE(values.value(QStringLiteral("exp_month")).toString(), expMonth);
        QCOMPARE(values.value(QStringLiteral("unknown_field")).toString(), QString());
        // Out of a person's sight: off the page, transparent, a pixel in size.
        QCOMPARE(values.value(QStringLiteral("address1")).toString(), QString());
        QCOMPARE(values.value(QStringLiteral("zip")).toString(), QString());
        QCOMPARE(values.value(QStringLiteral("job")).toString(), QString());

        // The value stayed text: nothing ran, nothing was added to the page.
        QCOMPARE(eval(page, QStringLiteral("document.title")).toString(), QStringLiteral("Form"));
        // The one script is the page's own input counter; any injected script would raise this
        // count.
        QCOMPARE(eval(page, QStringLiteral("document.scripts.length")).toInt(), 1);
        // The page's own listeners saw the input.
        if (pageScripts)
            QVERIFY(eval(page, QStringLiteral("+document.documentElement.dataset.inputs")).toInt() > 0);
    }

    void fillFormWithNothingToFill()
    {
        RecordingPage page(m_profile);
        QVERIFY(load(page, m_server.url(QStringLiteral("/a"))));
        PageCustomizer customizer;

        std::optional<bool> filled;
        auto record = [&filled](bool result) { filled = result; };
        // No page, an empty store, or only card data while protected: answered at once.
        const FormStore::Entry firstName{QStringLiteral("firstname"), QStringLiteral("Ann")};
        const FormStore::Entry card{QStringLiteral("card_num"), QStringLiteral("4111"), true};
        // No page is attached yet, so the callback runs before fillForm returns and the comparison
        // needs no wait.
        useStore(customizer, {firstName});
        customizer.fillForm(record);
        QCOMPARE(filled, std::optional<bool>(false));
        customizer.attach(&page);
        // attach and then clearValues leave a page but an empty store, which is again answered at
        // once.
        customizer.clearValues();
        filled.reset();
        customizer.fillForm(record);
        QCOMPARE(filled, std::optional<bool>(false));
        // A store holding only card data while protected counts as nothing to fill.
        useStore(customizer, {card});
        customizer.setCardProtection(true);
        filled.reset();
        customizer.fillForm(record);
        QCOMPARE(filled, std::optional<bool>(false));
        // The protection stays in force for every later fill until it is switched off.
        filled.reset();
        customizer.fillForm(record);
        QCOMPARE(filled, std::optional<bool>(false));
        QVERIFY(customizer.cardProtection());

        // A page without matching fields.
        customizer.setCardProtection(false);
        // Unprotected, with a fillable entry, the page is searched; /a has no fields, so false
        // arrives asynchronously.
        useStore(customizer, {card, firstName});
        filled.reset();
        customizer.fillForm(record);
        QTRY_VERIFY_WITH_TIMEOUT(filled.has_value(), 30000);
        QVERIFY(!*filled);
        // The no-callback overload must not crash when there is nothing to report to.
        customizer.fillForm(); // no callback is fine too
    }

    void flashFilter()
    {
        RecordingPage page(m_profile);
        QWebEngineView view;
        view.setPage(&page);
        view.resize(800, 600);
        view.show();
        QVERIFY(load(page, m_server.url(QStringLiteral("/flash"))));
        PageCustomizer customizer;
        customizer.attach(&page);

        std::optional<int> replaced;
        customizer.flashFilter([&replaced](int count) { replaced = count; });
        QTRY_VERIFY_WITH_TIMEOUT(replaced.has_value(), 30000);
        // Four elements are replaced, as kFlashPage lays out.
        QCOMPARE(*replaced, 4);

        // Only the video embed survives; the object's nested embed went with the object.
        QCOMPARE(eval(page, QStringLiteral("document.querySelectorAll('embed, object').length")).toInt(), 1);
        QCOMPARE(eval(page, QStringLiteral("document.querySelector('embed').id")).toString(),
                 QStringLiteral("video"));
        const QStringList hrefs = eval(page, QStringLiteral(
            "Array.prototype.map.call(document.querySelectorAll('a'), function (a) {"
            " return a.href; })")).toStringList();
        // One link per replaced element, each ending with the ENABLEFLASH marker that
        // RecordingPage refuses.
        QCOMPARE(hrefs.size(), 4);
        for (const QString &href : hrefs)
            QVERIFY2(href.endsWith(QLatin1String("ENABLEFLASH")), qPrintable(href));
        // The first placeholder takes the 300-pixel width of the first embed it replaced.
        QCOMPARE(eval(page, QStringLiteral("document.querySelector('a').style.width")).toString(),
                 QStringLiteral("300px"));
        QCOMPARE(eval(page, QStringLiteral("document.querySelector('a').textContent")).toString(),
                 QStringLiteral("Enable Flash"));

        // Following a placeholder asks for the address the document turns into the Flash switch.
        eval(page, QStringLiteral("document.querySelector('a').click()"));
        // The click reaches acceptNavigationRequest and is refused, so the URL is recorded, and
        // both the address and the title stay the Flash page's.
        QTRY_COMPARE_WITH_TIMEOUT(page.refused.size(), 1, 30000);
        QCOMPARE(page.refused.first().toString(), PageCustomizer::kEnableFlashAddress);
        QCOMPARE(page.url(), QUrl(m_server.url(QStringLiteral("/flash"))));
        QCOMPARE(eval(page, QStringLiteral("document.title")).toString(), QStringLiteral("Flash"));

        // A second run finds nothing left to replace.
        replaced.reset();
        customizer.flashFilter([&replaced](int count) { replaced = count; });
        QTRY_VERIFY_WITH_TIMEOUT(replaced.has_value(), 30000);
        QCOMPARE(*replaced, 0);
    }

    void popupFromScriptIsNotAllowed()
    {
        RecordingPage page(m_profile);
        // Only the verdict on the page's new-window request is recorded; the test expects
        // popupAllowed to refuse it.
        std::optional<bool> allowed;
        connect(&page, &QWebEnginePage::newWindowRequested, this,
                [&allowed](QWebEngineNewWindowRequest &request) {
                    allowed = PageCustomizer::popupAllowed(NewWindowRequest(request));
                });
        page.load(m_server.url(QStringLiteral("/popup")));
        QTRY_VERIFY_WITH_TIMEOUT(allowed.has_value(), 30000);
        QVERIFY(!*allowed);
    }

    // The form-data page's use: values written under keys, saved, read back by another
    // customizer with the first value of a key in any letter case.
    void formStore_data()
    {
        QTest::addColumn<QStringList>("written"); // key, value pairs in write order
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // Later writes to the same key don't replace the first value.
        QTest::newRow("first of several") << QStringList{"sex", "M", "sex", "Male"} << "sex" << "M";
        QTest::newRow("any letter case") << QStringList{"City", "Bern"} << "CITY" << "Bern";
        // An empty stored value reads the same as a missing key.
        QTest::newRow("empty value") << QStringList{"mail", "", "job", "x"} << "mail" << "";
        QTest::newRow("missing key") << QStringList{"job", "x"} << "mail" << "";
        QTest::newRow("card data") << QStringList{"card_num", "4111"} << "card_num" << "4111";
    }
    void formStore()
    {
        QFETCH(QStringList, written);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        PageCustomizer page;
        // Items are read in pairs, and an odd last item is ignored. Keys starting with "card" are
        // written as card data.
        for (qsizetype i = 0; i + 1 < written.size(); i += 2)
            page.setValue(written[i], written[i + 1], written[i].startsWith(QLatin1String("card")));
        QCOMPARE(page.value(key), expected);
        const QString file = m_dir.filePath(QStringLiteral("form-roles.bin"));
        QVERIFY(page.saveDataFile(file));

        // A fresh customizer reads the saved file, so the value must survive the round trip.
        PageCustomizer document;
        QVERIFY(document.openDataFile(file));
        QCOMPARE(document.value(key), expected);
    }

    void travelLog()
    {
        RecordingPage page(m_profile);
        PageCustomizer customizer;
        // Before attach there is no history, so both counts are 0.
        QCOMPARE(customizer.backCount(), 0);
        QCOMPARE(customizer.forwardCount(), 0);
        customizer.attach(&page);
        for (const char *name : {"/a", "/b", "/c", "/d"})
            QVERIFY(load(page, QUrl(m_server.url(QLatin1String(name)))));
        // Four loads leave a, b and c behind d: 3 back, 0 forward.
        QCOMPARE(customizer.backCount(), 3);
        QCOMPARE(customizer.forwardCount(), 0);
        page.triggerAction(QWebEnginePage::Back);
        // Each Back is awaited before the next, so the second starts from c and ends on b (index
        // 1).
        QTRY_COMPARE_WITH_TIMEOUT(page.history()->currentItemIndex(), 2, 30000);
        page.triggerAction(QWebEnginePage::Back);
        QTRY_COMPARE_WITH_TIMEOUT(page.history()->currentItemIndex(), 1, 30000);
        QCOMPARE(customizer.backCount(), 1);
        QCOMPARE(customizer.forwardCount(), 2);

        struct Expected
        {
            bool back;
            int index;
            const char *title; // nullptr: no such entry
        };
        // Indexes count outward from the current entry starting at 1: back 1 from b is a, forward
        // 1 is c and forward 2 is d. Back 2, back 0, forward 3 and -1 don't exist.
        const Expected expected[] = {
            {true, 1, "a"}, {false, 1, "c"}, {false, 2, "d"},
            {true, 2, nullptr}, {true, 0, nullptr}, {false, 3, nullptr}, {false, -1, nullptr},
        };
        for (const Expected &e : expected) {
            // Preset to "stale", so a miss is shown to clear both outputs to empty strings.
            QString title = QStringLiteral("stale"), url = QStringLiteral("stale");
            const bool found = customizer.historyElement(e.back, e.index, title, url);
            QCOMPARE(found, e.title != nullptr);
            QCOMPARE(title, e.title ? QLatin1String(e.title) : QString());
            QCOMPARE(url, e.title ? m_server.url(QLatin1Char('/') + QLatin1String(e.title)) : QString());
        }
        // Detaching drops the log, so counts fall to 0 and lookups fail.
        customizer.attach(nullptr);
        QCOMPARE(customizer.backCount(), 0);
        QString title, url;
        QVERIFY(!customizer.historyElement(false, 1, title, url));
    }

    void historyReaderKeepsItsSnapshotUntilReloaded()
    {
        HistoryStore &store = HistoryStore::instance();
        QVERIFY(store.clear());
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // Old is 36 hours old; new.example is one minute old and has no title.
        QVERIFY(store.addVisit(QStringLiteral("http://old.example/"), QStringLiteral("Old"),
                               now.addSecs(-36 * 3600)));
        QVERIFY(store.addVisit(QStringLiteral("http://new.example/"), QString(), now.addSecs(-60)));

        PageCustomizer reader;
        // Nothing is read until historyLoad, so the count is 0.
        QCOMPARE(reader.historyCount(), 0);
        reader.historyLoad();
        // A visit added after the load is not seen; the count stays 2 until the next historyLoad.
        QVERIFY(store.addVisit(QStringLiteral("http://later.example/"), QStringLiteral("Later"),
                               now.addSecs(1)));
        QCOMPARE(reader.historyCount(), 2);

        QString title, url;
        double age = -1;
        QVERIFY(reader.historyItem(0, title, url, age));
        QCOMPARE(url, QStringLiteral("http://new.example/"));
        QCOMPARE(title, QString());
        QVERIFY(age >= 0 && age < 0.01);
        QVERIFY(reader.historyItem(1, title, url, age));
        QCOMPARE(title, QStringLiteral("Old"));
        QVERIFY2(qAbs(age - 1.5) < 0.01, qPrintable(QString::number(age)));
        // A miss clears the outputs to empty strings and an age of 0.
        QVERIFY(!reader.historyItem(2, title, url, age));
        QVERIFY(title.isEmpty() && url.isEmpty() && age == 0);
        QVERIFY(!reader.historyItem(-1, title, url, age));

        reader.historyLoad();
        QCOMPARE(reader.historyCount(), 3);
        reader.historyRelease();
        QCOMPARE(reader.historyCount(), 0);
        reader.historyRelease(); // twice is harmless
    }

    // A document's customizer, as the travel-log menu reaches it, and what the document's
    // load does to its browser: registered, the content switches in force, the user agent sent.
    void documentCustomizer()
    {
        auto *document = new DocumentWindow;
        // deleteLater waits for pending events, so the document's web page can still finish its
        // own work before it goes away.
        QScopedPointer<DocumentWindow, QScopedPointerDeleteLater> owner(document);
        auto *browser = document->findChild<WebBrowser *>();
        // The browser is not registered until the document loads.
        QVERIFY(browser && !browser->isRegisteredAsBrowser());
        PageCustomizer *customizer = document->customizer();
        QVERIFY(customizer);
        QCOMPARE(customizer->backCount(), 0);

        document->load(m_server.url(QStringLiteral("/a")), QUrl(m_server.url(QStringLiteral("/a"))));
        QVERIFY(browser->isRegisteredAsBrowser());
        // The browser's download control comes from the flags the document derives from the
        // current settings.
        QCOMPARE(browser->downloadControl(), DocumentWindow::downloadControlFlags(AppState::settings));
        QTRY_COMPARE_WITH_TIMEOUT(document->locationName(), QStringLiteral("a"), 30000);
        document->navigate(m_server.url(QStringLiteral("/b")), QUrl(m_server.url(QStringLiteral("/b"))));
        QTRY_COMPARE_WITH_TIMEOUT(document->locationName(), QStringLiteral("b"), 30000);
        // The back count changes only once the navigation is recorded, hence QTRY.
        QTRY_COMPARE_WITH_TIMEOUT(customizer->backCount(), 1, 30000);
        QString title, url;
        QVERIFY(customizer->historyElement(true, 1, title, url));
        QCOMPARE(url, m_server.url(QStringLiteral("/a")));

        // The user agent ends with the program's name and the build's version.
        QVERIFY(WebBrowser::userAgent().endsWith(QLatin1String(" Quarvel/") +
                                                 QLatin1String(QUARVEL_VERSION)));
        std::optional<QString> sent;
        browser->page()->runJavaScript(QStringLiteral("navigator.userAgent"),
                                       QWebEngineScript::ApplicationWorld,
                                       [&sent](const QVariant &agent) { sent = agent.toString(); });
        // The page sees the same user agent that WebBrowser reports.
        QTRY_VERIFY_WITH_TIMEOUT(sent.has_value(), 30000);
        QCOMPARE(*sent, WebBrowser::userAgent());

        document->registerAsBrowser(false);
        QVERIFY(!browser->isRegisteredAsBrowser());
    }

    // A document gives its customizer the card-data lock of the settings at every completed page
    // and at every fill asked for: locked while protected and not unlocked in this run.
    void documentCardProtection_data()
    {
        QTest::addColumn<bool>("protect");
        QTest::addColumn<bool>("unlocked");
        QTest::addColumn<bool>("locked");
        QTest::newRow("unprotected") << false << false << false;
        QTest::newRow("protected") << true << false << true;
        QTest::newRow("protected, unlocked") << true << true << false;
        QTest::newRow("unlocked, unprotected") << false << true << false;
    }

    void documentCardProtection()
    {
        QFETCH(bool, protect);
        QFETCH(bool, unlocked);
        QFETCH(bool, locked);
        // The scope guard restores both globals even when a failing comparison returns early.
        const bool savedProtect = AppState::settings.protectCreditInfo;
        const bool savedUnlocked = AppState::creditInfoUnlocked;
        auto restore = qScopeGuard([&] {
            AppState::settings.protectCreditInfo = savedProtect;
            AppState::creditInfoUnlocked = savedUnlocked;
        });
        AppState::settings.protectCreditInfo = protect;
        AppState::creditInfoUnlocked = unlocked;

        auto *document = new DocumentWindow;
        QScopedPointer<DocumentWindow, QScopedPointerDeleteLater> owner(document);
        PageCustomizer *customizer = document->customizer();
        // Setting the opposite first shows that the document set the value on load.
        customizer->setCardProtection(!locked);
        document->load(m_server.url(QStringLiteral("/form")), QUrl(m_server.url(QStringLiteral("/form"))));
        QTRY_COMPARE_WITH_TIMEOUT(customizer->cardProtection(), locked, 30000);

        // Setting the opposite first shows the same for fillForm, and the check after it needs no
        // wait.
        customizer->setCardProtection(!locked);
        document->fillForm();
        QCOMPARE(customizer->cardProtection(), locked);
    }

    void cleanupTestCase()
    {
        // Deleting a QObject child removes it from this object's children, so it is not deleted a
        // second time.
        delete m_profile;
        m_profile = nullptr;
    }
};

int main(int argc, char **argv)
{
    // Qt WebEngine needs shared OpenGL contexts, and this attribute must be set before
    // QApplication is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestPageCustomizer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pagecustomizer.moc"
