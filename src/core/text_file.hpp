// Sequential text files.
//
// InputText reads a named file line by line. A file that does not exist is
// not created: it reads as an empty file. OutputText writes lines; lines
// written before the file is opened are kept and written when it opens.
#pragma once

#include <fstream>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace shoalix {

class InputText {
 public:
  enum class OpenStatus { Ok, Missing, Failed };

  // Opens `path` for reading. Missing files read as empty; a path that names
  // something that cannot be read (a folder, no permission) fails. The file
  // system sees `on_disk` when given (the name stays `path`).
  OpenStatus open(const std::string& path, const std::string& on_disk = {});
  // Reads `text` as the content of a file named `path`.
  void open_text(const std::string& path, std::string text);
  bool is_open() const { return opened_; }
  // Opened by a name that names no file (it reads as empty).
  bool missing() const { return missing_; }
  const std::string& name() const { return name_; }
  // Number of the line read last (0 before the first, and after a rewind).
  long line_number() const { return line_number_; }
  // Next line without its line end; false at the end of the data.
  bool read_line(std::string& line);
  // Back to the first line.
  void rewind();
  // Where the next read starts: the byte offset in the file, the number of
  // the line read last, and whether the end of the data was met.
  struct Position {
    long long offset = 0;
    long line = 0;
    bool at_end = false;
  };
  Position position() const;
  // Reads on from a position taken from a file of the same content.
  void seek(const Position& p);
  // Reader for the free-format routines.
  auto source() {
    return [this](std::string& line) { return read_line(line); };
  }

 private:
  std::string name_;
  bool opened_ = false;
  bool missing_ = false;
  long line_number_ = 0;
  std::unique_ptr<std::istream> in_;
};

class OutputText {
 public:
  // Creates or replaces `path`; false when it cannot be opened. Lines kept
  // before the open are written first.
  bool open(const std::string& path);
  bool is_open() const { return out_ != nullptr; }
  void line(std::string_view text);
  void lines(const std::vector<std::string>& texts) {
    for (const auto& t : texts) line(t);
  }
  // Writes raw text (one or more complete lines) in one call.
  void write(std::string_view text);
  void flush();
  void close();
  // Drops kept lines (no file will be opened).
  void discard_pending() { pending_.clear(); }
  void keep_until_open(bool keep) { keep_ = keep; }

 private:
  std::unique_ptr<std::ofstream> out_;
  std::string pending_;
  bool keep_ = true;
};

}  // namespace shoalix
