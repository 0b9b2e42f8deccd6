// A coverage-guided libFuzzer harness for VelPlot's public interface. Each input is a
// program of operations on one plot widget, its data sets, points and axes, read byte by
// byte; the widget and everything the harness owns are deleted at the end of the input,
// so that nothing leaks from one input into the next. Any sanitizer report, any Qt
// warning but a few known to be harmless, and any broken promise of the API that an
// operation checks aborts. Build it with clang, then fuzz for ten minutes on the seeds:
//   CC=clang CXX=clang++ cmake -S tests/fuzz -B build/fuzz && cmake --build build/fuzz
//   build/fuzz/velplot-fuzz -max_total_time=600 -timeout=5 -rss_limit_mb=4096 tests/fuzz/corpus
// Give a work folder first to keep what it learns (build/fuzz/velplot-fuzz WORK
// tests/fuzz/corpus), add -jobs=8 -workers=8 for more cores, and rewrite the seeds with
// VELPLOT_FUZZ_WRITE_SEEDS=tests/fuzz/corpus build/fuzz/velplot-fuzz. Before adding an
// operation or an edit (always at the end of its list), normalise the inputs found by
// fuzzing with the harness as it was, so that they keep what they do:
//   VELPLOT_FUZZ_NORMALISE=1 build/fuzz/velplot-fuzz tests/fuzz/corpus/regression-*
//
// The harness is split by job: fuzzreader.h turns bytes into values, fuzzoperations.h
// lists the operations and fuzzoperations.cpp maps each to its function, fuzzseeds.cpp
// writes the seeds; this file holds the entry points and what aborts a run.

#include "fuzzoperations.h"
#include "fuzzreader.h"
#include "fuzzseeds.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QPoint>
#include <QtCore/QString>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolTip>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A Qt warning while our code runs is a bug of ours, or Qt's on our behalf. Expected are
// only the offscreen platform's notes that it cannot raise or place windows, the font
// set-up's, and QFrame's own complaint, as a plain QFrame's, when contents margins leave
// its frame no room.
void failOnQtWarning(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    // Qt's text shaping, for a label in a script the installed fonts lack.
    if (message.contains(QLatin1String("OpenType support missing for")))
        return;
    if (message.startsWith(QLatin1String("qDraw"))
        && message.endsWith(QLatin1String(": Invalid parameters")))
        return;
    std::fprintf(stderr, "velplot-fuzz: Qt message (type %d): %s\n", int(type),
                 qPrintable(message));
    std::abort();
}

char runtimeDir[] = "/tmp/velplot-fuzz-XXXXXX";

void normalise(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "velplot-fuzz: cannot read %s\n", qPrintable(path));
        return;
    }
    const QByteArray input = file.readAll();
    file.close();
    QByteArray normalised = input;
    {
        VelPlotFuzz::ByteReader in(reinterpret_cast<const uint8_t *>(input.constData()), size_t(input.size()));
        in.normalised = &normalised;
        VelPlotFuzz::Session session(in);
        session.run();
    }
    if (normalised != input && (!file.open(QIODevice::WriteOnly) || file.write(normalised) != normalised.size()))
        std::fprintf(stderr, "velplot-fuzz: cannot write %s\n", qPrintable(path));
}

void removeRuntimeDir()
{
    ::rmdir(runtimeDir);
}

} // namespace

// Fontconfig keeps what Qt's font fallback asks of it, unreachable, for the process's
// life; the first label in each new script would otherwise count as a leak.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qInstallMessageHandler(failOnQtWarning);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt warns at start-up without a private runtime folder.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && ::mkdtemp(runtimeDir)) {
        ::chmod(runtimeDir, 0700);
        qputenv("XDG_RUNTIME_DIR", runtimeDir);
        std::atexit(removeRuntimeDir);
    }
    static int qtArgc = 1;
    static char *qtArgv[] = { (*argc > 0 ? (*argv)[0] : const_cast<char *>("velplot-fuzz")),
                              nullptr };
    static QApplication *app = new QApplication(qtArgc, qtArgv); // for the whole run
    Q_UNUSED(app);

    if (const QString seeds = qEnvironmentVariable("VELPLOT_FUZZ_WRITE_SEEDS"); !seeds.isEmpty()) {
        VelPlotFuzz::writeSeeds(seeds);
        std::exit(0);
    }
    // Rewrites the inputs named after the options so that each picks its operations and
    // edits by their own numbers: before adding choices at the end of a list.
    if (qEnvironmentVariableIsSet("VELPLOT_FUZZ_NORMALISE")) {
        for (int i = 1; i < *argc; ++i) {
            if ((*argv)[i][0] != '-')
                normalise(QString::fromLocal8Bit((*argv)[i]));
        }
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    {
        VelPlotFuzz::ByteReader in(data, size);
        VelPlotFuzz::Session session(in);
        session.run();
    }
    // No tool tip, nor its window, outlives the input.
    QToolTip::hideText();
    QToolTip::showText(QPoint(), QString());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
