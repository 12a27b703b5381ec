#pragma once
// A console reporter that also keeps each benchmark's real time per iteration, so that a
// benchmark program can print ratios against a reference measured in the same run. With
// repetitions it keeps the fastest repetition: the one least disturbed by other load.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <map>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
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

// Registers Function as Name, timed in milliseconds over one iteration: a benchmark that runs
// long enough on its own, registered once per round so that its rounds alternate with others'.
inline void RegisterSingleRun(const char* Name, void (*Function)(benchmark::State&)) {
    benchmark::RegisterBenchmark(Name, Function)->Unit(benchmark::kMillisecond)->Iterations(1);
}

// How RunChild runs a program besides its arguments.
struct TChildOptions {
    bool QuietErrors = false; // its errors to /dev/null too (its output always goes there)
    std::vector<std::pair<std::string, std::string>> Environment; // variables set for it
    long* PeakKilobytes = nullptr; // when given: raised to the child's peak resident memory
};

// Runs Argv (Argv[0] the program) as a child process and waits for it; its exit status, -1 when
// it did not exit.
inline int RunChild(const std::vector<std::string>& Argv, const TChildOptions& Options = {}) {
    std::vector<char*> argv;
    for (const std::string& arg : Argv)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        if (Options.QuietErrors) dup2(null, STDERR_FILENO);
        for (const auto& [name, value] : Options.Environment)
            setenv(name.c_str(), value.c_str(), 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (Options.PeakKilobytes)
        *Options.PeakKilobytes = std::max(*Options.PeakKilobytes, long(usage.ru_maxrss));
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace pivra
