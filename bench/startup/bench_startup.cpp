// Start-up as a user sees it, for Quarvel and the bare view in the same rounds, on an X display:
// from starting the program to
//   - its window mapped: the program's first ordinary top-level window (not a splash) mapped on
//     the display, as the X server reports it;
//   - the page drawn: the first page's own colour first seen in the screen's pixels;
//   - the page's load event (the page pings the local server from onload).
// Each round runs every program once with a warm home (the home of an earlier run of the same
// program, engine caches included) and once with a fresh one; which program goes first changes
// every round. Each round gives a paired ratio Quarvel / bare view; the medians of these ratios
// are the result. Beside the wall times, the CPU time the program's main (GUI) thread has spent
// when the page's ping arrives: what the frame costs on top of the engine.
//
// Usage: bench_startup [rounds=5] [other-quarvel]
// The other Quarvel (an earlier build) is measured in the same rounds, with its own ratio.
#include "benchcleanup.h"
#include "benchdisplay.h"
#include "benchhome.h"
#include "benchutil.h"
#include "browserrun.h"
#include "pingserver.h"
#include "processtree.h"
#include "screenwatch.h"

#include <QCoreApplication>

#include <array>
#include <cstdio>
#include <map>

namespace {

constexpr BenchHome::Kind kKinds[] = {BenchHome::Kind::Warm, BenchHome::Kind::Fresh};

// The first page's colour: nothing else on the screen has it.
constexpr QRgb kPageColour = qRgb(0xc4, 0x2a, 0x7e);
// How long the page may take to reach the screen after its load event.
constexpr int kDrawnAfterLoadMs = 10000;

enum Measure { Mapped, Drawn, Loaded, GuiCpu, kMeasureCount };
constexpr const char *kMeasureNames[kMeasureCount] = {"window mapped", "page drawn", "load event",
                                                      "GUI thread CPU at the load event"};

// One start's figures in milliseconds from the start, -1 when never seen.
using StartUp = std::array<double, kMeasureCount>;

// Page 1 of the server in a colour of its own, pinging its load as every numbered page does.
TestServer::Route colouredPage()
{
    const QByteArray colour = QByteArray::number(qint64(kPageColour & 0xffffff), 16).rightJustified(6, '0');
    return TestServer::Route(
        "200 OK",
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" +
            TestServer::pageTitle(1).toUtf8() +
            "</title><style>html,body{margin:0;height:100%;background:#" + colour +
            "}h1{margin:0;padding:40px;font:24px sans-serif;color:#fff}</style></head>"
            "<body onload=\"new Image().src='/loaded?1'\"><h1>" +
            TestServer::pageTitle(1).toUtf8() + "</h1></body></html>");
}

StartUp startUp(const BenchProgram &program, BenchHome &home, const BenchDisplay &display,
                PingServer &server, ScreenWatch &screen)
{
    StartUp result;
    result.fill(-1);
    BrowserRun run(program, home, display);
    // Read as the ping is answered, before the program goes on to anything after its load.
    const QMetaObject::Connection reader = QObject::connect(&server, &PingServer::pageLoaded, [&](int page) {
        if (page == 1 && result[GuiCpu] < 0 && run.pid() > 0)
            result[GuiCpu] = ProcessTree::threadCpuMs(run.pid(), run.pid());
    });
    screen.watch(kPageColour);
    if (run.startAndLoad(server, 1)) {
        result[Loaded] = msBetween(run.started(), server.firstPing(1));
        // The load event often comes before the page's first frame reaches the screen.
        waitUntil([&] { return screen.colourShown().has_value() || !run.isRunning(); },
                  kDrawnAfterLoadMs);
    } else {
        result[GuiCpu] = -1;
    }
    screen.stop();
    QObject::disconnect(reader);
    if (const auto mapped = screen.windowMapped(run.pid()))
        result[Mapped] = msBetween(run.started(), *mapped);
    if (const auto drawn = screen.colourShown(); drawn && result[Loaded] >= 0)
        result[Drawn] = msBetween(run.started(), *drawn);
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BenchCleanup::installSignalHandlers();
    const QStringList args = QCoreApplication::arguments();
    const int rounds = std::max(1, args.value(1, QStringLiteral("5")).toInt());
    const QList<BenchProgram> programs = benchPrograms(args.value(2));

    BenchDisplay display;
    PingServer server;
    server.setRoute(QStringLiteral("/page/1"), colouredPage());
    ScreenWatch screen(display.xDisplay());
    if (!screen.isValid())
        std::printf("the screen cannot be watched (no X display, or built without xcb): only the "
                    "load event is measured\n");

    // The warm homes, made by a first run of each program (which also brings its files into the
    // page cache).
    std::map<int, std::unique_ptr<BenchHome>> warmHomes;
    for (int p = 0; p < programs.size(); ++p) {
        warmHomes[p] = std::make_unique<BenchHome>(BenchHome::Kind::Warm);
        const double ms = startUp(programs[p], *warmHomes[p], display, server, screen)[Loaded];
        std::printf("first run of %s (makes its warm home): %s\n", qPrintable(programs[p].name),
                    qPrintable(msText(ms)));
    }

    // figures[kind][measure][program], one value a round
    std::map<BenchHome::Kind, std::array<QList<QList<double>>, kMeasureCount>> figures;
    std::map<BenchHome::Kind, QStringList> loads;
    for (BenchHome::Kind kind : kKinds) {
        for (QList<QList<double>> &measure : figures[kind])
            measure = QList<QList<double>>(programs.size());
    }
    for (int round = 0; round < rounds; ++round) {
        const QList<int> order = roundOrder(programs.size(), round);
        for (BenchHome::Kind kind : kKinds) {
            for (int p : order) {
                std::unique_ptr<BenchHome> fresh;
                if (kind == BenchHome::Kind::Fresh)
                    fresh = std::make_unique<BenchHome>(kind);
                BenchHome &home = fresh ? *fresh : *warmHomes[p];
                const StartUp s = startUp(programs[p], home, display, server, screen);
                for (int m = 0; m < kMeasureCount; ++m)
                    figures[kind][m][p].append(s[m]);
            }
            loads[kind].append(loadAverageText());
            std::printf("round %d %-5s (%s first, load %s):", round + 1, qPrintable(homeKindName(kind)),
                        qPrintable(programs[order[0]].name), qPrintable(loads[kind].last()));
            for (int p = 0; p < programs.size(); ++p) {
                std::printf("%s %s", p ? ";" : "", qPrintable(programs[p].name));
                for (int m = 0; m < kMeasureCount; ++m) {
                    const QList<QList<double>> &f = figures[kind][m];
                    std::printf(" %s%s", m == GuiCpu ? "GUI " : "", qPrintable(msText(f[p].last())));
                    if (p > 0)
                        std::printf(" (%s)", qPrintable(ratioText(f[p].last(), f[0].last())));
                }
            }
            std::printf("\n");
            std::fflush(stdout);
        }
    }

    std::printf("\n%d rounds, %s; medians (median paired ratio to the bare view):\n", rounds,
                qPrintable(display.description()));
    for (BenchHome::Kind kind : kKinds) {
        std::printf("%s home (load averages after each round: %s)\n", qPrintable(homeKindName(kind)),
                    qPrintable(loads[kind].join(QStringLiteral(" | "))));
        for (int m = 0; m < kMeasureCount; ++m) {
            const QList<QList<double>> &f = figures[kind][m];
            std::printf("  %-33s bare view %s", kMeasureNames[m], qPrintable(msText(median(f[0]))));
            for (int p = 1; p < programs.size(); ++p)
                std::printf(", %s %s (%s)", qPrintable(programs[p].name), qPrintable(msText(median(f[p]))),
                            qPrintable(ratioText(medianPairedRatio(f[p], f[0]), 1)));
            std::printf("\n");
        }
    }
    std::printf("load average at the end: %s\n", qPrintable(loadAverageText()));
    std::printf("goals, fresh and warm: window mapped <= 1.1, page drawn <= 1.05\n");
    return 0;
}
