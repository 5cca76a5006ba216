// Reading of free-format (list-directed) values.
//
// Values are separated by blanks, tabs or commas; a slash ends the values of
// a read where an item would start; text items may be quoted with ' or "; r*value repeats a value and
// r* (or an empty item between two commas) leaves the target unchanged.
// Numbers are checked strictly: an integer target takes an optional sign and
// digits only; a real target takes the usual decimal forms with an optional
// exponent (E or D). Values out of range of their type are invalid.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace shoalix {

bool parse_int(std::string_view text, int& value);
bool parse_real(std::string_view text, double& value);
bool parse_float(std::string_view text, float& value);

// Splits one record into items.
class ItemScanner {
 public:
  enum class Kind { Value, Null, End };
  struct Item {
    Kind kind = Kind::End;
    std::string text;
  };

  // With slash_ends false a slash is an ordinary character (records whose
  // items include file names).
  explicit ItemScanner(std::string_view record, bool slash_ends = true)
      : rec_(record), slash_ends_(slash_ends) {}
  // Next item of the record; End at the end of the record or at a slash.
  Item next();
  bool slash_seen() const { return slash_; }

 private:
  std::string_view rec_;
  std::size_t pos_ = 0;
  bool slash_ends_ = true;
  bool slash_ = false;
  bool after_value_ = false;  // a separator comma after a value is not a null item
  int repeat_left_ = 0;
  Item repeat_item_;
};

enum class ReadStatus { Ok, EndOfData, BadValue };

// Reads up to n items from a sequence of records (lines). The read starts on
// a new record and continues on the following records until n items have
// been taken or a slash ends it; what is left on the last record is skipped.
// source(std::string&) yields the next record and returns false at the end of
// the data. store(i, text) stores item i (1..n) and returns false when the
// text is not a valid value. Null items leave item i unchanged.
template <class Source, class Store>
ReadStatus read_items(Source&& source, int n, Store&& store, bool slash_ends = true) {
  std::string line;
  if (n <= 0) return ReadStatus::Ok;
  if (!source(line)) return ReadStatus::EndOfData;
  ItemScanner scan(line, slash_ends);
  for (int i = 1; i <= n;) {
    ItemScanner::Item item = scan.next();
    if (item.kind == ItemScanner::Kind::End) {
      if (scan.slash_seen()) return ReadStatus::Ok;
      if (!source(line)) return ReadStatus::EndOfData;
      scan = ItemScanner(line, slash_ends);
      continue;
    }
    if (item.kind == ItemScanner::Kind::Value && !store(i, item.text)) return ReadStatus::BadValue;
    ++i;
  }
  return ReadStatus::Ok;
}

// Reads up to n items from one record; a record that ends before n items is
// accepted with the items read so far.
template <class Store>
ReadStatus read_record_items(std::string_view record, int n, Store&& store,
                             bool slash_ends = true) {
  bool given = false;
  auto source = [&](std::string& line) {
    if (given) return false;
    given = true;
    line.assign(record);
    return true;
  };
  ReadStatus status = read_items(source, n, store, slash_ends);
  return status == ReadStatus::EndOfData && given ? ReadStatus::Ok : status;
}

}  // namespace shoalix
