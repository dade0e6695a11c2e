/*
 * Formats a local time as day, month name, year, 12-hour clock time with milliseconds and AM, PM
 * or Noon, and prints the current one. timestamp_now reads the system clock and hands its parts to
 * timestamp_text, whose line interp_timestamp prints.
 */
#include <chrono>
#include <cstdio>
#include <ctime>

#include "interp/interp.hpp"

namespace qw {

std::string timestamp_text(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  static const char* const months[12] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
  const char* ampm = "AM";
  int h = hour;
  if (hour == 12) {
    // Noon is printed only for exactly 12:00:00; hour 0 stays 0 with AM.
    ampm = (minute == 0 && second == 0) ? "Noon" : "PM";
  } else if (hour > 12) {
    h = hour - 12;
    ampm = "PM";
  }
  char buf[96];
  std::snprintf(buf, sizeof buf, "%2d %s %4d  %2d:%02d:%02d.%03d %s", day, months[month - 1], year, h, minute, second,
                millisecond, ampm);
  return buf;
}

std::string timestamp_now() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t secs = system_clock::to_time_t(now);
  // time_t drops the fraction of a second, so milliseconds come from the epoch count modulo 1000.
  const int millis = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm local{};
  // POSIX localtime_r fills the caller's struct instead of shared static storage.
  localtime_r(&secs, &local);
  return timestamp_text(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                        local.tm_sec, millis);
}

void interp_timestamp() {
  const std::string line = timestamp_now();
  std::puts(line.c_str());
  std::fflush(stdout);
}

}  // namespace qw
