// Shared helpers for tests: temporary folders and in-process runs.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/errors.hpp"
#include "core/text_utils.hpp"
#include "driver/run.hpp"
#include "model/model.hpp"

namespace shoalix::test {

// A fresh folder removed with its content at the end of the test.
class TempDir {
 public:
  TempDir() {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("shoalix_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  // Writes a file and returns its full path.
  std::string write(const std::string& name, const std::string& content) const {
    std::ofstream(file(name), std::ios::binary) << content;
    return file(name);
  }
  std::string read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

 private:
  std::filesystem::path path_;
};

// Outcome of a piece of the model run in-process.
struct Outcome {
  bool stopped = false;  // ended through ERRGEN
  std::string error;     // the ERROR line, trailing blanks removed
  std::string console;
};

// Runs f(model), catching the fatal error of the run.
template <class F>
Outcome capture(Model& m, std::ostringstream& console, F f) {
  Outcome o;
  try {
    f(m);
  } catch (const FatalError& e) {
    o.stopped = true;
    o.error = trimmed(e.what());
  }
  o.console = console.str();
  return o;
}

// Runs the whole program on a configuration file.
inline Outcome run_program(const std::string& cfg_path, int* status = nullptr) {
  std::ostringstream console;
  std::string prog = "shoalix";
  std::string arg = cfg_path;
  char* argv[] = {prog.data(), arg.data(), nullptr};
  const int rc = run(2, argv, console);
  if (status) *status = rc;
  Outcome o;
  o.console = console.str();
  const auto pos = o.console.rfind("ERROR: ");
  if (pos != std::string::npos) {
    o.stopped = true;
    o.error = trimmed(o.console.substr(pos, o.console.find('\n', pos) - pos));
  }
  return o;
}

// Occurrences of `what` in text.
inline int count_of(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

// Splits text into lines (without line ends).
inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

}  // namespace shoalix::test
