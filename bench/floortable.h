#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// The console output, then a table setting each paint case beside its fastest floor, all
// from this run: the median time of a render over the repetitions, the ratio, and the
// allocations of one paint counted before timing.
class FloorTableReporter : public benchmark::ConsoleReporter
{
public:
    using ConsoleReporter::ConsoleReporter;

    void ReportRuns(const std::vector<Run> &runs) override;
    void Finalize() override;

private:
    // Median microseconds per iteration, or else the repetitions' own times.
    struct Times
    {
        double median = -1.0;
        std::vector<double> repetitions;
        double microseconds() const;
    };

    const Times *timesOf(const std::string &name) const;

    std::map<std::string, Times> m_times;
};
