/*
 * Reads the free-format data blocks that follow a keyword line of the card files. getsizeofdata
 * first reads ahead to count the block's items and then steps the unit back to where it was.
 * read_block then sizes its vector to that count and fills it from the following lines, leaving
 * the unit on the line that ends the block. The card readers use read_data_block, which reports a
 * bad item by file, line and keyword. The native entries use the primitive message and copy the
 * values into the caller's arrays.
 */
#include "io/data_blocks.hpp"

#include <algorithm>
#include <cstdio>
#include <string>
#include <type_traits>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/text.hpp"
#include "io/card_files.hpp"
#include "io/file_units.hpp"
#include "io/free_format.hpp"

namespace qw {
namespace {

constexpr const char* kReadAdvice = "Read operation exited with an error.";

// Whether the line ends a data block ended by the lines that begin with one
// of the characters `stops`: "+" stands for a keyword line (indented or
// not; "+1.5" is a value), any other character for itself in column 1.
bool ends_block(std::string_view stops, const std::string& line) {
  if (line.empty()) return false;
  // A "+" in column 1 never stands for itself, so "+1.5" stays a value; a plus line ends the block
  // only when is_keyword_line takes it for a keyword line.
  if (line[0] != '+' && stops.find(line[0]) != std::string_view::npos) return true;
  return stops.find('+') != std::string_view::npos && is_keyword_line(line);
}

constexpr std::string_view kBlockStops = "*+";

// How a value that does not read is recorded: by the primitives' own
// message, or, for the card readers, naming the file, the line and the
// keyword whose block it is.
enum class Report { primitive, card };

template <class T>
void record_bad_item(Report report, Int unit, std::size_t keyword_line, Int item,
                     const std::vector<std::string_view>& fields) {
  if (report == Report::primitive) {
    record_error(kError, "Error: Error in GetDataPoints", kReadAdvice);
    return;
  }
  // `item` is the 0-based field index on the line, while messages count from 1: a third field
  // "abc" read as Real gives "'abc' is no number." with item 3.
  const auto k = static_cast<std::size_t>(item);
  std::string what;
  if (k < fields.size() && !fields[k].empty()) {
    what.append(1, '\'').append(fields[k].substr(0, 16));
    what.append(std::is_same_v<T, Int> ? "' is no integer." : "' is no number.");
  } else {
    what.append("value ").append(std::to_string(item + 1)).append(" missing.");
  }
  record_card_fault(unit, line_number(unit), keyword_line, what, item + 1);
}

template <class T>
bool read_block(Int unit, std::vector<T>& values, Report report, std::vector<std::size_t>* lines = nullptr) {
  static const Int two = 2;
  // The caller has just read the keyword line, so the number of the last line read is that keyword
  // line's number.
  const std::size_t keyword_line = line_number(unit);
  // The count is taken before any value is read, so `values` is sized only once and the loop below
  // can never write past it.
  const Int count = getsizeofdata(&unit, "*+", &two, 2);
  values.assign(count_of(count), T{0});
  if (lines != nullptr) lines->assign(values.size(), 0);
  std::size_t filled = 0;
  std::string line;
  std::vector<std::string_view> fields;
  for (;;) {
    const LineRead status = read_line(unit, line, 0);
    if (status == LineRead::error) {
      record_error(kError, "Error: Error in GetDataPoints", kReadAdvice);
      values.clear();
      if (lines != nullptr) lines->clear();
      return false;
    }
    // The end of the file ends a block just as a "*" or keyword line does.
    if (status == LineRead::end || ends_block(kBlockStops, line)) break;
    data_line_items(line, fields);
    const Int items = static_cast<Int>(fields.size());
    // `filled` runs on across lines, so values are stored in order; the loop stops once every
    // counted slot holds a value.
    for (Int i = 0; i < items && filled < values.size(); ++i, ++filled) {
      const auto k = static_cast<std::size_t>(i);
      if (lines != nullptr) (*lines)[filled] = line_number(unit);
      if (!read_value(fields[k], values[filled])) {
        // An item that is no number of the type: the value stays 0.
        record_bad_item<T>(report, unit, keyword_line, i, fields);
        values[filled] = T{0};
      }
    }
  }
  // Stepping back lets the next read return the line that ended the block. At the end of the file,
  // the step only clears the end mark.
  step_back(unit);
  return true;
}

template <class T>
void copy_block(const Int* fileid, T* outdata, const Int* n) {
  std::vector<T> values;
  if (!read_block(*fileid, values, Report::primitive)) return;
  // The block's values, no more than the output holds.
  const std::size_t m = std::min(values.size(), count_of(*n));
  std::copy_n(values.begin(), m, outdata);
}

}  // namespace

bool read_data_block(Int unit, std::vector<Real>& values) { return read_block(unit, values, Report::card); }
bool read_data_block(Int unit, std::vector<Int>& values) { return read_block(unit, values, Report::card); }
bool read_data_block(Int unit, std::vector<Real>& values, std::vector<std::size_t>& lines) {
  return read_block(unit, values, Report::card, &lines);
}

void record_card_fault(Int unit, std::size_t line, std::size_t keyword_line, std::string_view what, Int item,
                       Int level) {
  // A keyword_line of 0 means the block has no keyword line, so no keyword is named in the
  // message.
  const std::string keyword = keyword_line > 0 ? std::string(rtrim(KeywordLine(line_at(unit, keyword_line)).keyword))
                                               : std::string();
  record_card_fault(unit_path(unit), line, keyword, what, item, level);
}

void record_card_fault(std::string_view path, std::size_t line, std::string_view keyword, std::string_view what,
                       Int item, Int level) {
  std::string head = file_label(path);
  if (line > 0) head.append(" line ").append(std::to_string(line));
  // The keyword is cut to 24 characters, which keeps the file name and line number in the record.
  if (!keyword.empty()) head.append(", ").append(keyword.substr(0, 24));
  head += ':';
  std::string detail(1, ' ');
  detail += what;
  record_error(level, head, detail, {static_cast<Int>(line), item});
}

std::string message_number(Real value) {
  char text[32];
  // "%.6g" gives six significant digits: 0.1234567 shows as "0.123457".
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

Int getsizeofdata(const Int* fileid, const char* skeys, const Int* ls, TextLen skeys_len) {
  const std::string_view stops = text(skeys, std::min<std::size_t>(count_of(*ls), skeys_len));
  Long sum = 0;
  std::size_t lines_read = 0;
  std::string line;
  for (;;) {
    const LineRead status = read_line(*fileid, line, 0);
    ++lines_read;
    // A unit that cannot be read gives nothing but read errors: that ends the block too.
    if (status != LineRead::ok) break;
    if (ends_block(stops, line)) break;
    sum += static_cast<Long>(count_data_line_items(line));
  }
  // There is one step back for each read, including the read that ended the block, so the position
  // returns to where it was. For example, two data lines and then a keyword line take three reads
  // and three steps back.
  for (std::size_t i = 0; i < lines_read; ++i) step_back(*fileid);
  // The count is summed as Long and capped at kIntFill, so a huge block cannot overflow Int.
  return static_cast<Int>(std::min<Long>(sum, kIntFill));
}

void real_getdatapoints(const Int* fileid, Real* outdata, const Int* n) { copy_block(fileid, outdata, n); }

void int_getdatapoints(const Int* fileid, Int* outdata, const Int* n) { copy_block(fileid, outdata, n); }

void getddsfromfile(const Int* fileid, Real* xdds, const Int* nplies) {
  std::vector<Real> v;
  if (!read_block(*fileid, v, Report::primitive)) return;
  store_dds(v, xdds, *nplies);
}

void store_dds(const std::vector<Real>& v, Real* xdds, Int nplies) {
  // Only whole groups of four count, and at most one group per ply. With 10 values and 3 plies
  // there are 2 groups, and values 9 and 10 are left unused.
  const Int groups = std::min<Int>(static_cast<Int>(v.size() / 4), std::max<Int>(nplies, 0));
  auto dds = mat(xdds, 3, std::max<Int>(nplies, 0));
  for (Int j = 1; j <= groups; ++j) {
    dds(1, j) = v[static_cast<std::size_t>(4 * j - 3)];  // v(4j-2), counted from 1
    dds(2, j) = v[static_cast<std::size_t>(4 * j - 2)];  // v(4j-1)
  }
}

void getxydatapoints(const Int* fileid, Real* xydata, const Int* ndata, const Int* nrows) {
  static const Int two = 2;
  const Int count = getsizeofdata(fileid, "*+", &two, 2);
  // nrows must equal count/ndata under integer division. With 7 values and ndata 2, nrows must be
  // 3, and only 6 values are stored.
  if (*ndata < 1 || *nrows < 0 || *nrows != count / *ndata) {
    record_error(kError, "Error: Error in GetXYDataPoints", kReadAdvice);
    return;
  }
  std::vector<Real> v;
  if (!read_block(*fileid, v, Report::primitive)) return;
  auto table = mat(xydata, *ndata, *nrows);
  const std::size_t used = std::min(v.size(), static_cast<std::size_t>(*ndata) * static_cast<std::size_t>(*nrows));
  for (std::size_t k = 0; k < used; ++k) {
    // Consecutive values fill one row of nrows columns at a time. With nrows 3, value k=4 goes to
    // row 2, column 2.
    const auto row = static_cast<Int>(k / static_cast<std::size_t>(*nrows)) + 1;
    const auto col = static_cast<Int>(k % static_cast<std::size_t>(*nrows)) + 1;
    table(row, col) = v[k];
  }
}

}  // namespace qw
