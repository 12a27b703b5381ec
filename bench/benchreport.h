#pragma once
// A console reporter that also keeps each benchmark's real time per iteration, so that a
// benchmark program can print ratios against a reference measured in the same run. With
// repetitions it keeps the fastest repetition: the one least disturbed by other load.

#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace pivra {

class TRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                const double seconds =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
                // "BM_Name" or "BM_Name/arg": repetitions of one benchmark share the name.
                std::string name = run.run_name.function_name;
                if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
                if (!FSeconds.count(name) || seconds < FSeconds[name]) FSeconds[name] = seconds;
                FEverySecond[name].push_back(seconds);
            }
        ConsoleReporter::ReportRuns(runs);
    }
    // Seconds per iteration of the benchmark whose name starts with `prefix`; 0 if none ran.
    double Seconds(const std::string& prefix) const {
        for (const auto& [name, seconds] : FSeconds)
            if (name.rfind(prefix, 0) == 0) return seconds;
        return 0;
    }

    // Every repetition's seconds per iteration of that benchmark, in the order they ran.
    std::vector<double> EverySecond(const std::string& prefix) const {
        for (const auto& [name, seconds] : FEverySecond)
            if (name.rfind(prefix, 0) == 0) return seconds;
        return {};
    }

private:
    std::map<std::string, double> FSeconds; // seconds per iteration, by benchmark name
    std::map<std::string, std::vector<double>> FEverySecond;
};

// An option of a benchmark program's own: "--name=" and what to do with its value.
struct TBenchOption {
    const char* Prefix;
    std::function<void(const char* Value)> Take;
};

// Takes the program's own options out of its command line and hands the rest to the benchmark
// library.
inline void InitializeBenchmarks(int argc, char** argv, const std::vector<TBenchOption>& Options) {
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const TBenchOption* own = nullptr;
        for (const TBenchOption& option : Options)
            if (i > 0 && std::strncmp(argv[i], option.Prefix, std::strlen(option.Prefix)) == 0)
                own = &option;
        if (own)
            own->Take(argv[i] + std::strlen(own->Prefix));
        else
            rest.push_back(argv[i]);
    }
    int count = int(rest.size());
    benchmark::Initialize(&count, rest.data());
}

} // namespace pivra
