#include "core/text_file.hpp"

#include <filesystem>
#include <sstream>
#include <system_error>

namespace shoalix {

InputText::OpenStatus InputText::open(const std::string& path_name, const std::string& on_disk) {
  const std::string& path = on_disk.empty() ? path_name : on_disk;
  name_ = path_name;
  opened_ = true;
  missing_ = false;
  line_number_ = 0;
  in_.reset();
  std::error_code ec;
  const auto st = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(st)) {
    missing_ = true;
    return OpenStatus::Missing;
  }
  if (std::filesystem::is_directory(st)) return OpenStatus::Failed;
  auto in = std::make_unique<std::ifstream>(path, std::ios::in | std::ios::binary);
  if (!*in) return OpenStatus::Failed;
  in_ = std::move(in);
  return OpenStatus::Ok;
}

void InputText::open_text(const std::string& path, std::string text) {
  name_ = path;
  opened_ = true;
  missing_ = false;
  line_number_ = 0;
  in_ = std::make_unique<std::istringstream>(std::move(text), std::ios::in | std::ios::binary);
}

bool InputText::read_line(std::string& line) {
  if (!in_) return false;
  if (!std::getline(*in_, line)) return false;
  ++line_number_;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

void InputText::rewind() {
  if (!in_) return;
  in_->clear();
  in_->seekg(0);
  line_number_ = 0;
}

InputText::Position InputText::position() const {
  Position p;
  p.line = line_number_;
  if (!in_) return p;
  // A stream that has met its end reports no offset: it stays at its end.
  if (in_->eof() || in_->fail()) {
    p.at_end = true;
    return p;
  }
  p.offset = static_cast<long long>(in_->tellg());
  return p;
}

void InputText::seek(const Position& p) {
  line_number_ = p.line;
  if (!in_) return;
  in_->clear();
  if (p.at_end) {
    in_->seekg(0, std::ios::end);
    in_->setstate(std::ios::eofbit);
  } else {
    in_->seekg(static_cast<std::streamoff>(p.offset));
  }
}

bool OutputText::open(const std::string& path) {
  auto out = std::make_unique<std::ofstream>(path, std::ios::out | std::ios::trunc | std::ios::binary);
  if (!*out) return false;
  out_ = std::move(out);
  if (!pending_.empty()) {
    *out_ << pending_;
    pending_.clear();
  }
  return true;
}

void OutputText::line(std::string_view text) {
  if (out_) {
    out_->write(text.data(), static_cast<std::streamsize>(text.size()));
    out_->put('\n');
  } else if (keep_) {
    pending_ += text;
    pending_ += '\n';
  }
}

void OutputText::write(std::string_view text) {
  if (out_) out_->write(text.data(), static_cast<std::streamsize>(text.size()));
  else if (keep_) pending_ += text;
}

void OutputText::flush() {
  if (out_) out_->flush();
}

void OutputText::close() {
  if (out_) out_->close();
  out_.reset();
}

}  // namespace shoalix
