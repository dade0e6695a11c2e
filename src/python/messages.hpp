// The messages of the calling convention whose exact text callers see.
//
// These texts cannot change, not even by a blank or a newline: programs
// written against the convention match them, and some callers take them
// apart (the routine's qualified name, the ordinal word, the argument's name,
// the extents). Their oddities are part of the text: "11st", the missing blank
// before a back-quote, "_qwelta._qwelta.", the trailing newlines, "(siz)" and
// the like. Change none of them; a new message goes elsewhere. Formats are for
// PyErr_Format or PySys_WriteStderr (%U a Python str), or std::snprintf where
// noted; the functions build the texts that name arguments.
#pragma once

#include <string>

namespace qw::py::msg {

// "1st argument", "12nd keyword": an argument's position among the required
// arguments or the optional ones, the suffix chosen by the last digit alone.
inline std::string ordinal(int position, const char* word) {
  static constexpr const char* suffixes[] = {"th", "st", "nd", "rd", "th", "th", "th", "th", "th", "th"};
  return std::to_string(position) + suffixes[position % 10] + " " + word;
}

// ---- the argument parser (formats, the routine's qualified name first) ------
inline constexpr char kTakesAtMost[] = "%s() takes at most %d arguments (%zd given)";
inline constexpr char kMissingArgument[] = "%s() missing required argument '%s' (pos %d)";
inline constexpr char kInvalidKeyword[] = "'%U' is an invalid keyword argument for %s()";
inline constexpr char kGivenTwice[] = "argument for %s() given by name ('%U') and position (%d)";
inline constexpr char kKeywordNotInt[] = "%s() argument '%U' must be int, not %s";
inline constexpr char kKeywordNotTuple[] = "%s() argument '%U' must be tuple, not %s";
inline constexpr char kIntTooLarge[] = "Python int too large to convert to C int";

// ---- scalars and texts ------------------------------------------------------
// `type`: int, double or complex_double.
inline std::string scalar_failed(const std::string& qualname, const std::string& ordinal, const std::string& name,
                                 const char* type) {
  return qualname + "() " + ordinal + " (" + name + ") can't be converted to " + type;
}
inline std::string text_failed(const std::string& qualname, const std::string& ordinal, const std::string& name) {
  return "string_from_pyobj failed in converting " + ordinal + "`" + name + "' of " + qualname + " to C string";
}
inline constexpr char kNonContiguous[] = "array object is non-contiguous.";
inline constexpr char kInplaceNotWriteable[] = "failed to initialize intent(inout) array -- input not writeable";

// ---- arrays -----------------------------------------------------------------
// The head of the same-rank shape message; `who`: "the <ordinal> `<name>`" or
// "the hidden `<name>`".
inline std::string array_failed(const std::string& qualname, const std::string& who) {
  return "_qwelta." + qualname + ": failed to create array from " + who;
}
inline constexpr char kFixedDimension[] = " -- %d-th dimension must be fixed to %zd but got %zd";  // snprintf
inline constexpr char kFixedDimensionFolded[] =
    " -- %d-th dimension must be fixed to %zd but got %zd (real index=%d)\n";  // snprintf
inline constexpr char kFixedDimensionBare[] = "%d-th dimension must be fixed to %zd but got %zd\n";
inline constexpr char kUndefinedDimension[] = "%d-th dimension must be %zd but got 0 (not defined).\n";
inline constexpr char kUnexpectedSize[] = "unexpected array size: new_size=%zd, got array with arr_size=%zd\n";
inline constexpr char kUnexpectedSizeFree[] =
    "unexpected array size: new_size=%zd, got array with arr_size=%zd (maybe too many free indices)\n";
inline constexpr char kTooManyAxes[] = "too many axes: %d (effrank=%d), expected rank=%d\n";
// snprintf; then " %zd" per declared extent, kFoldedSizeMiddle, " %zd" per
// axis of the input and kFoldedSizeTail.
inline constexpr char kFoldedSize[] =
    "unexpected array size: size=%zd, arr_size=%zd, rank=%d, effrank=%d, arr.nd=%d, dims=[";
inline constexpr char kFoldedSizeMiddle[] = " ], arr.dims=[";
inline constexpr char kFoldedSizeTail[] = " ]\n";
// An in-place array that does not qualify: the head, then every reason that applies.
inline constexpr char kInplaceFailed[] = "failed to initialize intent(inout) array";
inline constexpr char kNotFortranContiguous[] = " -- input not fortran contiguous";
inline constexpr char kNotWriteable[] = " -- input not writeable";
inline std::string wrong_elsize(int expected, int got) {
  return " -- expected elsize=" + std::to_string(expected) + " but got " + std::to_string(got);
}
inline std::string not_compatible(char got, char expected) {
  return std::string(" -- input '") + got + "' not compatible to '" + expected + "'";
}
inline std::string not_aligned(int alignment) { return " -- input not " + std::to_string(alignment) + "-aligned"; }
inline constexpr char kNotNativeOrder[] = " -- input not in native byte order";
inline constexpr char kNotAnArray[] =
    "failed to initialize intent(inout|inplace|cache) array, input '%s' object is not an array";
// Then "<extent>," per axis and ")".
inline constexpr char kUndefinedDims[] =
    "failed to create intent(cache|hide)|optional array-- must have defined dimensions but got (";
inline std::string init_failed(const std::string& ordinal, const std::string& name) {
  return "Initialization of " + ordinal + " " + name + " failed (initforcomb).";
}

// ---- checks -----------------------------------------------------------------
inline std::string dimension_check_failed(const std::string& dimension_default, const std::string& name,
                                          const std::string& ordinal, const std::string& routine, int value) {
  return "(" + dimension_default + " == " + name + ") failed for " + ordinal + " " + name + ": " + routine + ":" +
         name + "=" + std::to_string(value);
}
inline std::string extent_check_failed(const std::string& array, int axis, const std::string& extent,
                                       const std::string& ordinal) {
  return "(shape(" + array + ", " + std::to_string(axis) + ") == " + extent + ") failed for " + ordinal + " " + array;
}

// ---- call-backs -------------------------------------------------------------
inline std::string callback_args_failed(const std::string& name) {
  return "failed in processing argument list for call-back " + name + ".";
}
inline constexpr char kArgListTooShort[] =
    "create_cb_arglist: Failed to build argument list (siz) with enough arguments (tot-opt) required by "
    "user-supplied function (siz,tot,opt=%d, %d, %d).\n";
inline constexpr char kNotCallable[] =
    "Call-back argument must be function|instance|instance.__call__|routine object but got %s.\n";
inline constexpr char kCapsuleExtraArgs[] = "extra arguments tuple cannot be used with PyCapsule call-back\n";
inline constexpr char kCallbackFailed[] = "Call-back %s failed.\n";
inline constexpr char kNoContext[] = "cb: Callback not defined (as an argument or module _qwelta attribute).\n";
inline constexpr char kCallableFailed[] = "capi_return is NULL\n";
inline constexpr char kResultArrayFailed[] = "rv_cb_arr is NULL\n";
inline constexpr char kResultSize[] = "unexpected array size: new_size=%zu, got array with arr_size=%zd\n";
// `type`: double or int.
inline std::string result_failed(const char* type, const std::string& name, const char* trampoline) {
  return std::string(type) + "_from_pyobj failed in converting argument " + name + " of call-back function " +
         trampoline + " to C " + type + "\n";
}

}  // namespace qw::py::msg
