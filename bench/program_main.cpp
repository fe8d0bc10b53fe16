// The main of every benchmark program: Google Benchmark's, except that a benchmark that could
// not run (SkipWithError) makes the program exit with 1, so that `make bench` fails, and that
// with VUZ_BENCH_DEBUG_NOTED set (bench/run-all explains it once) the library's warning that it
// was built as DEBUG is left out.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "program_main.h"

namespace {

class FailureNotingReporter : public benchmark::BenchmarkReporter {
 public:
  explicit FailureNotingReporter(benchmark::BenchmarkReporter* inner) : inner_(inner) {}

  bool ReportContext(const Context& context) override {
    if (!std::getenv("VUZ_BENCH_DEBUG_NOTED")) return inner_->ReportContext(context);
    std::ostringstream err;
    inner_->SetErrorStream(&err);
    bool ok = inner_->ReportContext(context);
    inner_->SetErrorStream(&std::cerr);
    std::istringstream lines(err.str());
    for (std::string line; std::getline(lines, line);)
      if (line.find("Library was built as DEBUG") == std::string::npos) std::cerr << line << '\n';
    return ok;
  }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.error_occurred) failed_ = true;
    inner_->ReportRuns(runs);
  }
  void Finalize() override { inner_->Finalize(); }

  bool Failed() const { return failed_; }

 private:
  std::unique_ptr<benchmark::BenchmarkReporter> inner_;
  bool failed_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  if (BenchSetUp) BenchSetUp();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  FailureNotingReporter reporter(benchmark::CreateDefaultDisplayReporter());
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (reporter.Failed()) {
    std::cerr << argv[0] << ": a benchmark could not run (ERROR OCCURRED above)\n";
    return 1;
  }
  return 0;
}
