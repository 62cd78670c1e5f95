// Aims for the benchmarks that run through the benchmark library: after the runs, each aim is
// printed as met or MISSED, and the program's answer is 1 when one is missed, a run stopped with
// an error, or a run an aim names did not run at all.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace benchaims {

// A run whose real time per iteration must stay at or under a number of milliseconds. The run
// is named by the start of its name as the library prints it ("BM_Paint/10000").
struct TimeAim {
    std::string run;
    double milliseconds;
};

// Runs whose real times must lie within a fraction of each other (the same work on plans of
// different sizes): the largest at most (1 + fraction) times the smallest.
struct EvenAim {
    std::vector<std::string> runs;
    double fraction;
    std::string what;
};

// Keeps each run's real time in milliseconds, and the errors runs stopped with, while the
// console shows them as usual.
class KeptTimes : public benchmark::ConsoleReporter {
public:
    // In colour on a terminal only, as the library's own console output is.
    KeptTimes() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration)
                continue;
            if (run.error_occurred)
                errors_[run.benchmark_name()] = run.error_message;
            else
                times_[run.benchmark_name()] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // The time of the run whose name starts with run; false when none ran.
    bool TimeOf(const std::string& run, double& milliseconds) const
    {
        for (const auto& [name, time] : times_)
            if (name.rfind(run, 0) == 0) {
                milliseconds = time;
                return true;
            }
        return false;
    }
    const std::map<std::string, std::string>& Errors() const { return errors_; }

private:
    std::map<std::string, double> times_;
    std::map<std::string, std::string> errors_;
};

// Runs the registered benchmarks and judges the aims: 0 when every aim is met.
inline int RunAndJudge(int argc, char** argv, const std::vector<TimeAim>& times, const std::vector<EvenAim>& evens = {})
{
    benchmark::Initialize(&argc, argv);
    KeptTimes kept;
    benchmark::RunSpecifiedBenchmarks(&kept);
    benchmark::Shutdown();
    int missed = 0;
    for (const auto& [name, message] : kept.Errors()) {
        std::printf("MISSED   %s stopped: %s\n", name.c_str(), message.c_str());
        ++missed;
    }
    for (const TimeAim& aim : times) {
        double ms = 0.0;
        const bool ran = kept.TimeOf(aim.run, ms);
        const bool met = ran && ms <= aim.milliseconds;
        if (ran)
            std::printf("%-8s %s at most %.0f ms (%.2f ms)\n", met ? "met" : "MISSED", aim.run.c_str(),
                        aim.milliseconds, ms);
        else
            std::printf("MISSED   %s did not run\n", aim.run.c_str());
        missed += met ? 0 : 1;
    }
    for (const EvenAim& aim : evens) {
        double least = 0.0, most = 0.0;
        bool ran = !aim.runs.empty();
        for (std::size_t i = 0; i < aim.runs.size() && ran; ++i) {
            double ms = 0.0;
            ran = kept.TimeOf(aim.runs[i], ms);
            least = i == 0 ? ms : std::min(least, ms);
            most = i == 0 ? ms : std::max(most, ms);
        }
        const bool met = ran && most <= least * (1.0 + aim.fraction);
        std::printf("%-8s %s within %.0f %% of each other", met ? "met" : "MISSED", aim.what.c_str(),
                    aim.fraction * 100);
        if (ran)
            std::printf(" (%.2f to %.2f ms)\n", least, most);
        else
            std::printf(" (not every run ran)\n");
        missed += met ? 0 : 1;
    }
    return missed == 0 ? 0 : 1;
}

}  // namespace benchaims
