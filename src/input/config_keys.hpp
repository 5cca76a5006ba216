// The configuration keys: one table of key, value form, topic, default and
// handler drives the configuration reader; the user guide's key reference is
// checked against the same table.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/array.hpp"

namespace shoalix {

struct Model;

enum class ValueForm {
  Marker,        // no value; marks the file
  Real,          // one free-format real
  Integer,       // one free-format integer
  RealList,      // free-format list of reals on one line
  IntegerList,   // free-format list of integers on one line
  IntegerField,  // one integer in the first 8 characters
  LogicalField,  // one logical in the first 7 characters
  Text,          // text, cut to the target width
  FileName,      // text; a leading double quote allows blanks up to the next one
  Record,        // several free-format values of different kinds
};

const char* value_form_name(ValueForm form);

// What the file a key names is to the run.
enum class FileUse {
  None,    // the key names no file
  Input,   // a file the run reads
  Output,  // a file the run writes
};

// The reader's private state, reset at every call of the reader.
struct ReaderState {
  std::unordered_map<std::string, int> counts;  // running counts of the list keys
  float drday = 0.0f;       // duration of the next dredging volume (days)
  bool drday_seen = false;
  bool last_ddg_zero = false;  // the latest DDG value read was zero
};

// The line being handled.
class KeyLine {
 public:
  KeyLine(Model& model, std::string_view record, std::string_view value, ReaderState& state)
      : m(model), reader(state), record_(record), value_(value) {}

  Model& m;
  ReaderState& reader;

  // Stops the run with "Invalid config data: " and the start of the line.
  [[noreturn]] void invalid() const;
  // Stops the run when a list grows beyond its capacity.
  [[noreturn]] void too_many(std::string_view key, int limit) const;

  // Value readers; each stops the run on a value that cannot be read. The
  // free-format readers leave the target unchanged when no value is given.
  void real(float& target) const;
  void real(double& target) const;
  void integer(int& target) const;
  int integer_field() const;
  bool logical_field() const;
  std::string text(std::size_t width) const;
  std::string file_name() const;
  void real_list(Array1<float>& target) const;
  void integer_list(Array1<int>& target) const;
  // Free-format items of a record (texts kept as they stand).
  std::vector<std::string> items(int n) const;
  // The file name of a record's item as a handler takes it (at most 255
  // characters, trailing blanks gone).
  static std::string record_file(const std::string& item);

  // Running count of a list key, starting at 0 for every run.
  int& count(const std::string& key) { return reader.counts[key]; }

  std::string_view value() const { return value_; }

 private:
  std::string_view record_;
  std::string_view value_;
};

struct ConfigKey {
  const char* name;
  ValueForm form;
  const char* topic;
  const char* default_value;
  void (*apply)(KeyLine& line);
  // A key beyond the original key set: documented with the other
  // extensions in the user guide.
  bool extension = false;
  // The file a line of the key names, and where its name stands: 0 the
  // whole value (a file name), k >= 1 the k-th free-format item of the
  // record.
  FileUse file = FileUse::None;
  int file_item = 0;
};

// The file a line of key `k` names, as the key's handler takes it (empty
// for a key that names none); `items` receives the free-format items the
// handler reads from a record that names a file (left empty otherwise).
std::string named_file(const ConfigKey& k, const KeyLine& line, std::vector<std::string>& items);

// Every recognised key.
const std::vector<ConfigKey>& config_keys();
// The key of that (upper-case) name, or nullptr.
const ConfigKey* find_config_key(std::string_view name);
// The key nearest to an (upper-case) name that is no key, when one is close:
// at most one edit (a letter added, left out, changed, or two neighbours
// swapped) for names of up to four letters, two for longer ones; the first
// of the table among equally near keys. nullptr when none is that close.
const ConfigKey* nearest_config_key(std::string_view name);

}  // namespace shoalix
