/*
 * Keeps process-wide state: nine control parameters (1 latest error number, 2 control flag, 3
 * first output unit, 4 repeat limit, 5 unit count, 6 to 9 further units) and a ten-entry message
 * table with an overflow tally. xermsg checks a report, counts it through save_message, and prints
 * a framed block with xerprn, which writes each line to every output unit via write_all. Fatal
 * cases print the summary table and end in xerhlt, which throws Abort. xerprn breaks text at "$$"
 * marks and wraps long lines at blanks.
 */
#include "pchip/message.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "core/abort.hpp"
#include "core/text.hpp"
#include "pchip/format.hpp"
#include "pchip/machine.hpp"
#include "pchip/units.hpp"

namespace qw {
namespace {

// Defaults: flag 2, unit 0 (standing for the error message unit), repeat limit 10, one unit.
constexpr std::array<Int, 9> kInitialParameters = {0, 2, 0, 10, 1, 0, 0, 0, 0};
std::array<Int, 9> parameters = kInitialParameters;

// Reports share an entry only when all five key fields match; count tallies them.
struct TableEntry {
  std::string library, routine, message;  // 8, 8 and 20 characters
  Int nerr = 0, level = 0, count = 0;
};
constexpr int kTableSize = 10;
std::array<TableEntry, kTableSize> table;
int nmsg = 0;
Int kountx = 0;

// Cut or blank-pad to `n` characters.
std::string fixed(std::string_view s, std::size_t n) {
  std::string out(s.substr(0, std::min(n, s.size())));
  out.resize(n, ' ');
  return out;
}

// The package's output units, a unit 0 replaced by the error message unit.
std::array<Int, 5> output_units(Int& count) {
  std::array<Int, 5> units{};
  xgetua(units.data(), &count);
  const Int four = 4;
  for (Int i = 0; i < count; ++i) {
    // Only the first count entries are read; unit 0 maps to i1mach's entry 4.
    if (units[static_cast<std::size_t>(i)] == 0) units[static_cast<std::size_t>(i)] = i1mach(&four);
  }
  return units;
}

void write_all(std::string_view record) {
  Int count = 0;
  const auto units = output_units(count);
  for (Int i = 0; i < count; ++i) pchip_units::write_record(units[static_cast<std::size_t>(i)], record);
}

Int parameter(Int which) { return parameters[static_cast<std::size_t>(which - 1)]; }

// The table routine on plain texts.
Int save_message(std::string_view librar, std::string_view subrou, std::string_view messg, Int kflag, Int nerr,
                 Int level) {
  using pchip_format::int_field;
  // A kflag of 0 or below prints the summary on every unit, and only 0 then empties the table; an
  // empty table prints nothing.
  if (kflag <= 0) {
    if (nmsg == 0) return 0;
    Int count = 0;
    const auto units = output_units(count);
    for (Int u = 0; u < count; ++u) {
      const Int unit = units[static_cast<std::size_t>(u)];
      pchip_units::write_record(unit, "0          ERROR MESSAGE SUMMARY");
      pchip_units::write_record(unit, " LIBRARY    SUBROUTINE MESSAGE START             NERR     LEVEL     COUNT");
      for (int i = 0; i < nmsg; ++i) {
        const TableEntry& e = table[static_cast<std::size_t>(i)];
        pchip_units::write_record(unit, " " + e.library + "   " + e.routine + "   " + e.message +
                                            int_field(e.nerr, 10) + int_field(e.level, 10) +
                                            int_field(e.count, 10));
      }
      if (kountx != 0) {
        pchip_units::write_record(unit, "0OTHER ERRORS NOT INDIVIDUALLY TABULATED = " + int_field(kountx, 10));
      }
      pchip_units::write_record(unit, "");
    }
    if (kflag == 0) {
      nmsg = 0;
      kountx = 0;
    }
    return 0;
  }
  // Keys compare in cut or padded form, so texts equal in their first 8, 8 and 20 characters share
  // an entry.
  const std::string lib = fixed(librar, 8), sub = fixed(subrou, 8), mes = fixed(messg, 20);
  for (int i = 0; i < nmsg; ++i) {
    TableEntry& e = table[static_cast<std::size_t>(i)];
    if (e.library == lib && e.routine == sub && e.message == mes && e.nerr == nerr && e.level == level) {
      return ++e.count;
    }
  }
  // With all ten slots taken, a new key is only tallied in kountx and the caller gets 0.
  if (nmsg < kTableSize) {
    table[static_cast<std::size_t>(nmsg++)] = TableEntry{lib, sub, mes, nerr, level, 1};
    return 1;
  }
  ++kountx;
  return 0;
}

}  // namespace

Int j4save(const Int* iwhich, const Int* ivalue, const Logical* iset) {
  Int& slot = parameters[static_cast<std::size_t>(*iwhich - 1)];
  const Int old = slot;
  if (truth(iset, false)) slot = *ivalue;
  return old;
}

void xgetf(Int* kontrl) { *kontrl = parameter(2); }

void xgetua(Int* iunita, Int* n) {
  *n = parameter(5);
  // Unit 1 comes from slot 3, and units 2 to n come from slots 6 onward.
  for (Int i = 1; i <= *n; ++i) iunita[i - 1] = (i == 1) ? parameter(3) : parameter(i + 4);
}

void xsetf(const Int* kontrl) {
  // An out-of-range flag is reported at level 2, which always ends in xerhlt's throw.
  if (*kontrl >= -2 && *kontrl <= 2) {
    parameters[1] = *kontrl;
    return;
  }
  xermsg("SLATEC", "XSETF", "INVALID ARGUMENT = " + pchip_format::int_field(*kontrl, 8), 1, 2);
}

void xerdmp() { save_message(" ", " ", " ", 0, 0, 0); }

void xerhlt(const char* messg, TextLen messg_len) {
  // The package would stop the run here with status 1.
  const std::string_view what = rtrim(text(messg, messg_len));
  // A blank message gets a default abort text.
  throw Abort(what.empty() ? std::string("JOB ABORT DUE TO UNRECOVERED ERROR.") : std::string(what));
}

void xercnt(const char*, const char*, const char*, const Int*, const Int*, Int*, TextLen, TextLen, TextLen) {}

void fdump() {}

void xersve(const char* librar, const char* subrou, const char* messg, const Int* kflag, const Int* nerr,
            const Int* level, Int* icount, TextLen librar_len, TextLen subrou_len, TextLen messg_len) {
  *icount = save_message(text(librar, librar_len), text(subrou, subrou_len), text(messg, messg_len), *kflag,
                         *nerr, *level);
}

void xerprn(std::string_view prefix, Int npref, std::string_view messg, Int nwrap) {
  // The prefix is its first npref characters (all of it when npref is negative), at most 16; the
  // wrap width is clamped to 16..132.
  const std::size_t lpref = std::min<std::size_t>(16, npref < 0 ? prefix.size() : static_cast<std::size_t>(npref));
  const std::string head = fixed(prefix, lpref);
  const std::size_t lwrap = static_cast<std::size_t>(std::max(16, std::min(132, nwrap)));
  std::size_t lenmsg = messg.size();
  while (lenmsg > 0 && messg[lenmsg - 1] == ' ') --lenmsg;
  if (lenmsg == 0) {
    write_all(head + " ");
    return;
  }
  // Positions are 0-based here: `next` is the first character not yet printed.
  // A piece of `lpiece` characters that would leave text behind is shortened
  // at the last blank within it (searching from the character just after it),
  // and that blank is skipped.
  auto wrap_at_blank = [&](std::size_t next, std::size_t& lpiece, std::size_t& idelta) {
    idelta = 0;
    // Scans positions next+lpiece down to next+1; with no blank the piece is cut at lpiece and
    // nothing is skipped.
    for (std::size_t i = lpiece + 1; i >= 2; --i) {
      if (messg[next + i - 1] == ' ') {
        lpiece = i - 1;
        idelta = 1;
        return;
      }
    }
  };
  std::size_t next = 0;
  while (next < lenmsg) {
    const std::string_view rest = messg.substr(next, lenmsg - next);
    // A "$$" at the start is skipped without printing, one within the width ends the piece, and
    // one beyond the width is ignored for this line, which wraps at a blank.
    const std::size_t mark = rest.find("$$");
    std::size_t lpiece = 0, advance = 0;
    if (mark == std::string_view::npos) {
      std::size_t idelta = 0;
      lpiece = std::min(lwrap, rest.size());
      // Example: width 16 and "ABCDEFGHIJ KLMNOPQRS" (20 characters) print "ABCDEFGHIJ", skip the
      // blank, then print "KLMNOPQRS".
      if (lpiece < rest.size()) wrap_at_blank(next, lpiece, idelta);
      advance = lpiece + idelta;
    } else if (mark == 0) {
      next += 2;
      continue;
    } else if (mark + 1 > lwrap + 1) {
      std::size_t idelta = 0;
      lpiece = lwrap;
      wrap_at_blank(next, lpiece, idelta);
      advance = lpiece + idelta;
    } else {
      lpiece = mark;
      advance = lpiece + 2;
    }
    write_all(head + std::string(messg.substr(next, lpiece)));
    next += advance;
  }
}

void xerprn(const char* prefix, const Int* npref, const char* messg, const Int* nwrap, TextLen prefix_len,
            TextLen messg_len) {
  xerprn(text(prefix, prefix_len), *npref, text(messg, messg_len), *nwrap);
}

void xermsg(std::string_view librar, std::string_view subrou, std::string_view messg, Int nerr, Int level) {
  Int lkntrl = parameter(2);
  const Int maxmes = parameter(4);

  // An invalid error number or level prints a fatal block, dumps the table and throws.
  if (nerr < -9999999 || nerr > 99999999 || nerr == 0 || level < -1 || level > 2) {
    xerprn(" ***", -1,
           "FATAL ERROR IN...$$ XERMSG -- INVALID ERROR NUMBER OR LEVEL$$ JOB ABORT DUE TO FATAL ERROR.", 72);
    save_message(" ", " ", " ", 0, 0, 0);
    const std::string_view halt = "XERMSG -- INVALID ERROR NUMBER OR LEVEL";
    xerhlt(halt.data(), halt.size());
  }

  parameters[0] = nerr;
  const Int kount = save_message(librar, subrou, messg, 1, nerr, level);
  // Level -1 messages print only on their first occurrence.
  if (level == -1 && kount > 1) return;

  {
    Int k = lkntrl;
    const std::string lib8 = fixed(librar, 8), sub8 = fixed(subrou, 8), mes20 = fixed(messg, 20);
    xercnt(lib8.data(), sub8.data(), mes20.data(), &nerr, &level, &k, 8, 8, 20);
  }
  // A positive flag prints the long block with the level line and error number, and a negative one
  // prints the short block; a magnitude of 2 also stops level-1 errors.
  lkntrl = std::max(-2, std::min(2, lkntrl));
  const Int mkntrl = lkntrl < 0 ? -lkntrl : lkntrl;

  // Output is suppressed when the flag is 0 (below level 2) or the count passes the repeat limit:
  // always for level 0, for level 1 only at magnitude 1, and for level 2 only past max(1, limit).
  const bool silent = (level < 2 && lkntrl == 0) || (level == 0 && kount > maxmes) ||
                      (level == 1 && kount > maxmes && mkntrl == 1) ||
                      (level == 2 && kount > std::max(1, maxmes));
  if (!silent) {
    if (lkntrl != 0) {
      std::string line = "MESSAGE FROM ROUTINE ";
      line += subrou.substr(0, std::min<std::size_t>(16, subrou.size()));
      line += " IN LIBRARY ";
      line += librar.substr(0, std::min<std::size_t>(16, librar.size()));
      line += ".";
      xerprn(" ***", -1, line, 72);
    }
    if (lkntrl > 0) {
      std::string line = level <= 0 ? "INFORMATIVE MESSAGE," : level == 1 ? "POTENTIALLY RECOVERABLE ERROR,"
                                                                          : "FATAL ERROR,";
      const bool aborts = (mkntrl == 2 && level >= 1) || (mkntrl == 1 && level == 2);
      line += aborts ? " PROG ABORTED," : " PROG CONTINUES,";
      line += " TRACEBACK REQUESTED";
      xerprn(" ***", -1, line, 72);
    }
    xerprn(" *  ", -1, messg, 72);
    if (lkntrl > 0) {
      xerprn(" *  ", -1, "ERROR NUMBER = " + std::to_string(nerr), 72);
      fdump();
    }
    if (lkntrl != 0) {
      xerprn(" *  ", -1, " ", 72);
      xerprn(" ***", -1, "END OF MESSAGE", 72);
      xerprn("    ", 0, " ", 72);
    }
  }

  // Example with the defaults (flag 2, limit 10): a first level-1 report prints the full block,
  // passes this test because the magnitude is 2, prints the abort line and summary, and throws.
  if (level <= 0 || (level == 1 && mkntrl <= 1)) return;

  // The abort line and summary appear only with a positive flag and before the count reaches the
  // limit.
  if (lkntrl > 0 && kount < std::max(1, maxmes)) {
    xerprn(" ***", -1, level == 1 ? "JOB ABORT DUE TO UNRECOVERED ERROR." : "JOB ABORT DUE TO FATAL ERROR.", 72);
    // A kflag of -1 prints the summary without clearing it.
    save_message(librar, subrou, messg, -1, 0, 0);
  }
  // The thrown text is the routine and message with trailing blanks removed.
  const std::string halt = std::string(rtrim(subrou)) + ": " + std::string(rtrim(messg));
  xerhlt(halt.data(), halt.size());
}

void xermsg(const char* librar, const char* subrou, const char* messg, const Int* nerr, const Int* level,
            TextLen librar_len, TextLen subrou_len, TextLen messg_len) {
  xermsg(text(librar, librar_len), text(subrou, subrou_len), text(messg, messg_len), *nerr, *level);
}

void xermsg_reset_state() {
  parameters = kInitialParameters;
  nmsg = 0;
  kountx = 0;
}

}  // namespace qw
