#include "floortable.h"

#include "allocationcount.h"
#include "paintcases.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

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

std::string format(const char *pattern, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// Pads to width columns; the table's only non-ASCII character, µ, takes two bytes.
std::string cell(std::string text, std::size_t width, bool right)
{
    std::size_t columns = text.size();
    for (std::size_t at = text.find("µ"); at != std::string::npos; at = text.find("µ", at + 1))
        --columns;
    const std::string padding(columns < width ? width - columns : 0, ' ');
    return right ? padding + text : text + padding;
}

} // namespace

double FloorTableReporter::Times::microseconds() const
{
    if (fastest >= 0.0 || repetitions.empty())
        return fastest;
    return *std::min_element(repetitions.begin(), repetitions.end());
}

void FloorTableReporter::ReportRuns(const std::vector<Run> &runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run &run : runs) {
        if (run.error_occurred)
            continue;
        Times &times = m_times[run.run_name.function_name];
        const double us = toMicroseconds(run.GetAdjustedRealTime(), run.time_unit);
        if (run.run_type == Run::RT_Iteration)
            times.repetitions.push_back(us);
        else if (run.aggregate_name == "min")
            times.fastest = us;
    }
}

const FloorTableReporter::Times *FloorTableReporter::timesOf(const std::string &name) const
{
    const auto found = m_times.find(name);
    return found == m_times.end() || found->second.microseconds() < 0.0 ? nullptr
                                                                         : &found->second;
}

void FloorTableReporter::Finalize()
{
    ConsoleReporter::Finalize();
    const std::vector<PaintCase> &cases = paintCases();
    bool anyCase = false;
    for (std::size_t i = 0; i < cases.size() && !anyCase; ++i)
        anyCase = paintCheck(i) || timesOf(cases[i].name());
    if (!anyCase)
        return;

    std::ostream &out = GetOutputStream();
    const std::vector<std::string> headers = { "case", "fastest µs", "fastest floor µs",
                                               "ratio", "allocations per paint",
                                               "floor allocations", "floors" };
    const std::vector<std::size_t> widths = { 23, 14, 28, 7, 22, 18, 0 };
    const auto row = [&](const std::vector<std::string> &cells) {
        std::string line;
        for (std::size_t i = 0; i < cells.size(); ++i)
            line += (i ? " | " : "") + cell(cells[i], widths[i], i > 0 && i < 6);
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out << line << '\n';
    };

    out << '\n';
    row(headers);
    std::size_t rule = 0;
    for (std::size_t w : widths)
        rule += w + 3;
    out << std::string(rule + 6, '-') << '\n';

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const PaintCase &c = cases[i];
        const Times *widget = timesOf(c.name());
        const PaintCheck *check = paintCheck(i);
        if (!widget && !check)
            continue; // filtered out

        double fastest = -1.0;
        std::size_t fastestFloor = 0;
        for (std::size_t f = 0; f < c.floors.size(); ++f) {
            const Times *floor = timesOf(c.floorName(f));
            if (floor && (fastest < 0.0 || floor->microseconds() < fastest)) {
                fastest = floor->microseconds();
                fastestFloor = f;
            }
        }

        std::string floorCell = "-";
        if (fastest >= 0.0) {
            floorCell = format("%.1f", fastest);
            if (!c.floors[fastestFloor].suffix.empty())
                floorCell += " (" + c.floors[fastestFloor].suffix + ")";
        }
        std::string allocations = "-", floorAllocations = "-", verdict = "-";
        if (check && AllocationCount::isAvailable()) {
            allocations = std::to_string(check->widgetAllocations);
            floorAllocations.clear();
            for (std::size_t f = 0; f < check->floorAllocations.size(); ++f)
                floorAllocations += (f ? "/" : "") + std::to_string(check->floorAllocations[f]);
        }
        if (check) {
            verdict = check->compared ? "identical" : "not compared (placed labels)";
            for (qsizetype m : check->floorMismatches)
                if (m > 0)
                    verdict = "MISMATCH";
        }
        row({ c.name(), widget ? format("%.1f", widget->microseconds()) : "-", floorCell,
              widget && fastest > 0.0 ? format("%.2f", widget->microseconds() / fastest) : "-",
              allocations, floorAllocations, verdict });
    }
    out.flush();
}
