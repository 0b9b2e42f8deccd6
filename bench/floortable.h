#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

// The console output, then a table setting each paint case beside its fastest floor, all
// from this run: the fastest render over the repetitions, which a shared machine disturbs
// least, in wall time and in the CPU time of all the process's threads, the ratios, and
// the allocations of one paint counted before timing.
class FloorTableReporter : public benchmark::ConsoleReporter
{
public:
    using ConsoleReporter::ConsoleReporter;

    void ReportRuns(const std::vector<Run> &runs) override;
    void Finalize() override;

private:
    // Microseconds per iteration of one benchmark: the fastest repetition's wall and CPU
    // times, taken separately over the same repetitions.
    struct Times
    {
        double wall = -1.0;
        double cpu = -1.0;
    };
    // The "min" aggregate, or else the repetitions' own times when there is none.
    struct Reported
    {
        Times fastest;
        std::vector<Times> repetitions;
        Times times() const;
    };

    // The times of benchmark name, or none when it did not run.
    std::optional<Times> timesOf(const std::string &name) const;

    std::map<std::string, Reported> m_reported;
};
