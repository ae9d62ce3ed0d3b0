/*
 * Solves a netlist with ngspice and returns the samples of one vector by way of a text file.
 * RunNgspice writes the elements and its control lines into a directory of its own, waits for the
 * shell command to end, parses the time and value columns and deletes the directory. Interpolate
 * then reads those samples, which must be in rising time, between the simulator's own time points.
 */
#include "numlib/tests/support/ngspice_runner.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace numlib::testing {
namespace {

// The counter keeps two calls apart even when their threads read the same clock value.
std::filesystem::path FreshDirectory() {
  static std::atomic<int> counter{0};
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("numlib-ngspice-" + std::to_string(stamp) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace

bool NgspiceAvailable() { return std::system("command -v ngspice > /dev/null 2>&1") == 0; }

std::optional<Samples> RunNgspice(const std::string& elements, const std::string& vector, double h, double tstop,
                                  double* seconds, Accuracy accuracy) {
  const std::filesystem::path dir = FreshDirectory();
  const std::filesystem::path netlist = dir / "circuit.cir", data = dir / "out.txt", log = dir / "log.txt";
  {
    // The scope closes the file, so the whole netlist is on disk before the simulator opens it.
    std::ofstream out(netlist);
    out.precision(12);
    const bool converged = accuracy == Accuracy::kConverged;
    out << "* numlib reference\n" << elements << "\n";
    if (converged) out << ".options reltol=1e-5 method=gear\n";
    // The last number of tran limits the internal step: h = 62.5e-6 in converged mode gives
    // 62.5e-6 / 200 = 0.3125 us.
    out << ".control\ntran " << h << " " << tstop << " 0 " << (converged ? h / kConvergedDivision : h)
        << " uic\nwrdata " << data.string() << " " << vector << "\n.endc\n.end\n";
  }
  const std::string command = "ngspice -b " + netlist.string() + " > " + log.string() + " 2>&1";
  const auto start = std::chrono::steady_clock::now();
  // The simulator's exit status is not a verdict in batch mode (it is 1
  // after a run without .print lines): the data file is.
  const int rc = std::system(command.c_str());
  (void)rc;
  const auto end = std::chrono::steady_clock::now();
  if (seconds != nullptr) *seconds = std::chrono::duration<double>(end - start).count();
  std::optional<Samples> result;
  {
    std::ifstream in(data);
    Samples s;
    // Reading ends at the first token that is not a number; without a single pair the result stays
    // empty.
    double t = 0, v = 0;
    while (in >> t >> v) s.emplace_back(t, v);
    if (!s.empty()) result = std::move(s);
  }
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return result;
}

double Interpolate(const Samples& s, double t) {
  if (s.empty()) return 0.0;
  if (t <= s.front().first) return s.front().second;
  if (t >= s.back().first) return s.back().second;
  // The returns above leave t strictly inside the range, so it - 1 exists. Samples (0, 1) and (2,
  // 5) at t = 0.5 give 1 + 4 * 0.5 / 2 = 2.
  const auto it = std::lower_bound(s.begin(), s.end(), t, [](const auto& p, double x) { return p.first < x; });
  const auto& b = *it;
  const auto& a = *(it - 1);
  if (b.first == a.first) return b.second;
  return a.second + (b.second - a.second) * (t - a.first) / (b.first - a.first);
}

}  // namespace numlib::testing
