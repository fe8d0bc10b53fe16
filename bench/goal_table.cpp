// Reads the goals (bench/goals.tsv) and the JSON results of one run of the benchmark programs
// and prints one Markdown table: each goal, its figure in this run, and met or not.
//
// A goal line has seven tab-separated fields: the goal's name, the program, how the figure is
// made, the measured benchmark, the baseline, "<=" or ">=", and the target. How:
//   cpu, real  CPU (or wall) time of the measured benchmark over that of the baseline;
//   counter    the value of the measured benchmark's counter named by the baseline field;
//   share      (time - counter) / counter, the counter a time in µs named by the baseline field
//              (the program's own time against the library's part of it).
// A benchmark is named without the suffixes the library adds ("/iterations:10",
// "/manual_time"). With repetitions the median is read, otherwise the median of the runs.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

struct Goal {
  std::string name, program, how, measured, baseline, op;
  double target = 0;
};

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream s(line);
  for (std::string f; std::getline(s, f, '\t');)
    if (!f.empty()) fields.push_back(f);
  return fields;
}

std::optional<std::vector<Goal>> ReadGoals(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    std::cerr << "cannot read " << path << "\n";
    return std::nullopt;
  }
  std::vector<Goal> goals;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f = SplitTabs(line);
    Goal g;
    if (f.size() == 7) {
      g = {f[0], f[1], f[2], f[3], f[4], f[5]};
      try {
        g.target = std::stod(f[6]);
      } catch (const std::exception&) {
        f.clear();
      }
    }
    bool known = g.how == "cpu" || g.how == "real" || g.how == "counter" || g.how == "share";
    if (f.size() != 7 || !known || (g.op != "<=" && g.op != ">=")) {
      std::cerr << path << ":" << number << ": not a goal line\n";
      return std::nullopt;
    }
    goals.push_back(g);
  }
  return goals;
}

double Nanoseconds(const json& run, const char* field) {
  static const std::map<std::string, double> scale{{"ns", 1}, {"us", 1e3}, {"ms", 1e6}, {"s", 1e9}};
  auto unit = scale.find(run.value("time_unit", "ns"));
  return run.value(field, 0.0) * (unit == scale.end() ? 1 : unit->second);
}

bool SameBenchmark(const std::string& name, const std::string& wanted) {
  return name == wanted ||
         (name.size() > wanted.size() && name.compare(0, wanted.size(), wanted) == 0 &&
          name[wanted.size()] == '/');
}

// The runs of one benchmark: the median aggregate when there is one, else every run that
// completed.
std::vector<json> RunsOf(const json& results, const std::string& benchmark) {
  std::vector<json> iterations;
  for (const json& r : results.value("benchmarks", json::array())) {
    std::string name = r.value("run_name", r.value("name", ""));
    if (!SameBenchmark(name, benchmark) || r.value("error_occurred", false)) continue;
    if (r.value("run_type", "") == "aggregate") {
      if (r.value("aggregate_name", "") == "median") return {r};
    } else {
      iterations.push_back(r);
    }
  }
  return iterations;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The figure of one goal from its program's results, or nothing when a benchmark it needs did
// not run.
std::optional<double> Figure(const Goal& g, const json& results) {
  std::vector<json> measured = RunsOf(results, g.measured);
  if (measured.empty()) return std::nullopt;
  auto median = [](const std::vector<json>& runs, auto value) {
    std::vector<double> v;
    for (const json& r : runs) v.push_back(value(r));
    return Median(v);
  };
  if (g.how == "counter") {
    if (!measured[0].contains(g.baseline)) return std::nullopt;
    return median(measured, [&](const json& r) { return r.value(g.baseline, 0.0); });
  }
  if (g.how == "share") {
    if (!measured[0].contains(g.baseline)) return std::nullopt;
    return median(measured, [&](const json& r) {
      double library = r.value(g.baseline, 0.0) * 1e3;
      return library > 0 ? (Nanoseconds(r, "real_time") - library) / library : 0.0;
    });
  }
  std::vector<json> baseline = RunsOf(results, g.baseline);
  if (baseline.empty()) return std::nullopt;
  const char* field = g.how == "cpu" ? "cpu_time" : "real_time";
  auto time = [field](const json& r) { return Nanoseconds(r, field); };
  double base = median(baseline, time);
  if (base <= 0) return std::nullopt;
  return median(measured, time) / base;
}

std::string Format(double v, const std::string& how) {
  char buf[32];
  if (how == "share")
    std::snprintf(buf, sizeof buf, "%.1f %%", v * 100);
  else
    std::snprintf(buf, sizeof buf, "%.2f×", v);
  return buf;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: bench-goal-table GOALS.tsv RESULTS_DIR\n";
    return 2;
  }
  std::optional<std::vector<Goal>> goals = ReadGoals(argv[1]);
  if (!goals) return 2;
  std::map<std::string, json> results;
  std::cout << "| goal | figure | target | met |\n| --- | --- | --- | --- |\n";
  for (const Goal& g : *goals) {
    if (!results.count(g.program)) {
      std::ifstream in(std::string(argv[2]) + "/" + g.program + ".json");
      results[g.program] = json::parse(in, nullptr, false);
    }
    const json& r = results[g.program];
    std::optional<double> v = r.is_discarded() ? std::nullopt : Figure(g, r);
    std::string target = g.op == "<=" ? "≤ " : "≥ ";
    target += Format(g.target, g.how);
    std::cout << "| " << g.name << " | ";
    if (!v) {
      std::cout << "not run | " << target << " | — |\n";
      continue;
    }
    // The figure as printed decides, so that a row never reads "1.10× ≤ 1.10× missed".
    std::string figure = Format(v.value(), g.how);
    double shown = std::stod(figure) / (g.how == "share" ? 100 : 1);
    bool met = g.op == "<=" ? shown <= g.target : shown >= g.target;
    std::cout << figure << " | " << target << " | " << (met ? "met" : "missed") << " |\n";
  }
  return 0;
}
