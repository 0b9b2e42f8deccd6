#include "floortable.h"
#include "nonpaintbenchmarks.h"
#include "paintcases.h"

#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>
#include <unistd.h>

namespace {

int qtWarnings = 0;
QtMessageHandler qtHandler = nullptr;

// Passes every message on, counting what is more than debugging output: a run that
// makes Qt warn fails.
void countWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        ++qtWarnings;
    qtHandler(type, context, message);
}

void printHelp()
{
    benchmark::PrintDefaultHelp();
    std::fprintf(stdout,
                 "  [--verify]                  compare every floor with the widget's render and\n"
                 "                              count allocations, without timing; exits 1 on a\n"
                 "                              mismatch\n"
                 "  [--images=DIR]              write the widget's and the floors' images of every\n"
                 "                              case checked into DIR\n"
                 "\n"
                 "The table's CPU times are the user and system time of all the process's threads\n"
                 "per render; the table says how many CPUs the process may use. To run on one\n"
                 "core, or on two, of a shared machine:\n"
                 "  taskset -c 2 build/bench/bench/velplot-bench ...\n"
                 "  taskset -c 2,3 build/bench/bench/velplot-bench ...\n");
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qtHandler = qInstallMessageHandler(countWarnings);

    // Our own options come out before Qt and Google Benchmark read the rest.
    bool verifyOnly = false;
    bool interleavingGiven = false;
    PaintTiming timing;
    const char imagesOption[] = "--images=";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        timing.minTimeGiven |= std::strncmp(argv[i], "--benchmark_min_time=", 21) == 0;
        timing.repetitionsGiven |= std::strncmp(argv[i], "--benchmark_repetitions=", 24) == 0;
        interleavingGiven |= std::strncmp(argv[i], "--benchmark_enable_random_interleaving", 38) == 0;
        if (std::strcmp(argv[i], "--verify") == 0)
            verifyOnly = true;
        else if (std::strncmp(argv[i], imagesOption, sizeof imagesOption - 1) == 0)
            setImageDirectory(argv[i] + sizeof imagesOption - 1);
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    // Repetitions of the cases and of their floors take turns, so that a slow spell of a
    // shared machine falls on both alike.
    std::vector<char *> arguments(argv, argv + argc);
    char interleaving[] = "--benchmark_enable_random_interleaving=true";
    if (!interleavingGiven)
        arguments.push_back(interleaving);
    arguments.push_back(nullptr);
    argc = int(arguments.size()) - 1;
    argv = arguments.data();

    QApplication app(argc, argv);
    int status = 0;
    if (verifyOnly) {
        status = verifyPaintCases() ? 0 : 1;
    } else {
        benchmark::Initialize(&argc, argv, printHelp);
        if (benchmark::ReportUnrecognizedArguments(argc, argv))
            return 2;
        registerPaintBenchmarks(timing);
        registerNonPaintBenchmarks();
        FloorTableReporter reporter(isatty(STDOUT_FILENO) ? FloorTableReporter::OO_ColorTabular
                                                          : FloorTableReporter::OO_Tabular);
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
        releasePaintScenes();
        if (anyFloorMismatch()) {
            std::fprintf(stderr, "velplot-bench: a floor does not paint the widget's pixels;"
                                 " its times prove nothing\n");
            status = 1;
        }
    }
    if (qtWarnings > 0) {
        std::fprintf(stderr, "velplot-bench: Qt printed %d warning%s\n", qtWarnings,
                     qtWarnings == 1 ? "" : "s");
        status = 1;
    }
    return status;
}
