#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// The console output, then a table setting each paint case beside its fastest floor, all
// from this run: the fastest render over the repetitions, which a shared machine disturbs
// least, the ratio, and the allocations of one paint counted before timing.
class FloorTableReporter : public benchmark::ConsoleReporter
{
public:
    using ConsoleReporter::ConsoleReporter;

    void ReportRuns(const std::vector<Run> &runs) override;
    void Finalize() override;

private:
    // The fastest repetition's microseconds per iteration, or else the repetitions' own
    // times.
    struct Times
    {
        double fastest = -1.0;
        std::vector<double> repetitions;
        double microseconds() const;
    };

    const Times *timesOf(const std::string &name) const;

    std::map<std::string, Times> m_times;
};
