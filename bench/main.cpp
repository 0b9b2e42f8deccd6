/*
 * Runs the benchmark program: it takes its own options out of the command line, lets Qt and then
 * Google Benchmark read the rest, and either verifies without timing or times everything and
 * reports. In the timed path the order is register, run, release the scenes, print the steps, then
 * list or measure memory and series. The exit status is 2 for a bad command line and 1 when a
 * check fails or Qt has warned, whichever path was taken.
 */
#include "floortable.h"
#include "memoryperpoint.h"
#include "navigationsteps.h"
#include "seriesmeasurements.h"
#include "nonpaintbenchmarks.h"
#include "paintcases.h"

#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

int qtWarnings = 0;
// The handler in place before ours, set in main and called for every message.
QtMessageHandler qtHandler = nullptr;

// Passes every message on, counting what is more than debugging output: a run that
// makes Qt warn fails.
void countWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        ++qtWarnings;
    qtHandler(type, context, message);
}

// Handed to benchmark::Initialize, which calls it for the help option. The text's single %d is
// filled with DefaultMemoryPoints.
void printHelp()
{
    benchmark::PrintDefaultHelp();
    std::fprintf(stdout,
                 "  [--verify]                  compare every floor with the widget's render and\n"
                 "                              count allocations, and take navigation steps,\n"
                 "                              each changing the limits and the picture, without\n"
                 "                              timing; exits 1 on a mismatch or a stale step\n"
                 "  [--images=DIR]              write the widget's and the floors' images of every\n"
                 "                              case checked into DIR\n"
                 "  [--memory-points=N]         points in each data set of the MemoryPerPoint\n"
                 "                              measurements (%d): untimed, run after the\n"
                 "                              timed ones and picked by --benchmark_filter too;\n"
                 "                              at the default they take half a minute and 1.5 GB\n"
                 "\n"
                 "The table's CPU times are the user and system time of all the process's threads\n"
                 "per render; the table says how many CPUs the process may use. To run on one\n"
                 "core, or on two, of a shared machine:\n"
                 "  taskset -c 2 build/bench/bench/velplot-bench ...\n"
                 "  taskset -c 2,3 build/bench/bench/velplot-bench ...\n",
                 DefaultMemoryPoints);
}

// Reads a command line flag's value as Google Benchmark reads a boolean.
bool isTrue(std::string value)
{
    // The cast matters because tolower is undefined for negative values other than EOF, which a
    // plain char can hold.
    for (char &c : value)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    // Whatever is not a listed word for no counts as yes: "Off" gives false, "2" gives true.
    return value != "0" && value != "f" && value != "n" && value != "false" && value != "no"
            && value != "off";
}

// A count of points from 1 up, or 0 when text is none.
int pointCount(const char *text)
{
    // end shows where parsing stopped: "10k" leaves it on the k and is refused. errno is cleared
    // first because strtol sets it on overflow but never resets it.
    char *end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && value > 0 && value <= INT_MAX ? int(value)
                                                                                       : 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // Must come before QApplication, which picks its platform when constructed; a platform already
    // chosen is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Installed ahead of QApplication so that warnings from its start-up count too.
    qtHandler = qInstallMessageHandler(countWarnings);

    // Our own options come out before Qt and Google Benchmark read the rest.
    bool verifyOnly = false;
    bool interleavingGiven = false;
    bool listing = false;
    int memoryPoints = DefaultMemoryPoints;
    PaintTiming timing;
    const char imagesOption[] = "--images=";
    const char memoryOption[] = "--memory-points=";
    const char listOption[] = "--benchmark_list_tests";
    // Starts at 1 to keep the program name. It never passes i, so closing the gaps in place
    // overwrites no argument still to be read.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        // These three flags are only noted here and stay in argv for Google Benchmark. The numbers
        // are the lengths of the prefixes; the third has no "=", so the bare flag matches as well.
        timing.minTimeGiven |= std::strncmp(argv[i], "--benchmark_min_time=", 21) == 0;
        timing.repetitionsGiven |= std::strncmp(argv[i], "--benchmark_repetitions=", 24) == 0;
        interleavingGiven |= std::strncmp(argv[i], "--benchmark_enable_random_interleaving", 38) == 0;
        // The last mention wins. sizeof counts the terminator: the option has 22 characters, so
        // the "=" is at index 22 and the value starts at 23, which is sizeof listOption.
        if (std::strcmp(argv[i], listOption) == 0)
            listing = true;
        else if (std::strncmp(argv[i], listOption, sizeof listOption - 1) == 0
                 && argv[i][sizeof listOption - 1] == '=')
            listing = isTrue(argv[i] + sizeof listOption);
        if (std::strcmp(argv[i], "--verify") == 0) {
            verifyOnly = true;
        } else if (std::strncmp(argv[i], imagesOption, sizeof imagesOption - 1) == 0) {
            setImageDirectory(argv[i] + sizeof imagesOption - 1);
        } else if (std::strncmp(argv[i], memoryOption, sizeof memoryOption - 1) == 0) {
            memoryPoints = pointCount(argv[i] + sizeof memoryOption - 1);
            if (memoryPoints == 0) {
                std::fprintf(stderr, "velplot-bench: %s wants a count of points from 1 up\n",
                             argv[i]);
                return 2;
            }
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    // Repetitions of the cases and of their floors take turns, so that a slow spell of a
    // shared machine falls on both alike.
    std::vector<char *> arguments(argv, argv + argc);
    // A writable array, as argv holds char pointers; it must live as long as arguments does.
    char interleaving[] = "--benchmark_enable_random_interleaving=true";
    if (!interleavingGiven)
        arguments.push_back(interleaving);
    // The closing null is not counted: a program name and the added flag make three entries and an
    // argc of 2. From here argv points into the vector, which must not grow any more.
    arguments.push_back(nullptr);
    argc = int(arguments.size()) - 1;
    argv = arguments.data();

    // Takes argc by reference and removes the options Qt knows, so benchmark::Initialize sees only
    // what is left.
    QApplication app(argc, argv);
    int status = 0;
    if (verifyOnly) {
        // Stored first so that a mismatch here does not keep the navigation steps from being
        // verified.
        const bool floorsMatch = verifyPaintCases();
        status = verifyNavigationSteps() && floorsMatch ? 0 : 1;
    } else {
        benchmark::Initialize(&argc, argv, printHelp);
        if (benchmark::ReportUnrecognizedArguments(argc, argv))
            return 2;
        registerPaintBenchmarks(timing);
        registerNonPaintBenchmarks();
        registerNavigationBenchmarks(timing);
        // Colour codes go to a terminal only, not into a file or pipe.
        FloorTableReporter reporter(isatty(STDOUT_FILENO) ? FloorTableReporter::OO_ColorTabular
                                                          : FloorTableReporter::OO_Tabular);
        benchmark::RunSpecifiedBenchmarks(&reporter);
        releasePaintScenes();
        // The scenes sit in a static list that outlives app, and widgets must be gone before
        // QApplication is. The recorded times stay behind for printNavigationSteps.
        releaseNavigationScenes();
        printNavigationSteps();
        // After the timed runs, so that the largest heap of the run disturbs none of them.
        const std::string filter = benchmark::GetBenchmarkFilter();
        // When listing, the untimed measurements are only named, under the same filter that would
        // run them.
        if (listing) {
            for (const std::string &name : selectedMemoryMeasurements(filter, memoryPoints))
                std::printf("%s\n", name.c_str());
            for (const std::string &name : selectedSeriesMeasurements(filter))
                std::printf("%s\n", name.c_str());
        } else {
            measureMemoryPerPoint(filter, memoryPoints);
            measureSeries(filter);
        }
        benchmark::Shutdown();
        // Checked after everything is printed, so a mismatch fails the run without hiding its
        // output.
        if (anyFloorMismatch()) {
            std::fprintf(stderr, "velplot-bench: a floor does not paint the widget's pixels;"
                                 " its times prove nothing\n");
            status = 1;
        }
        if (anyStaleNavigationStep()) {
            std::fprintf(stderr, "velplot-bench: a navigation step left the limits as they were;"
                                 " its times prove nothing\n");
            status = 1;
        }
    }
    // Covers both paths: a single warning fails a run whose checks all passed.
    if (qtWarnings > 0) {
        std::fprintf(stderr, "velplot-bench: Qt printed %d warning%s\n", qtWarnings,
                     qtWarnings == 1 ? "" : "s");
        status = 1;
    }
    return status;
}
