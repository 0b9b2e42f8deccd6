/*
 * Gathers the times of each benchmark as Google Benchmark reports them and, once all have run,
 * prints one row per paint case against its floors. ReportRuns files every successful run under
 * its function name, and Finalize looks the cases and floors up by that same name, so the names
 * registered and those PaintCase gives must agree. A time of -1 means none was taken; it travels
 * through the helpers and ends as a dash in the table.
 */
#include "floortable.h"

#include "allocationcount.h"
#include "paintcases.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <sched.h>

namespace {

double toMicroseconds(double value, benchmark::TimeUnit unit)
{
    switch (unit) {
    case benchmark::kNanosecond: return value / 1e3;
    case benchmark::kMicrosecond: return value;
    case benchmark::kMillisecond: return value * 1e3;
    case benchmark::kSecond: return value * 1e6;
    }
    return value;
}

// The pattern must take exactly one double; text beyond 63 characters is cut off.
std::string format(const char *pattern, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// Pads to width columns; the table's only non-ASCII character, µ, takes two bytes.
std::string cell(std::string text, std::size_t width, bool right)
{
    // Counts bytes, then takes one off for each µ: "CPU µs" is 7 bytes but 6 columns, so a width
    // of 11 adds 5 spaces.
    std::size_t columns = text.size();
    for (std::size_t at = text.find("µ"); at != std::string::npos; at = text.find("µ", at + 1))
        --columns;
    const std::string padding(columns < width ? width - columns : 0, ' ');
    return right ? padding + text : text + padding;
}

// The CPUs this process may run on, which taskset narrows; 0 when unknown.
int usableCpus()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
}

// A floor's time in microseconds, followed by its suffix when it has one.
std::string floorCell(const PaintCase &c, std::size_t floor, double us)
{
    // Without a time the floor index means nothing, and the case may have no floors at all, so
    // this comes before the lookup.
    if (us < 0.0)
        return "-";
    const std::string &suffix = c.floors.at(floor).suffix;
    return format("%.1f", us) + (suffix.empty() ? "" : " (" + suffix + ")");
}

std::string ratioCell(double widget, double floor)
{
    // A floor of 0 is turned away along with a missing one, which keeps the division defined.
    return widget >= 0.0 && floor > 0.0 ? format("%.2f", widget / floor) : "-";
}

} // namespace

FloorTableReporter::Times FloorTableReporter::Reported::times() const
{
    // With neither a "min" aggregate nor repetitions this returns the -1 defaults, which timesOf
    // reads as no result.
    if (fastest.wall >= 0.0 || repetitions.empty())
        return fastest;
    // The two minima may come from different repetitions: wall 5 with CPU 9 and wall 6 with CPU 8
    // give 5 and 8.
    Times result = repetitions.front();
    for (const Times &t : repetitions) {
        result.wall = std::min(result.wall, t.wall);
        result.cpu = std::min(result.cpu, t.cpu);
    }
    return result;
}

void FloorTableReporter::ReportRuns(const std::vector<Run> &runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run &run : runs) {
        // A failed run leaves no entry, so the table treats it like a benchmark that did not run.
        if (run.error_occurred)
            continue;
        // The function name lacks the suffixes that the full run name carries, so all repetitions
        // and their aggregates meet in one entry.
        Reported &reported = m_reported[run.run_name.function_name];
        // The benchmarks measure the process's CPU time, so this counts every thread.
        const Times times = { toMicroseconds(run.GetAdjustedRealTime(), run.time_unit),
                              toMicroseconds(run.GetAdjustedCPUTime(), run.time_unit) };
        if (run.run_type == Run::RT_Iteration)
            reported.repetitions.push_back(times);
        else if (run.aggregate_name == "min")
            reported.fastest = times;
    }
}

std::optional<FloorTableReporter::Times> FloorTableReporter::timesOf(const std::string &name) const
{
    const auto found = m_reported.find(name);
    if (found == m_reported.end() || found->second.times().wall < 0.0)
        return std::nullopt;
    return found->second.times();
}

void FloorTableReporter::Finalize()
{
    ConsoleReporter::Finalize();
    const std::vector<PaintCase> &cases = paintCases();
    bool anyCase = false;
    // A case belongs in the table when it was checked or timed; a run that picked only other
    // benchmarks prints none.
    for (std::size_t i = 0; i < cases.size() && !anyCase; ++i)
        anyCase = paintCheck(i) || timesOf(cases[i].name());
    if (!anyCase)
        return;

    std::ostream &out = GetOutputStream();
    const std::vector<std::string> headers = { "case", "fastest µs", "CPU µs",
                                               "fastest floor µs", "floor CPU µs", "ratio",
                                               "CPU ratio", "allocations per paint",
                                               "floor allocations", "floors" };
    // One width per header, since row() indexes both alike. The last is 0 because nothing follows
    // that column.
    const std::vector<std::size_t> widths = { 23, 11, 11, 22, 22, 6, 9, 21, 17, 0 };
    // Ten headers make this 8: columns 1 to 8 are aligned right, the case name and the last column
    // left.
    const std::size_t lastNumber = headers.size() - 2;
    const auto row = [&](const std::vector<std::string> &cells) {
        std::string line;
        for (std::size_t i = 0; i < cells.size(); ++i)
            line += (i ? " | " : "") + cell(cells[i], widths[i], i > 0 && i <= lastNumber);
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out << line << '\n';
    };

    out << '\n';
    const int cpus = usableCpus();
    out << "CPUs this process may use: " << (cpus > 0 ? std::to_string(cpus) : "unknown")
        << "; CPU µs: user and system time of all its threads per render\n";
    row(headers);
    std::size_t rule = 0;
    // The widths add up to 142 and the separators to 30; with 6 more for the last header the rule
    // is 178 dashes.
    for (std::size_t w : widths)
        rule += w + 3;
    out << std::string(rule + 6, '-') << '\n';

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const PaintCase &c = cases[i];
        const std::optional<Times> widget = timesOf(c.name());
        const PaintCheck *check = paintCheck(i);
        if (!widget && !check)
            continue; // filtered out

        // The floor fastest on the clock need not be the one that uses least CPU.
        Times fastest;
        // Kept apart so that each time is shown with the suffix of its own floor; on a tie the
        // earlier floor stays.
        std::size_t fastestWall = 0, fastestCpu = 0;
        for (std::size_t f = 0; f < c.floors.size(); ++f) {
            const std::optional<Times> floor = timesOf(c.floorName(f));
            if (!floor)
                continue;
            if (fastest.wall < 0.0 || floor->wall < fastest.wall) {
                fastest.wall = floor->wall;
                fastestWall = f;
            }
            if (fastest.cpu < 0.0 || floor->cpu < fastest.cpu) {
                fastest.cpu = floor->cpu;
                fastestCpu = f;
            }
        }

        std::string allocations = "-", floorAllocations = "-", verdict = "-";
        if (check && AllocationCount::isAvailable()) {
            allocations = std::to_string(check->widgetAllocations);
            floorAllocations.clear();
            // Counts of 3 and 5 are joined as "3/5", in the order they are stored.
            for (std::size_t f = 0; f < check->floorAllocations.size(); ++f)
                floorAllocations += (f ? "/" : "") + std::to_string(check->floorAllocations[f]);
        }
        if (check) {
            verdict = check->compared ? "identical" : "not compared (placed labels)";
            // One floor with a count above 0 is enough to override either verdict.
            for (qsizetype m : check->floorMismatches)
                if (m > 0)
                    verdict = "MISMATCH";
        }
        // For a case checked but not timed the -1 defaults stand in, and ratioCell turns them into
        // dashes.
        const Times times = widget.value_or(Times());
        row({ c.name(), widget ? format("%.1f", times.wall) : "-",
              widget ? format("%.1f", times.cpu) : "-",
              floorCell(c, fastestWall, fastest.wall), floorCell(c, fastestCpu, fastest.cpu),
              ratioCell(times.wall, fastest.wall), ratioCell(times.cpu, fastest.cpu),
              allocations, floorAllocations, verdict });
    }
    out.flush();
}
