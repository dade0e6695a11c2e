#include "io/file_units.hpp"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string_view>
#include <vector>

#include "core/text.hpp"

namespace qw {
namespace {

struct UnitFile {
  std::string name;
  std::vector<std::string> lines;
  std::size_t next = 0;      // index of the line the next read returns
  bool end_met = false;      // the last read met the end of the file
  std::string_view encoding;  // what the bytes are when no 8-bit text (foreign_encoding)
};

// Units 0..kLastUnit; an empty slot is a unit that is not open.
std::array<std::unique_ptr<UnitFile>, kLastUnit + 1>& table() {
  static std::array<std::unique_ptr<UnitFile>, kLastUnit + 1> units;
  return units;
}

UnitFile* file_of(Int unit) {
  if (unit < 0 || unit > kLastUnit) return nullptr;
  return table()[static_cast<std::size_t>(unit)].get();
}

}  // namespace

bool unit_is_open(Int unit) { return unit == kStdOutUnit || file_of(unit) != nullptr; }

namespace {

// What a file's bytes are when they are no 8-bit text: a byte-order mark of
// UTF-32 or UTF-16 (as some editors save), or NUL bytes; empty otherwise.
std::string_view foreign_encoding(std::string_view content) {
  constexpr std::string_view kUtf32Le("\xFF\xFE\0\0", 4), kUtf32Be("\0\0\xFE\xFF", 4);
  if (content.starts_with(kUtf32Le) || content.starts_with(kUtf32Be)) return "UTF-32";
  if (content.starts_with("\xFF\xFE") || content.starts_with("\xFE\xFF")) return "UTF-16";
  if (content.find('\0') != std::string_view::npos) return "NUL bytes";
  return {};
}

}  // namespace

bool open_unit(Int unit, const std::string& path) {
  if (unit < 0 || unit > kLastUnit || unit_is_open(unit)) return false;
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  auto file = std::make_unique<UnitFile>();
  file->name = path;
  std::string content;
  const auto size = std::filesystem::file_size(path, ec);
  if (!ec) content.resize(static_cast<std::size_t>(size));
  in.read(content.data(), static_cast<std::streamsize>(content.size()));
  content.resize(static_cast<std::size_t>(in.gcount()));
  // A file that grew since its size was taken is read to its end.
  if (in) content.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) return false;
  file->encoding = foreign_encoding(content);
  // A UTF-8 byte-order mark, which some editors write first, is no text.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  std::size_t start = std::string_view(content).starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  // A line ends at LF, at CR LF (Windows) or at CR alone (old Macintosh),
  // mixed as they come in one file; CRs right before an LF are part of its
  // line end (CR CR LF is one).
  while (start < content.size()) {
    const std::size_t stop = std::min(content.find_first_of("\r\n", start), content.size());
    std::size_t next = stop + 1;
    if (stop < content.size() && content[stop] == '\r') {
      const std::size_t after = content.find_first_not_of('\r', stop);
      if (after != std::string::npos && content[after] == '\n') next = after + 1;
    }
    file->lines.emplace_back(content, start, stop - start);
    start = next;
  }
  table()[static_cast<std::size_t>(unit)] = std::move(file);
  return true;
}

std::string_view unit_encoding(Int unit) {
  const UnitFile* file = file_of(unit);
  return file ? file->encoding : std::string_view();
}

void close_unit(Int unit) {
  if (file_of(unit)) table()[static_cast<std::size_t>(unit)].reset();
}

LineRead read_line(Int unit, std::string& line, std::size_t width) {
  UnitFile* file = file_of(unit);
  if (!file) return LineRead::error;
  if (file->next >= file->lines.size()) {
    file->end_met = true;
    line.assign(width, ' ');
    return LineRead::end;
  }
  file->end_met = false;
  line = file->lines[file->next++];
  if (width > 0) line.resize(width, ' ');
  return LineRead::ok;
}

bool step_back(Int unit) {
  UnitFile* file = file_of(unit);
  if (!file) return false;
  if (file->end_met) {
    file->end_met = false;
    return true;
  }
  if (file->next == 0) return false;
  --file->next;
  return true;
}

bool at_start(Int unit) {
  const UnitFile* file = file_of(unit);
  return !file || (file->next == 0 && !file->end_met);
}

std::size_t line_number(Int unit) {
  const UnitFile* file = file_of(unit);
  return file ? file->next : 0;
}

std::string line_at(Int unit, std::size_t number) {
  const UnitFile* file = file_of(unit);
  if (!file || number < 1 || number > file->lines.size()) return {};
  return file->lines[number - 1];
}

std::string unit_path(Int unit) {
  const UnitFile* file = file_of(unit);
  return file ? file->name : std::string();
}

void rewind_unit(Int unit) {
  if (UnitFile* file = file_of(unit)) {
    file->next = 0;
    file->end_met = false;
  }
}

Int open_on_free_unit(const std::string& path) {
  const Int unit = GetFreeUnitNumber(&kFirstUnit, &kLastUnit);
  if (unit < 0 || !open_unit(unit, path)) return -1;
  return unit;
}

Int getunitnumber(const char* filename, TextLen filename_len) {
  const std::string_view name = rtrim(text(filename, filename_len));
  for (Int unit = 0; unit <= kLastUnit; ++unit) {
    const UnitFile* file = file_of(unit);
    if (file && file->name == name) return unit;
  }
  return -1;
}

Int GetFreeUnitNumber(const Int* first, const Int* last) {
  for (Long unit = *first; unit <= *last; ++unit) {
    if (!unit_is_open(static_cast<Int>(unit))) return static_cast<Int>(unit);
  }
  return -1;
}

}  // namespace qw
