#include "platform/browserpage.h"
#include "platform/engineswitches.h"
#include "platform/webbrowser.h"
#include "testserver.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Set in the environment of a run of this program that only loads a page with the engine
// switches it was given and reports what the pages' processes hold.
constexpr char kProbeVariable[] = "QUARVEL_ENGINE_SWITCHES_PROBE";
constexpr char kEngineVariable[] = "QTWEBENGINE_CHROMIUM_FLAGS";

// The largest mapping of the process that is executable and of no file, in KiB; -1 when its
// mappings cannot be read.
qint64 largestAnonymousCode(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly))
        return -1;
    qint64 largest = 0;
    // start-end perms offset device inode [path]; the file has no size to read up to.
    const QList<QByteArray> lines = maps.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() != 5 || fields[1] != "r-xp" || fields[4] != "0")
            continue;
        const QList<QByteArray> range = fields[0].split('-');
        largest = qMax(largest, (range[1].toLongLong(nullptr, 16) - range[0].toLongLong(nullptr, 16)) / 1024);
    }
    return largest;
}

// The probe: starts the engine with our switches joined to the ones of the environment, loads
// a page and writes "<largest anonymous code of the pages' processes in KiB> <typeof gc>".
int probe(int argc, char **argv)
{
    prepareEngineSwitches();
    QApplication app(argc, argv);
    TestServer server;
    WebBrowser browser;
    browser.resize(400, 300);
    browser.show();
    QSignalSpy loaded(&server, &TestServer::pageLoaded);
    browser.navigate(QUrl(server.numberedPage(1)));
    if (!loaded.wait(60000))
        return 2;
    QString gc;
    browser.page()->runJavaScript(QStringLiteral("typeof gc"), [&gc](const QVariant &value) { gc = value.toString(); });
    if (!QTest::qWaitFor([&gc] { return !gc.isEmpty(); }, 30000))
        return 3;
    // The page's own process: not always a child of this one (the engine's zygote may hand it
    // over to the system as it forks it).
    const qint64 pageProcess = browser.page()->renderProcessPid();
    const qint64 largest = pageProcess > 0 ? largestAnonymousCode(pageProcess) : -1;
    if (largest < 0)
        return 4;
    printf("%lld %s\n", static_cast<long long>(largest), qPrintable(gc));
    return 0;
}

} // namespace

// The switches the engine is started with, joined to the user's own, reach the pages' processes.
class TestEngineSwitches : public QObject
{
    Q_OBJECT

    // The engine's switches this program was run with, before any test joined ours to them.
    const QByteArray m_runWith = qgetenv(kEngineVariable);

private slots:
    // The user's script engine flags and ours go into the one --js-flags the engine keeps (its
    // last); the user's other switches stay as they were, read the way the engine reads them.
    void oursJoinTheUsersScriptFlags_data()
    {
        QTest::addColumn<QByteArray>("given");
        QTest::addColumn<QByteArrayList>("read");
        const QByteArray ours = "--js-flags=--no-short-builtin-calls";
        QTest::newRow("none") << QByteArray() << QByteArrayList{ours};
        QTest::newRow("blanks only") << QByteArray("  ") << QByteArrayList{ours};
        QTest::newRow("other switches") << QByteArray(" --disable-gpu  --lang=de ")
                                        << QByteArrayList{ours, "--disable-gpu", "--lang=de"};
        QTest::newRow("a flag of the user's")
            << QByteArray("--disable-gpu --js-flags=--expose-gc")
            << QByteArrayList{"--disable-gpu", "--js-flags=--no-short-builtin-calls --expose-gc"};
        QTest::newRow("flags in quotes")
            << QByteArray("\"--js-flags=--expose-gc --max-lazy\" --disable-gpu")
            << QByteArrayList{"--js-flags=--no-short-builtin-calls --expose-gc --max-lazy", "--disable-gpu"};
        QTest::newRow("quotes inside an argument")
            << QByteArray("--js-flags=\"--expose-gc  --max-lazy\" \"--user-agent=a b\"")
            << QByteArrayList{"--js-flags=--no-short-builtin-calls --expose-gc  --max-lazy", "--user-agent=a b"};
        QTest::newRow("an empty value") << QByteArray("--js-flags= --disable-gpu")
                                        << QByteArrayList{ours, "--disable-gpu"};
        QTest::newRow("one dash") << QByteArray("-js-flags=--expose-gc")
                                  << QByteArrayList{"--js-flags=--no-short-builtin-calls --expose-gc"};
        // Only the last counts: an earlier one's choice is not the engine's.
        QTest::newRow("two, the earlier choosing")
            << QByteArray("--js-flags=--short-builtin-calls --js-flags=--expose-gc")
            << QByteArrayList{"--js-flags=--short-builtin-calls", "--js-flags=--no-short-builtin-calls --expose-gc"};
        QTest::newRow("after the end of the switches")
            << QByteArray("--disable-gpu -- --js-flags=--expose-gc")
            << QByteArrayList{ours, "--disable-gpu", "--", "--js-flags=--expose-gc"};
        QTest::newRow("a similar flag") << QByteArray("--js-flags=--short-builtin-calls-x")
                                        << QByteArrayList{"--js-flags=--no-short-builtin-calls --short-builtin-calls-x"};
    }
    void oursJoinTheUsersScriptFlags()
    {
        QFETCH(QByteArray, given);
        QFETCH(QByteArrayList, read);
        QCOMPARE(EngineSwitches::arguments(EngineSwitches::withOurs(given)), read);
    }

    // Where the user's last script engine flags choose short built-in calls themselves, on or
    // off in any of the ways the script engine reads, their switches stay exactly as given.
    void theUsersOwnChoiceStands_data()
    {
        QTest::addColumn<QByteArray>("given");
        for (const char *flag : {"--short-builtin-calls", "--no-short-builtin-calls", "--noshort_builtin_calls",
                                 "-no_short-builtin-calls", "--short-builtin-calls=false"})
            QTest::newRow(flag) << "--disable-gpu --js-flags=" + QByteArray(flag);
        QTest::newRow("among others, in quotes")
            << QByteArray("\"--js-flags=--expose-gc --short-builtin-calls\"   --disable-gpu");
    }
    void theUsersOwnChoiceStands()
    {
        QFETCH(QByteArray, given);
        QCOMPARE(EngineSwitches::withOurs(given), given);
    }

    // A page's process keeps no copy of the script engine's built-in code (about 1.4 MiB) among
    // its compiled scripts, also where the user gives script engine flags of their own, which
    // hold all the same; where the user turns short built-in calls on, the copy is there.
    void pageProcessesKeepTheSaving_data()
    {
        QTest::addColumn<QByteArray>("given");
        QTest::addColumn<bool>("copy");
        QTest::addColumn<QString>("gc");
        QTest::newRow("no flag of the user's") << QByteArray() << false << "undefined";
        QTest::newRow("--expose-gc") << QByteArray("--js-flags=--expose-gc") << false << "function";
        QTest::newRow("the user's --short-builtin-calls")
            << QByteArray("--js-flags=\"--short-builtin-calls --expose-gc\"") << true << "function";
    }
    void pageProcessesKeepTheSaving()
    {
        QFETCH(QByteArray, given);
        QFETCH(bool, copy);
        QFETCH(QString, gc);
        // The engine reads its switches once a process: each case is a run of its own.
        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QLatin1String(kProbeVariable), QStringLiteral("1"));
        environment.insert(QLatin1String(kEngineVariable), QString::fromLocal8Bit(given + ' ' + m_runWith));
        run.setProcessEnvironment(environment);
        run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QSignalSpy finished(&run, &QProcess::finished);
        run.start(QCoreApplication::applicationFilePath());
        QVERIFY(finished.wait(120000));
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.exitCode(), 0);
        const QList<QByteArray> report = run.readAllStandardOutput().trimmed().split(' ');
        QCOMPARE(report.size(), 2);
        const qint64 largest = report[0].toLongLong();
        // Some engines (Qt 6.8's) run a page's scripts with no code of their own outside the
        // library, short built-in calls or not: there is no copy to tell apart.
        if (copy && largest == 0)
            QSKIP("This engine's page processes hold no code outside its library at all");
        QVERIFY2(copy ? largest >= 1024 : largest < 1024, report[0].constData());
        QCOMPARE(QString::fromLatin1(report[1]), gc);
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(kProbeVariable))
        return probe(argc, argv);
    QApplication app(argc, argv);
    TestEngineSwitches test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_engineswitches.moc"
