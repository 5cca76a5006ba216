// Whole-run benchmarks: generated coasts run for one year of hourly steps
// (1000 cells without structures and with 10 diffracting groins and 3
// detached breakwaters; 4000 cells without structures and with a field of
// 40 groins), the bundled example, and the start-up load of a wave file of
// 1 000 000 records. Prints nanoseconds per cell-step and the peak resident
// memory of the process. The whole runs are made on the kernel path in use
// (AVX2 where the processor has it) and again on the scalar path, and the
// ratio of their processor times is printed: on a loaded machine the ratio
// still shows the gain of the vector kernels.
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "driver/run.hpp"
#include "model/model.hpp"
#include "waves/wave_input.hpp"
#include "waves/wave_kernels.hpp"

namespace fs = std::filesystem;

namespace {

double peak_memory_mb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Processor time of the process so far, user and system, s. On a shared
// machine it measures the work of a run where the wall clock also counts
// the waits for a core.
double cpu_seconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// Writes n values, ten per line, after four header lines.
void write_values(const fs::path& path, int n, double (*value)(int)) {
  std::ofstream out(path);
  out << "header\nheader\nheader\nheader\n";
  for (int i = 1; i <= n; ++i) out << value(i) << (i % 10 == 0 || i == n ? "\n" : " ");
}

// Hourly wave records from 1 January 2001, a slowly turning swell.
void write_waves(const fs::path& path, int records) {
  std::ofstream out(path);
  char line[64];
  int day = 1, month = 1, hour = 0;
  const int dpm[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int k = 0; k < records; ++k) {
    const double h = 1.0 + 0.5 * std::sin(k * 0.01);
    const double a = 15.0 * std::sin(k * 0.003);
    std::snprintf(line, sizeof line, "%04d%02d%02d %d %.2f 8.0 %.1f\n", 2001 + (month > 12),
                  (month - 1) % 12 + 1, day, hour * 100, h, a);
    out << line;
    if (++hour == 24) {
      hour = 0;
      if (++day > dpm[(month - 1) % 12]) {
        day = 1;
        ++month;
      }
    }
  }
}

int run_case(const fs::path& dir, const std::string& cfg) {
  const fs::path here = fs::current_path();
  fs::current_path(dir);
  std::ostringstream console;
  std::string prog = "shoalix", arg = cfg;
  char* argv[] = {prog.data(), arg.data(), nullptr};
  const int rc = shoalix::run(2, argv, console);
  fs::current_path(here);
  if (rc != 0) std::fprintf(stderr, "run failed:\n%s\n", console.str().c_str());
  return rc;
}

const char* path_name(shoalix::KernelPath p) {
  return p == shoalix::KernelPath::Avx2 ? "AVX2 path" : "scalar path";
}

// A generated coast of nx cells run for one year of hourly steps, with the
// configuration lines `structures` added; `label` names it in the report.
// Returns the processor time of the run, s (0 when it failed).
double whole_run(int nx, const char* label, const std::string& structures) {
  const fs::path dir = fs::temp_directory_path() / "shoalix_bench_whole";
  fs::remove_all(dir);
  fs::create_directories(dir);
  write_values(dir / "shore.dat", nx, [](int i) { return 200.0 + 30.0 * std::sin(i * 0.005); });
  write_waves(dir / "waves.dat", 8760 + 24);
  // A day of hourly water levels, a semi-diurnal tide of 0.5 m, for the
  // breakwaters of computed transmission (the series cycles).
  {
    std::ofstream wl(dir / "wl.dat");
    for (int h = 0; h < 24; ++h)
      wl << "20010101 " << (h < 10 ? "0" : "") << h << "00 "
         << 0.5 * std::sin(2.0 * 3.14159265358979 * h / 12.0) << "\n";
  }
  std::ofstream(dir / "bench.cfg") << "SHOALIX:\nTITLE: benchmark one year hourly\n"
                                      "GENUNITS: (m)\nWAVUNITS: (m)\nINIFILE: shore.dat\n"
                                      "PRFILE: bench.prt\nNX: "
                                   << nx
                                   << "\nDX: 25\nSIMDATS: 20010101\n"
                                      "SIMDATE: 20020101\nDT: 1\nDTSAVE: 720\nNUMWAVES: 1\n"
                                      "WAVEID: "
                                   << nx / 2
                                   << " 10.0 8784 waves.dat\nHAMP: 1\nTHETAAMP: 1\n"
                                      "D50: 0.25\nDCLOS: 8\nBERMHT: 2\nK1: 0.5\nK2: 0.25\n"
                                      "PRWARN: F\n"
                                   << structures;
  const auto t0 = std::chrono::steady_clock::now();
  const double c0 = cpu_seconds();
  if (run_case(dir, "bench.cfg") != 0) return 0.0;
  const double s = seconds_since(t0), cpu = cpu_seconds() - c0;
  const double cell_steps = nx * 8760.0;
  std::printf(
      "whole run, %d cells, 8760 hourly steps, %s, %s: %.2f s, %.1f ns per cell-step "
      "(processor time %.2f s, %.1f ns per cell-step)\n",
      nx, label, path_name(shoalix::kernel_path()), s, s * 1e9 / cell_steps, cpu,
      cpu * 1e9 / cell_steps);
  std::fflush(stdout);
  fs::remove_all(dir);
  return cpu;
}

// The run on the path in use and, when that is not the scalar path, on the
// scalar path too, with the ratio of their processor times.
void whole_run_both_paths(int nx, const char* label, const std::string& structures) {
  const shoalix::KernelPath start = shoalix::kernel_path();
  const double fast = whole_run(nx, label, structures);
  if (start == shoalix::KernelPath::Scalar) return;
  shoalix::set_kernel_path(shoalix::KernelPath::Scalar);
  const double scalar = whole_run(nx, label, structures);
  shoalix::set_kernel_path(start);
  if (fast > 0.0 && scalar > 0.0)
    std::printf("  %s: the %s takes %.2f times less processor time than the scalar path\n",
                label, path_name(start), scalar / fast);
}

// Forty non-diffracting groins every 2.5 km, 70 to 130 m beyond the
// shoreline, slightly permeable: the shorter ones bypass part of the time.
std::string groin_field() {
  std::string lines;
  for (int k = 1; k <= 40; ++k)
    lines += "IXNDG: " + std::to_string(50 + 100 * (k - 1)) + "\nYNDG: 300\nPNDG: 0.1\n";
  return lines;
}

// Ten diffracting groins every 2.5 km, 100 m beyond the shoreline, and
// three detached breakwaters of 500 m, 150 m offshore, between them, with
// their transmission computed (crest-width formula) in every step.
std::string diffracting_field() {
  std::string lines;
  for (int k = 1; k <= 10; ++k)
    lines += "IXDG: " + std::to_string(50 + 100 * (k - 1)) + "\nYDG: 300\nDDG: 3\nPDG: 0.1\n";
  for (int b : {170, 470, 770})
    lines += "DBI1: " + std::to_string(b) + "\nDBY1: 350\nDBDEP1: 4\nDBI2: " +
             std::to_string(b + 20) +
             "\nDBY2: 350\nDBDEP2: 4\nKTMETDB: 2\nHDB: 4.5\nBDB: 6\nSSDB: 0.5\nSHSDB: 0.5\n";
  return lines + "WLFILE: 24 wl.dat\n";
}

void example_case(const fs::path& source_dir) {
  const fs::path src = source_dir / "examples" / "curved_coast";
  if (!fs::exists(src)) return;
  const fs::path dir = fs::temp_directory_path() / "shoalix_bench_example";
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const auto& e : fs::directory_iterator(src)) fs::copy(e.path(), dir / e.path().filename());
  const auto t0 = std::chrono::steady_clock::now();
  if (run_case(dir, "curved_coast.cfg") != 0) return;
  const double s = seconds_since(t0);
  const double cell_steps = 200.0 * 14616.0;
  std::printf("example (200 cells, 5 years of 3-hour steps): %.2f s, %.1f ns per cell-step\n", s,
              s * 1e9 / cell_steps);
  fs::remove_all(dir);
}

void wave_file_load() {
  const fs::path dir = fs::temp_directory_path() / "shoalix_bench_waves";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const int records = 1000000;
  write_waves(dir / "waves.dat", records);
  std::ostringstream console;
  auto m = std::make_unique<shoalix::Model>(console);
  m->cfg.NUMWAVES = 1;
  m->cfg.NX = 10;
  m->xrw.IWBND(1) = 1;
  m->xrw.WMDEP(1) = 10.0f;
  m->cfg.NWAVREC = records;
  m->cfg.LENFAC = 1.0f;
  m->io.wave.emplace_back();
  m->io.wave.back().open((dir / "waves.dat").string());
  const auto t0 = std::chrono::steady_clock::now();
  shoalix::read_wave_record_dates(*m);
  std::printf("wave record dates, 1 000 000 records: %.3f s (interval %.2f h)\n",
              seconds_since(t0), m->cfg.DTWAVE);
  fs::remove_all(dir);
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path source_dir = argc > 1 ? fs::path(argv[1]) : fs::current_path();
  whole_run_both_paths(1000, "open coast", "");
  whole_run_both_paths(1000, "10 diffracting groins and 3 detached breakwaters",
                       diffracting_field());
  std::printf("peak memory after the 1000-cell runs: %.1f MB\n", peak_memory_mb());
  whole_run_both_paths(4000, "open coast", "");
  whole_run_both_paths(4000, "40 non-diffracting groins", groin_field());
  std::printf("peak memory after the 4000-cell runs: %.1f MB\n", peak_memory_mb());
  example_case(source_dir);
  wave_file_load();
  std::printf("peak memory of the benchmark process: %.1f MB\n", peak_memory_mb());
  return 0;
}
