/*
 * Tests the RSS side of the sidebar without a network. It covers RssFeed's two date parsers, its
 * reading of RSS and RDF documents, and RssFeedEncoding's choice and decoding of an encoding. It
 * also covers link resolution, limits on hostile input, and how refreshChannel and addChannel
 * store headlines in an RssDatabase. Data-driven slots pair a _data table with a slot that fetches
 * each row. The storage slots each open a fresh database file and give it a clock they can move,
 * so whether an item is new depends only on the feed's dates, the channel's last-fetched date and
 * that clock.
 */
#include "core/utctime.h"
#include "sidebar/rssdatabase.h"
#include "sidebar/rssfeed.h"
#include "sidebar/rssfeedencoding.h"
#include "testserver.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include <time.h>

using Items = QList<QStringList>; // title, description, link, date (ISO UTC or empty)

class TestRssFeed : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Numbers the database files so that each freshDb call gets its own file and no slot sees
    // another's headlines.
    int m_serial = 0;

    // Builds a UTC instant, the form every expected date in this file takes.
    static QDateTime utc(int y, int m, int d, int h = 0, int min = 0, int s = 0)
    {
        return UtcTime::at(QDate(y, m, d), QTime(h, min, s));
    }

    // Turns items into string lists so a whole result can be compared with a table row. An invalid
    // date becomes an empty string and a valid one its ISO text in UTC, such as
    // 2003-06-10T04:00:00Z.
    static Items flatten(const QList<RssFeed::Item> &items)
    {
        Items out;
        for (const RssFeed::Item &item : items)
            out << QStringList{item.title, item.description, item.link,
                               item.date.isValid() ? item.date.toString(Qt::ISODate) : QString()};
        return out;
    }

    // Wraps items in a channel titled Chan and described Desc; channelExtra, such as an image
    // element, goes before the items.
    static QByteArray rss(const QByteArray &items, const QByteArray &channelExtra = QByteArray())
    {
        return "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>Chan</title>"
               "<description>Desc</description>" + channelExtra + items + "</channel></rss>";
    }

    // Returns nullptr when the file cannot be opened, which each caller's QVERIFY(db) then
    // reports.
    std::unique_ptr<RssDatabase> freshDb()
    {
        auto db = std::make_unique<RssDatabase>(m_dir.filePath(QStringLiteral("f%1.mdb").arg(++m_serial)));
        // The conditional expression is not a plain name, so return would not move db on its own;
        // std::move is needed for the non-copyable pointer.
        return db->open() ? std::move(db) : nullptr;
    }

    // Parses and stores a document for the channel; returns what the pass stored.
    static bool pass(RssDatabase &db, qint32 id, const QByteArray &xml, QString *error = nullptr)
    {
        RssChannelInfo info;
        QString parseError;
        // A failed refresh returns before error is written, so error keeps whatever it held. Only
        // a refresh that ran reports its parse error, which may be empty.
        if (!RssFeed::refreshChannel(db, id, xml, info, &parseError))
            return false;
        if (error)
            *error = parseError;
        return info.hasNewHeadlines;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Local time is Central European: UTC+1 in winter, UTC+2 in summer, so a date read in
        // local time differs from one read as UTC.
        qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
        // tzset makes the C library read the new TZ before any date is converted from local time.
        tzset();
    }

    void rfc822Dates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected"); // invalid: not a date
        QTest::newRow("standard GMT") << "Sat, 07 Sep 2002 00:00:01 GMT" << utc(2002, 9, 7, 0, 0, 1);
        QTest::newRow("June") << "Tue, 10 Jun 2003 04:00:00 GMT" << utc(2003, 6, 10, 4);
        QTest::newRow("month first, 12-hour") << "Sat, Aug 9 2020 12:00:00AM GMT" << utc(2020, 8, 9, 0);
        QTest::newRow("PM apart") << "Sun, 9 Aug 2020 1:30 PM UT" << utc(2020, 8, 9, 13, 30);
        // Worked offsets: 04:00 at +0200 is 02:00 UTC and 04:00 at -0700 is 11:00. 23:00 EST, five
        // hours behind, is 04:00 on the next day.
        QTest::newRow("numeric zone") << "Tue, 10 Jun 2003 04:00:00 +0200" << utc(2003, 6, 10, 2);
        QTest::newRow("negative zone, comment") << "Tue, 10 Jun 2003 04:00:00 -0700 (PDT)" << utc(2003, 6, 10, 11);
        QTest::newRow("US zone") << "Mon, 01 Jan 2024 23:00:00 EST" << utc(2024, 1, 2, 4);
        QTest::newRow("no weekday") << "07 Sep 2002 00:00:01 GMT" << utc(2002, 9, 7, 0, 0, 1);
        // Without a zone the local zone applies. 2 October 2002 falls in summer time, UTC+2, so
        // 13:00 is 11:00 UTC; 4 December is winter, UTC+1, giving 12:00.
        QTest::newRow("no seconds, no zone: local summer time")
            << "Wed, 02 Oct 2002 13:00" << utc(2002, 10, 2, 11);
        QTest::newRow("no zone: local winter time") << "Wed, 04 Dec 2002 13:00:00" << utc(2002, 12, 4, 12);
        // The two-digit 02 reads as 2002.
        QTest::newRow("two-digit year") << "Wed, 02 Oct 02 08:00:00 GMT" << utc(2002, 10, 2, 8);
        QTest::newRow("full names, lower case") << "thursday, 3 october 2002 08:00:00 gmt" << utc(2002, 10, 3, 8);
        QTest::newRow("no blank after comma") << "Thu,03 Oct 2002 08:00:00 GMT" << utc(2002, 10, 3, 8);
        // Zones with minutes are applied; a zone word we cannot read is dropped with what
        // follows it, and the date reads as one without a zone: in local time.
        QTest::newRow("+0530") << "Tue, 10 Jun 2003 04:00:00 +0530" << utc(2003, 6, 9, 22, 30);
        // 04:00 at +05:30 is 22:30 UTC on the day before; the form with a colon reads the same as
        // the one without.
        QTest::newRow("+05:30") << "Tue, 10 Jun 2003 04:00:00 +05:30" << utc(2003, 6, 9, 22, 30);
        // EDT is four hours behind UTC, so 04:00 is 08:00 UTC.
        QTest::newRow("EDT applied") << "Tue, 10 Jun 2003 04:00:00 EDT" << utc(2003, 6, 10, 8);
        QTest::newRow("GMT+0200, zone name after it")
            << "Tue Jun 10 2003 04:00:00 GMT+0200 (Central European Summer Time)" << utc(2003, 6, 10, 2);
        // CEST is not read, so the date falls back to local time, which is summer time in June:
        // 04:00 becomes 02:00 UTC, the same as with an explicit +0200.
        QTest::newRow("CEST dropped") << "Tue, 10 Jun 2003 04:00:00 CEST" << utc(2003, 6, 10, 2);
        QTest::newRow("Etc/GMT+2 dropped") << "Tue, 10 Jun 2003 04:00:00 Etc/GMT+2" << utc(2003, 6, 10, 2);
        QTest::newRow("zone's long name dropped")
            << "Tue, 10 Jun 2003 04:00:00 Central European Summer Time" << utc(2003, 6, 10, 2);
        QTest::newRow("year after the zone") << "Tue Jun 10 04:00:00 CEST 2003" << utc(2003, 6, 10, 2);
        // XYZT is dropped, and December's winter offset of one hour applies.
        QTest::newRow("unknown zone in winter") << "Wed, 04 Dec 2002 13:00:00 XYZT" << utc(2002, 12, 4, 12);
        // Here the unknown word comes before the time, so the time is dropped along with it and no
        // date remains.
        QTest::newRow("unknown word before the time") << "Tue, 10 Jun 2003 CEST 04:00:00" << QDateTime();
        QTest::newRow("empty") << "" << QDateTime();
        QTest::newRow("words") << "yesterday evening" << QDateTime();
        // 31 February, hour 25 and 13 with PM are out of range and give an invalid date, not one
        // rolled over into the next day or month.
        QTest::newRow("31 February") << "Sat, 31 Feb 2004 10:00:00 GMT" << QDateTime();
        QTest::newRow("hour 25") << "Sat, 07 Sep 2002 25:00:00 GMT" << QDateTime();
        QTest::newRow("13 PM") << "Sat, 07 Sep 2002 13:00:00 PM GMT" << QDateTime();
        QTest::newRow("no month") << "Sat, 07 2002 10:00:00 GMT" << QDateTime();
    }
    void rfc822Dates()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        const QDateTime date = RssFeed::parseRfc822Date(text);
        // Validity is compared first, so an invalid expectation never compares two dates.
        QCOMPARE(date.isValid(), expected.isValid());
        if (expected.isValid())
            QCOMPARE(date, expected);
    }

    void iso8601Dates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        // Every form of the W3C date-time profile.
        QTest::newRow("year") << "2003" << utc(2003, 1, 1);
        QTest::newRow("year and month") << "2003-06" << utc(2003, 6, 1);
        QTest::newRow("minutes, Z") << "2003-06-10T04:05Z" << utc(2003, 6, 10, 4, 5);
        // The offset is subtracted: 04:05 at +05:30 is 22:35 on the day before, and 04:05 at
        // -05:00 is 09:05.
        QTest::newRow("minutes, offset") << "2003-06-10T04:05+05:30" << utc(2003, 6, 9, 22, 35);
        QTest::newRow("seconds, negative offset") << "2003-06-10T04:05:06-05:00" << utc(2003, 6, 10, 9, 5, 6);
        QTest::newRow("tenths") << "2003-06-10T04:05:06.5Z" << utc(2003, 6, 10, 4, 5, 6).addMSecs(500);
        // Only milliseconds are kept, so .123456 becomes 123 ms; +01:00 turns 04:05:06 into
        // 03:05:06 UTC.
        QTest::newRow("microseconds") << "2003-06-10T04:05:06.123456+01:00"
                                      << utc(2003, 6, 10, 3, 5, 6).addMSecs(123);
        QTest::newRow("Z") << "2003-06-10T04:00:00Z" << utc(2003, 6, 10, 4);
        QTest::newRow("offset, no seconds") << "2003-06-10T04:00+02:00" << utc(2003, 6, 10, 2);
        // .25 is 250 ms, and the offset may lack its colon.
        QTest::newRow("fraction, compact offset") << "2003-06-10T04:00:00.25-0500" << utc(2003, 6, 10, 9).addMSecs(250);
        QTest::newRow("date only") << "2003-06-10" << utc(2003, 6, 10);
        // Unlike an RFC 822 date, an ISO time without a zone is UTC, not local time.
        QTest::newRow("no zone is UTC") << "2003-06-10T04:05:06" << utc(2003, 6, 10, 4, 5, 6);
        QTest::newRow("blanks around") << "  2003-06-10T04:00:00Z\n" << utc(2003, 6, 10, 4);
        QTest::newRow("month 13") << "2003-13-10T04:00:00Z" << QDateTime();
        // An offset hour of 24 is out of range.
        QTest::newRow("offset hour 24") << "2003-06-10T04:00+24:00" << QDateTime();
        QTest::newRow("garbage zone") << "2003-06-10T04:00:00Q1" << QDateTime();
        // The RFC 822 form is refused by this parser.
        QTest::newRow("RFC 822 is not ISO") << "Tue, 10 Jun 2003 04:00:00 GMT" << QDateTime();
    }
    void iso8601Dates()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        const QDateTime date = RssFeed::parseIso8601Date(text);
        QCOMPARE(date.isValid(), expected.isValid());
        if (expected.isValid())
            QCOMPARE(date, expected);
    }

    void readsDocuments_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QStringList>("channel"); // title, description, image
        QTest::addColumn<Items>("items");
        QTest::addColumn<bool>("error");

        // In these rows descriptions survive only when a second item exists and has one of its
        // own. Two described items keep both; a single item, or a second item without a
        // description, leaves every description empty.
        QTest::newRow("rss, second item has a description")
            << rss("<item><title>A</title><link>http://a/</link><description>da</description>"
                   "<pubDate>Tue, 10 Jun 2003 04:00:00 GMT</pubDate></item>"
                   "<item><title>B</title><link>http://b/</link><description>db</description></item>",
                   "<image><url>http://img/</url></image>")
            << QStringList{"Chan", "Desc", "http://img/"}
            << Items{{"A", "da", "http://a/", "2003-06-10T04:00:00Z"}, {"B", "db", "http://b/", ""}} << false;
        QTest::newRow("rss, one item: no description kept")
            << rss("<item><title>A</title><link>http://a/</link><description>da</description></item>")
            << QStringList{"Chan", "Desc", ""} << Items{{"A", "", "http://a/", ""}} << false;
        QTest::newRow("rss, second item without description")
            << rss("<item><title>A</title><link>l1</link><description>da</description></item>"
                   "<item><title>B</title><link>l2</link></item>")
            << QStringList{"Chan", "Desc", ""} << Items{{"A", "", "l1", ""}, {"B", "", "l2", ""}} << false;
        // CDATA text is kept as written, tags included, while &amp; in the link is decoded. An RSS
        // pubDate that cannot be read leaves the date empty without an error.
        QTest::newRow("rss, CDATA and entities")
            << rss("<item><title><![CDATA[Tom & <b>Jerry</b>]]></title><link>http://a/?x=1&amp;y=2</link>"
                   "<pubDate>bogus date</pubDate></item>")
            << QStringList{"Chan", "Desc", ""} << Items{{"Tom & <b>Jerry</b>", "", "http://a/?x=1&y=2", ""}}
            << false;
        // An item with neither title nor link is skipped, and a prefixed media:title does not
        // count as the title.
        QTest::newRow("rss, empty items skipped, prefixed title ignored")
            << rss("<item><guid>g</guid></item><item><media:title xmlns:media=\"m\">M</media:title>"
                   "<title>T</title><link>L</link></item>")
            << QStringList{"Chan", "Desc", ""} << Items{{"T", "", "L", ""}} << false;
        // The second item has no link, so reading stops there with an error: A is kept and C,
        // after it, is dropped.
        QTest::newRow("rss, item without link stops the reading")
            << rss("<item><title>A</title><link>l1</link></item><item><title>B</title></item>"
                   "<item><title>C</title><link>l3</link></item>")
            << QStringList{"Chan", "Desc", ""} << Items{{"A", "", "l1", ""}} << true;
        // A root with no channel yields no channel data and an error.
        QTest::newRow("rss without channel")
            << QByteArray("<rss><title>x</title></rss>") << QStringList{"", "", ""} << Items{} << true;
        // RDF places image and items beside the channel, not inside it, and both are read. dc:date
        // is an ISO date stored in UTC: 04:00 at +02:00 becomes 02:00Z.
        QTest::newRow("rdf with prefixes")
            << QByteArray("<?xml version=\"1.0\"?><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
                          "xmlns=\"http://purl.org/rss/1.0/\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
                          "<channel><title>RDF chan</title><description>R desc</description>"
                          "<items><rdf:Seq><rdf:li rdf:resource=\"http://a/\"/></rdf:Seq></items></channel>"
                          "<image><title>logo</title><url>http://img/r.png</url></image>"
                          "<item><title>A</title><link>http://a/</link><description>d</description>"
                          "<dc:date>2003-06-10T04:00:00+02:00</dc:date></item>"
                          "<item><title>B</title><link>http://b/</link></item></rdf:RDF>")
            << QStringList{"RDF chan", "R desc", "http://img/r.png"}
            << Items{{"A", "d", "http://a/", "2003-06-10T02:00:00Z"}, {"B", "", "http://b/", ""}} << false;
        // In RDF an unreadable date is an error that stops the reading, unlike the bogus RSS
        // pubDate above. Names without namespaces are read as well.
        QTest::newRow("rdf, unreadable date stops the reading")
            << QByteArray("<RDF><channel><title>C</title></channel><item><title>A</title><link>a</link></item>"
                          "<item><title>B</title><link>b</link><date>never</date></item></RDF>")
            << QStringList{"C", "", ""} << Items{{"A", "", "a", ""}} << true;
        QTest::newRow("non-Latin text")
            << QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss><channel><title>Новости</title>"
                              "<item><title>日本語</title><link>http://a/ü</link></item></channel></rss>").toUtf8()
            << QStringList{"Новости", "", ""} << Items{{"日本語", "", "http://a/ü", ""}} << false;
    }
    void readsDocuments()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QStringList, channel);
        QFETCH(Items, items);
        QFETCH(bool, error);
        // Every row parses as XML; the error column covers feed-level errors reported by readFeed.
        const std::optional<XmlElement> root = RssFeed::loadXml(xml);
        QVERIFY(root);
        RssChannelInfo info;
        const RssFeed::Document document = RssFeed::readFeed(*root, true, info);
        QCOMPARE((QStringList{info.channelTitle, info.channelDescription, info.imageUrl}), channel);
        QCOMPARE(flatten(document.items), items);
        QCOMPARE(!document.error.isEmpty(), error);
    }

    void decodesTheDeclaredEncoding_data()
    {
        QTest::addColumn<QByteArray>("encoding"); // empty: no declaration
        QTest::addColumn<QString>("title");
        QTest::newRow("windows-1251") << QByteArray("windows-1251") << QStringLiteral("Привет");
        QTest::newRow("ISO-8859-7") << QByteArray("ISO-8859-7") << QStringLiteral("Καλημέρα");
        QTest::newRow("ISO-8859-1") << QByteArray("ISO-8859-1") << QStringLiteral("Café crème");
        QTest::newRow("Shift_JIS") << QByteArray("Shift_JIS") << QStringLiteral("日本");
        QTest::newRow("UTF-16") << QByteArray("UTF-16") << QStringLiteral("Grüße 🙂");
        QTest::newRow("no declaration: UTF-8") << QByteArray() << QStringLiteral("Grüße");
    }
    void decodesTheDeclaredEncoding()
    {
        QFETCH(QByteArray, encoding);
        QFETCH(QString, title);
        const QString xml = QStringLiteral("<?xml version=\"1.0\"%1?><rss><channel><title>%2</title></channel></rss>")
                                .arg(encoding.isEmpty() ? QString() : QStringLiteral(" encoding=\"%1\"").arg(QLatin1String(encoding)),
                                     title);
        // With WriteBom the Unicode rows, UTF-8 included, start with a byte order mark. The other
        // rows rely on the declaration, so loadXml has to honor it.
        QStringEncoder encoder(encoding.isEmpty() ? "UTF-8" : encoding.constData(),
                               QStringConverter::Flag::WriteBom);
        QVERIFY(encoder.isValid());
        const QByteArray bytes = encoder.encode(xml);
        QString text;
        // text receives the decoded document, which must hold the title as well as the parsed
        // tree.
        const auto root = RssFeed::loadXml(bytes, &text);
        QVERIFY(root);
        RssChannelInfo info;
        RssFeed::readFeed(*root, false, info);
        QCOMPARE(info.channelTitle, title);
        QVERIFY(text.contains(title));
    }

    // Which encoding a body is read in: byte order mark, Content-Type charset, a two- or
    // four-byte layout of the first characters, the XML declaration, UTF-8.
    void detectsTheEncoding_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("expected");
        // The title bytes are not ASCII, so the chosen encoding changes what they mean.
        const QByteArray rss = "<rss><channel><title>\xcf\xf0\xe8</title></channel></rss>";
        // Builds a declaration with blanks around = and a chosen quote character, so the
        // declaration reader must accept that spacing and both quote kinds.
        auto declared = [&rss](const char *encoding, const char *quote = "\"") {
            return QByteArray("<?xml version=") + quote + "1.0" + quote + " encoding = " + quote + encoding + quote +
                   " ?>" + rss;
        };
        QTest::newRow("header charset, no declaration") << rss << QByteArray("text/xml; charset=windows-1251")
                                                         << QByteArray("windows-1251");
        // The parameter name matches regardless of case and the quotes are removed. The encoding
        // comes back in its canonical spelling: Windows-1252 as windows-1252, and koi8-r below as
        // KOI8-R.
        QTest::newRow("quoted, parameter in capitals")
            << rss << QByteArray("application/rss+xml;CHARSET=\"Windows-1252\"") << QByteArray("windows-1252");
        QTest::newRow("header beats the declaration")
            << declared("UTF-8") << QByteArray("text/xml; charset=koi8-r") << QByteArray("KOI8-R");
        // ISO-8859-1 is mapped to windows-1252.
        QTest::newRow("ISO-8859-1 reads as windows-1252")
            << rss << QByteArray("text/xml; charset=ISO-8859-1") << QByteArray("windows-1252");
        // An unknown charset is ignored and the next source, the declaration, decides; here the
        // declaration uses single quotes.
        QTest::newRow("unknown charset: the declaration")
            << declared("windows-1251", "'") << QByteArray("text/xml; charset=x-no-such") << QByteArray("windows-1251");
        QTest::newRow("unknown charset, no declaration: UTF-8")
            << rss << QByteArray("text/xml; charset=x-no-such") << QByteArray("UTF-8");
        QTest::newRow("unknown declaration: UTF-8") << declared("x-no-such") << QByteArray() << QByteArray("UTF-8");
        // A declared UTF-16 is not followed when the bytes themselves are laid out one byte a
        // character; UTF-8 is used instead.
        QTest::newRow("declared UTF-16 in one-byte text: UTF-8") << declared("UTF-16") << QByteArray() << QByteArray("UTF-8");
        QTest::newRow("nothing: UTF-8") << rss << QByteArray("text/xml") << QByteArray("UTF-8");
        // A byte order mark outranks every other source, the header included.
        QTest::newRow("UTF-8 mark beats the header")
            << "\xef\xbb\xbf" + rss << QByteArray("text/xml; charset=windows-1251") << QByteArray("UTF-8");
        // These rows give only a mark, or the first characters in a wider layout, with no header
        // or declaration, so the bytes alone decide the width and byte order.
        QTest::newRow("UTF-32LE mark") << QByteArray::fromHex("fffe00003c000000") << QByteArray() << QByteArray("UTF-32LE");
        QTest::newRow("UTF-32BE by layout") << QByteArray::fromHex("0000003c0000003f") << QByteArray() << QByteArray("UTF-32BE");
        QTest::newRow("UTF-32LE by layout") << QByteArray::fromHex("3c0000003f000000") << QByteArray() << QByteArray("UTF-32LE");
        QTest::newRow("UTF-16BE by layout") << QByteArray::fromHex("003c003f0078") << QByteArray() << QByteArray("UTF-16BE");
        QTest::newRow("UTF-16LE by layout") << QByteArray::fromHex("3c003f007800") << QByteArray() << QByteArray("UTF-16LE");
        // A charset of UTF-16 names no byte order, so the body's layout supplies it. With no
        // layout to go by, as in plain <rss/>, little-endian is chosen; UTF16 without the hyphen
        // is accepted too.
        QTest::newRow("charset UTF-16 takes the order shown")
            << QByteArray::fromHex("003c00720073") << QByteArray("text/xml; charset=utf-16") << QByteArray("UTF-16BE");
        QTest::newRow("charset UTF16, no order shown: little-endian")
            << QByteArray("<rss/>") << QByteArray("text/xml; charset=UTF16") << QByteArray("UTF-16LE");
    }
    void detectsTheEncoding()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, expected);
        QCOMPARE(RssFeedEncoding::detect(body, contentType), expected);
    }

    // Feeds in other encodings read whole, whatever the declaration says or leaves out.
    void readsEveryEncoding_data()
    {
        QTest::addColumn<QByteArray>("encoding");    // what the bytes are written in
        QTest::addColumn<QByteArray>("declaration"); // the encoding the document declares, if any
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("title");
        QTest::newRow("windows-1251 by header") << QByteArray("windows-1251") << QByteArray()
                                                << QByteArray("application/rss+xml; charset=windows-1251")
                                                << QStringLiteral("Привет, мир");
        QTest::newRow("windows-1252 by header") << QByteArray("windows-1252") << QByteArray()
                                                << QByteArray("text/xml; charset=windows-1252")
                                                << QStringLiteral("Café – “quoted”");
        // The body is windows-1251 but declares ISO-8859-1; the header wins, otherwise the title
        // would decode wrongly.
        QTest::newRow("header beats a wrong declaration")
            << QByteArray("windows-1251") << QByteArray("ISO-8859-1") << QByteArray("text/xml; charset=windows-1251")
            << QStringLiteral("Привет");
        // With an unknown charset, the correct declaration is used instead.
        QTest::newRow("unknown charset, declaration") << QByteArray("KOI8-R") << QByteArray("KOI8-R")
                                                      << QByteArray("text/xml; charset=bogus") << QStringLiteral("Привет");
        // No encoder flag is set, so no mark is written; the declaration says only UTF-16, and the
        // layout has to give the byte order.
        QTest::newRow("UTF-16BE without mark") << QByteArray("UTF-16BE") << QByteArray("UTF-16") << QByteArray()
                                               << QStringLiteral("Grüße 🙂");
        // Nothing declares UTF-32BE, so the layout alone has to find it.
        QTest::newRow("UTF-32BE without mark") << QByteArray("UTF-32BE") << QByteArray() << QByteArray()
                                               << QStringLiteral("Grüße 🙂");
    }
    void readsEveryEncoding()
    {
        QFETCH(QByteArray, encoding);
        QFETCH(QByteArray, declaration);
        QFETCH(QByteArray, contentType);
        QFETCH(QString, title);
        QString xml = QStringLiteral("<rss><channel><title>%1</title></channel></rss>").arg(title);
        if (!declaration.isEmpty())
            xml.prepend(QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>").arg(QLatin1String(declaration)));
        // No WriteBom here, unlike decodesTheDeclaredEncoding, so the paths that detect encodings
        // without a mark are the ones tested.
        QStringEncoder encoder(encoding.constData());
        QVERIFY(encoder.isValid());
        const QByteArray bytes = encoder.encode(xml);
        const RssFeed::ParsedDocument document = RssFeed::readDocument(bytes, contentType);
        QVERIFY2(document.root, qPrintable(document.error));
        RssChannelInfo info;
        RssFeed::readFeed(*document.root, false, info);
        QCOMPARE(info.channelTitle, title);
        // The decoded text must equal the source string exactly, declaration included and no mark
        // added. This holds both for readDocument and for RssFeedEncoding::decode on its own.
        QCOMPARE(document.text(), xml);
        QCOMPARE(RssFeedEncoding::decode(bytes, contentType), xml);
    }

    void resolvesItemLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("feed");
        QTest::addColumn<QString>("expected");
        const QString feed = QStringLiteral("http://news.example:8080/feeds/rss.xml");
        // Links resolve against the feed's address. A path starting with / replaces the feed's
        // path and keeps its host and port; a relative path replaces only rss.xml; %20 stays
        // escaped rather than being decoded.
        QTest::newRow("absolute path") << "/news/1.html" << feed << "http://news.example:8080/news/1.html";
        QTest::newRow("relative path") << "item?id=3" << feed << "http://news.example:8080/feeds/item?id=3";
        QTest::newRow("relative path stays encoded") << "a%20b" << feed << "http://news.example:8080/feeds/a%20b";
        // A link starting with // takes the feed's scheme, https here.
        QTest::newRow("host, scheme of the feed") << "//cdn.example/x" << "https://f.example/rss"
                                                  << "https://cdn.example/x";
        // These links have a scheme and come back exactly as written, capitals and escapes
        // included.
        QTest::newRow("absolute unchanged") << "HTTP://Other.example/A?b=%41" << feed << "HTTP://Other.example/A?b=%41";
        QTest::newRow("javascript unchanged") << "javascript:alert(1)" << feed << "javascript:alert(1)";
        QTest::newRow("empty stays empty") << "" << feed << "";
        // With no feed address, or with a feed that is a local file, the link is left as it is.
        QTest::newRow("no feed address") << "/news/1.html" << "" << "/news/1.html";
        QTest::newRow("feed from a file") << "/news/1.html" << "file:///tmp/rss.xml" << "/news/1.html";
    }
    void resolvesItemLinks()
    {
        QFETCH(QString, link);
        QFETCH(QString, feed);
        QFETCH(QString, expected);
        QCOMPARE(RssFeed::resolveLink(link, QUrl(feed)), expected);
    }

    // Entities that point outside the document are never fetched.
    void externalEntitiesAreNotFetched()
    {
        const QString secretFile = m_dir.filePath(QStringLiteral("secret.txt"));
        QFile secret(secretFile);
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.write("TOP-SECRET");
        secret.close();
        // TestServer counts connections, so any attempt to fetch the DTD or the web entity would
        // show up as one.
        TestServer listener;
        // The document names an external DTD, a file entity pointing at the file just written, a
        // web entity on the listener, and an internal entity.
        const QByteArray xml =
            "<?xml version=\"1.0\"?><!DOCTYPE rss SYSTEM \"http://127.0.0.1:" + QByteArray::number(listener.serverPort()) +
            "/rss.dtd\" [<!ENTITY file SYSTEM \"" + QUrl::fromLocalFile(secretFile).toEncoded() +
            "\"><!ENTITY web SYSTEM \"http://127.0.0.1:" + QByteArray::number(listener.serverPort()) +
            "/e\"><!ENTITY own \"inner\">]><rss><channel><title>a&file;b&web;c&own;</title></channel></rss>";
        const auto root = RssFeed::loadXml(xml);
        QVERIFY(root);
        RssChannelInfo info;
        RssFeed::readFeed(*root, false, info);
        // abcinner: each external reference expands to nothing, so the file's text never appears,
        // while the internal entity expands to inner.
        QCOMPARE(info.channelTitle, QStringLiteral("abcinner"));
        // Processing events lets the listener accept any connection already attempted before the
        // count is read.
        QCoreApplication::processEvents();
        QCOMPARE(listener.connectionCount(), 0);
    }

    void malformedDocuments_data()
    {
        QTest::addColumn<QByteArray>("xml");
        // &nbsp; is not one of XML's predefined entities and nothing declares it, so the document
        // is malformed.
        QTest::newRow("unclosed") << QByteArray("<rss><channel><title>x</title></rss>");
        QTest::newRow("html entity") << QByteArray("<rss><channel><title>a&nbsp;b</title></channel></rss>");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("html page") << QByteArray("<!DOCTYPE html><html><body><p>x</body></html>");
        // Two root elements.
        QTest::newRow("text after the root") << QByteArray("<rss/><rss/>");
    }
    void malformedDocuments()
    {
        QFETCH(QByteArray, xml);
        // Both entry points refuse each of these documents, so no channel info comes from a
        // malformed body.
        QVERIFY(!RssFeed::loadXml(xml));
        RssChannelInfo info;
        QVERIFY(!RssFeed::retrieveChannelInfo(xml, info, nullptr));
    }

    // Hostile documents: nesting beyond any feed's needs is refused (a deep tree once overflowed
    // the stack when torn down), and text inside deep nesting is kept once, not per level.
    void hostileDocumentsStayCheap()
    {
        // Far deeper than kMaxDepth: loadXml must refuse it with a message, and
        // retrieveChannelInfo must fail too.
        const int deep = 200000;
        QByteArray nested = "<rss>" + QByteArray("<a>").repeated(deep) + QByteArray("</a>").repeated(deep) + "</rss>";
        QString error;
        QVERIFY(!RssFeed::loadXml(nested, nullptr, &error));
        QVERIFY(!error.isEmpty());
        RssChannelInfo info;
        QVERIFY(!RssFeed::retrieveChannelInfo(nested, info, nullptr));

        // Stays four levels below kMaxDepth, so this nesting is accepted.
        const int levels = RssFeed::kMaxDepth - 4;
        // Two MiB of text inside the innermost b; the checks below show it is held once.
        const QByteArray text(2 * 1024 * 1024, 'x');
        const QByteArray wide = "<rss><channel><title>" + QByteArray("<b>").repeated(levels) + text +
                                QByteArray("</b>").repeated(levels) + "</title></channel></rss>";
        const auto root = RssFeed::loadXml(wide);
        QVERIFY(root);
        const XmlElement *title = root->selectSingleNode(u"channel")->selectSingleNode(u"title");
        // The title has no text of its own, since all of it sits in the innermost b, yet text()
        // returns that text once at full size rather than once per level.
        QCOMPARE(title->ownText.size(), 0);
        QCOMPARE(title->text().size(), text.size());
        // Interleaved text keeps the document order.
        const auto mixed = RssFeed::loadXml("<t> a<b>b<i>c</i>d</b>e </t>");
        QVERIFY(mixed);
        // Text is gathered in document order across nested elements, and the blanks at either end
        // are dropped.
        QCOMPARE(mixed->text(), QStringLiteral("abcde"));
    }

    // Elements no reader looks at cost only their text; a document of more elements than any
    // feed keeps is refused.
    void manyElements()
    {
        // One more than kMaxElements.
        const int count = int(RssFeed::kMaxElements) + 1;
        // The item holds that many empty a elements, which no reader looks at, and the document
        // still loads. The a elements inside title add their text, giving Txxx.
        const QByteArray ignored = "<rss><channel><item><title>T" + QByteArray("<a>x</a>").repeated(3) + "</title>" +
                                   QByteArray("<a/>").repeated(count) + "<link>L</link></item></channel></rss>";
        const auto root = RssFeed::loadXml(ignored);
        QVERIFY(root);
        RssChannelInfo info;
        const RssFeed::Document document = RssFeed::readFeed(*root, true, info);
        QCOMPARE(document.items.size(), 1);
        QCOMPARE(document.items[0].title, QStringLiteral("Txxx"));
        QCOMPARE(document.items[0].link, QStringLiteral("L"));

        // That many item elements exceed the limit, and the load fails with a message naming it.
        const QByteArray items = "<rss><channel>" + QByteArray("<item/>").repeated(count) + "</channel></rss>";
        QString error;
        QVERIFY(!RssFeed::loadXml(items, nullptr, &error));
        QVERIFY(error.contains(QStringLiteral("too many elements")));
    }

    // An item dated in the future counts as dated at the check, but the channel has not reached
    // its date: later items still arrive, and so does one dated before a check that the feed
    // shows only after it (a cache, a publication's lag).
    void futureDatesDoNotSilenceTheChannel()
    {
        auto db = freshDb();
        QVERIFY(db);
        QDateTime now = utc(2024, 1, 1, 8);
        // The database asks this clock for the time. The lambda reads now by reference, so
        // assigning to now moves the check time.
        db->setClock([&now] { return now; });
        const qint32 id = db->insertChannel(QStringLiteral("F"), QString(), QString(), QString(), QString());
        auto item = [](const char *title, const char *date) {
            return QByteArray("<item><title>") + title + "</title><link>http://l/" + title +
                   "</link><pubDate>" + date + "</pubDate></item>";
        };
        const QByteArray future = item("future", "Fri, 01 Jan 2100 00:00:00 GMT");
        // The item dated 2100 is stored, but last-fetched stays at its first value,
        // firstLastFetched(), rather than jumping to 2100.
        QVERIFY(pass(*db, id, rss(future)));
        QCOMPARE(db->lastFetched(id).value(), RssDatabase::firstLastFetched());
        now = utc(2024, 1, 2, 8);
        const QByteArray nextDay = item("next day", "Tue, 02 Jan 2024 06:00:00 GMT");
        // At the next day's check the 06:00 item is newer than last-fetched and is stored. The
        // future item is not stored again, and last-fetched becomes 06:00, not 2100.
        QVERIFY(pass(*db, id, rss(nextDay + future)));
        QCOMPARE(db->headlines(id)->size(), 2);
        QCOMPARE(db->lastFetched(id).value(), utc(2024, 1, 2, 6));
        // Dated before the last check, in the feed only at this one.
        now = utc(2024, 1, 2, 9);
        // late, dated 07:00, is earlier than the previous 08:00 check but later than last-fetched
        // at 06:00, so it is new. It is stored last, and last-fetched becomes 07:00.
        QVERIFY(pass(*db, id, rss(item("late", "Tue, 02 Jan 2024 07:00:00 GMT") + nextDay + future)));
        QCOMPARE(db->headlines(id)->size(), 3);
        QCOMPARE(db->headlines(id)->constLast().headlineTitle, QStringLiteral("late"));
        QCOMPARE(db->lastFetched(id).value(), utc(2024, 1, 2, 7));
    }

    // A feed whose clock runs ahead (a zone written wrong): its item is stored once, at the
    // checks while its date is ahead and after that date has come; later items still arrive,
    // and a dated item that repeats another one's texts under a new date is still new.
    void itemDatedAheadIsStoredOnce()
    {
        auto db = freshDb();
        QVERIFY(db);
        QDateTime now = utc(2024, 1, 1, 8);
        db->setClock([&now] { return now; });
        auto item = [](const char *title, const char *date) {
            return QByteArray("<item><title>") + title + "</title><link>http://l/" + title +
                   "</link><pubDate>" + date + "</pubDate></item>";
        };
        // Dated 10:00 while the clock says 08:00: two hours ahead.
        const QByteArray ahead = item("ahead", "Mon, 01 Jan 2024 10:00:00 GMT");
        QString insertError, parseError;
        // addChannel stores the document's items along with the new channel, so ahead is stored at
        // once.
        const qint32 id = RssFeed::addChannel(*db, rss(ahead), QStringLiteral("http://f/"), QStringLiteral("A"),
                                              QString(), &insertError, &parseError);
        QVERIFY(id > 0);
        auto titles = [&db, id] {
            QStringList out;
            const QList<RssDatabase::Headline> headlines = db->headlines(id).value();
            for (const RssDatabase::Headline &h : headlines)
                out << h.headlineTitle;
            return out;
        };
        QCOMPARE(titles(), QStringList{"ahead"});
        // Its stored date is the check time, 08:00, not its own 10:00.
        QCOMPARE(db->headlines(id)->constFirst().headlineDate, now);
        // Three checks, at 08:10, 08:20 and 08:30, each with the item still ahead of the clock,
        // store nothing.
        for (int check = 0; check < 3; ++check) {
            now = now.addSecs(10 * 60);
            QVERIFY(!pass(*db, id, rss(ahead)));
        }
        QCOMPARE(titles(), QStringList{"ahead"});

        now = utc(2024, 1, 1, 9);
        // later, dated 08:45, is newer and is stored even though ahead's 10:00 has not yet come.
        QVERIFY(pass(*db, id, rss(item("later", "Mon, 01 Jan 2024 08:45:00 GMT") + ahead)));
        QCOMPARE(titles(), (QStringList{"ahead", "later"}));
        // The item's date has come: it is the item stored before, not a new one.
        for (const QDateTime &checkTime : {utc(2024, 1, 1, 10, 30), utc(2024, 1, 2, 8)}) {
            now = checkTime;
            // The items now come in the opposite order, and the order makes no difference: nothing
            // is new.
            QVERIFY(!pass(*db, id, rss(ahead + item("later", "Mon, 01 Jan 2024 08:45:00 GMT"))));
        }
        QCOMPARE(titles(), (QStringList{"ahead", "later"}));
        // The same title and link under the new date 20:00 count as new, giving a second later.
        // last-fetched becomes 20:00 on 1 January, although the clock reads 2 January.
        QVERIFY(pass(*db, id, rss(item("later", "Mon, 01 Jan 2024 20:00:00 GMT") + ahead)));
        QCOMPARE(titles(), (QStringList{"ahead", "later", "later"}));
        QCOMPARE(db->lastFetched(id).value(), utc(2024, 1, 1, 20));
    }

    // Which items a pass stores, given what the channel has seen before.
    void storesNewItemsOnly()
    {
        auto db = freshDb();
        QVERIFY(db);
        // The clock stays at 08:00 on 1 January 2024, after every item date, so none of these
        // dates lies in the future.
        db->setClock([] { return UtcTime::at(QDate(2024, 1, 1), QTime(8, 0)); });
        const qint32 id = db->insertChannel(QStringLiteral("C"), QString(), QString(), QString(), QString());
        auto item = [](const char *title, const char *date) {
            QByteArray x = QByteArray("<item><title>") + title + "</title><link>http://l/" + title + "</link>";
            // An empty date string leaves pubDate out, so the item is undated.
            if (*date)
                x += QByteArray("<pubDate>") + date + "</pubDate>";
            return x + "</item>";
        };
        const QByteArray a = item("a", "Tue, 10 Jun 2003 04:00:00 GMT");
        const QByteArray u = item("u", "");

        QVERIFY(pass(*db, id, rss(a + u)));
        QCOMPARE(db->headlines(id)->size(), 2);
        // last-fetched takes a's date, the only dated item.
        QCOMPARE(db->lastFetched(id).value(), utc(2003, 6, 10, 4));
        // The same document again: the dated item is not newer, the undated one is known.
        QVERIFY(!pass(*db, id, rss(a + u)));
        QCOMPARE(db->headlines(id)->size(), 2);
        // Equal to last-fetched is not new; a second later is.
        QVERIFY(!pass(*db, id, rss(item("same", "Tue, 10 Jun 2003 04:00:00 GMT"))));
        // 04:00:01 is new and moves last-fetched on by one second.
        QVERIFY(pass(*db, id, rss(item("later", "Tue, 10 Jun 2003 04:00:01 GMT"))));
        QCOMPARE(db->lastFetched(id).value(), utc(2003, 6, 10, 4, 0, 1));
        // A pass that stores only undated items leaves last-fetched where it was.
        QVERIFY(pass(*db, id, rss(item("u2", "") + item("old", "Sat, 07 Sep 2002 00:00:01 GMT"))));
        QCOMPARE(db->lastFetched(id).value(), utc(2003, 6, 10, 4, 0, 1));
        // Four headlines are a, u, later and u2: old, dated 2002, is earlier than last-fetched and
        // was not stored.
        QCOMPARE(db->headlines(id)->size(), 4);
        // An error keeps what was stored before it and does not move last-fetched.
        QString error;
        // new1 is stored before the link-less item stops the reading, and its later date does not
        // reach last-fetched.
        pass(*db, id, rss(item("new1", "Wed, 11 Jun 2003 00:00:00 GMT") + "<item><title>broken</title></item>"), &error);
        QVERIFY(!error.isEmpty());
        QCOMPARE(db->headlines(id)->size(), 5);
        QCOMPARE(db->lastFetched(id).value(), utc(2003, 6, 10, 4, 0, 1));
        // A channel removed meanwhile stores nothing.
        QVERIFY(db->removeChannel(id));
        QVERIFY(!pass(*db, id, rss(item("gone", "Thu, 12 Jun 2003 00:00:00 GMT")), &error));
        // error still held the previous pass's message, so an empty error shows that
        // refreshChannel ran, reported no parse error, and stored nothing.
        QVERIFY(error.isEmpty());
        QVERIFY(db->headlines(id)->isEmpty());
    }

    void retrieveAndAdd()
    {
        auto db = freshDb();
        QVERIFY(db);
        const QByteArray xml = rss("<item><title>A</title><link>l1</link><pubDate>Tue, 10 Jun 2003 04:00:00 GMT</pubDate></item>",
                                   "<image><url>http://img/</url></image>");
        RssChannelInfo info;
        QString error;
        // Fills the channel fields and feedXML, the document's text, which still holds the item.
        QVERIFY(RssFeed::retrieveChannelInfo(xml, info, &error));
        QCOMPARE(info.channelTitle, QStringLiteral("Chan"));
        QCOMPARE(info.imageUrl, QStringLiteral("http://img/"));
        QVERIFY(info.feedXML.contains(QStringLiteral("<pubDate>")));
        QVERIFY(error.isEmpty());
        // A retrieve of an "rss" root without channel still succeeds, and says what failed.
        QVERIFY(RssFeed::retrieveChannelInfo("<rss/>", info, &error));
        QVERIFY(!error.isEmpty());

        QString insertError;
        // The given title and description replace the feed's Chan and Desc, while the image
        // address comes from the feed and its item is stored.
        const qint32 id = RssFeed::addChannel(*db, xml, QStringLiteral("http://f/"), QStringLiteral("Mine's"),
                                              QStringLiteral("My own"), &insertError, &error);
        QVERIFY(id > 0);
        const auto channel = db->channels()->constFirst();
        QCOMPARE(channel.channelId, id);
        QCOMPARE(channel.channelTitle, QStringLiteral("Mine's"));
        QCOMPARE(channel.channelDescription, QStringLiteral("My own"));
        QCOMPARE(channel.feedUrl, QStringLiteral("http://f/"));
        QCOMPARE(channel.imageUrl, QStringLiteral("http://img/"));
        QCOMPARE(db->headlines(id)->size(), 1);
        // Text that is not XML yields kNoChannel and adds no channel.
        QCOMPARE(RssFeed::addChannel(*db, "not xml", QString(), QString(), QString(), &insertError, &error),
                 RssFeed::kNoChannel);
        QCOMPARE(db->channels()->size(), 1);
    }
};

// QTEST_GUILESS_MAIN runs without a widget application, and no slot here creates a widget.
QTEST_GUILESS_MAIN(TestRssFeed)
#include "tst_rssfeed.moc"
