// How the library leaves a routine early.
//
// The library never ends the process. Paths that would stop a stand-alone
// program (an unrecoverable input, a failed formatted write, a fatal report of
// the interpolation package) throw `Abort`; the Python layer turns it into its
// error class with the same message. When a call-back into the host failed,
// `HostException` unwinds every library frame up to the routine's caller,
// which then reports the host's own pending exception. Memory exhaustion is
// std::bad_alloc. Library frames release what they hold through RAII.
#pragma once

#include <stdexcept>
#include <string>

namespace qw {

class Abort : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class HostException : public std::exception {
 public:
  const char* what() const noexcept override { return "exception raised by the host"; }
};

}  // namespace qw
