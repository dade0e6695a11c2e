// The cubic Hermite package's own message facility.
//
// A report prints a framed block on the package's output units, counts the
// message in a table of up to 10 entries, and by its level and the control
// flag either returns to the reporting routine or ends the run. This library
// never ends the process: where the package would stop (`xerhlt`), it throws
// qw::Abort carrying the message, after the block and the summary table have
// been printed. From Python that surfaces as the module's error class; native
// callers see the exception.
//
// State (the nine control parameters of `j4save` and the message table) is
// process-wide and unguarded, like the shared records.
#pragma once

#include <string_view>

#include "core/native.hpp"

namespace qw {

// Native entries.
void xermsg(const char* librar, const char* subrou, const char* messg, const Int* nerr, const Int* level,
            TextLen librar_len, TextLen subrou_len, TextLen messg_len);
void xerprn(const char* prefix, const Int* npref, const char* messg, const Int* nwrap, TextLen prefix_len,
            TextLen messg_len);
void xersve(const char* librar, const char* subrou, const char* messg, const Int* kflag, const Int* nerr,
            const Int* level, Int* icount, TextLen librar_len, TextLen subrou_len, TextLen messg_len);
Int j4save(const Int* iwhich, const Int* ivalue, const Logical* iset);
void xsetf(const Int* kontrl);
void xgetf(Int* kontrl);
void xgetua(Int* iunita, Int* n);
void xerdmp();
void xerhlt(const char* messg, TextLen messg_len);
void xercnt(const char* librar, const char* subrou, const char* messg, const Int* nerr, const Int* level,
            Int* kontrl, TextLen librar_len, TextLen subrou_len, TextLen messg_len);
void fdump();

// Convenience forms for the package's own routines.
void xermsg(std::string_view librar, std::string_view subrou, std::string_view messg, Int nerr, Int level);
void xerprn(std::string_view prefix, Int npref, std::string_view messg, Int nwrap);

// Restores the control parameters and clears the message table, as at load
// (for tests that must start from the initial state).
void xermsg_reset_state();

}  // namespace qw
