// Number and time formats of the instrument window's read-outs, using the
// user's regional formats (decimal separator, long time format). Shared by
// the window (panel/) and the worker's run reports (engine/), so they live
// below both.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace host {

// Thrown by FMmSs for a text that does not convert.
class ConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A measured value as a fixed-width number with an engineering prefix:
// "000.000" plus "", "m", "µ", "n", "p" or "f" at the first scale (1, 1e3 ..
// 1e15) where the scaled magnitude exceeds 0.9; smaller values (and 0, NaN)
// as r x 1e15 with "0.00000" and "f". Rounds halves away from zero.
std::u16string mun(double r);
// As mun, appended to `out`: a buffer kept between calls allocates nothing.
void AppendMun(std::u16string& out, double r);

// Simulated seconds as the long time of day H:M:S followed by ":" and six
// digits of microseconds, every part truncated. Meant for 0 <= T0 < 86400;
// 24 hours and more are shown as hours beyond 23 in "HH:MM:SS:uuuuuu" (past
// 2^31 - 1 hours as "2147483647:59:59:999999"); negative or non-finite
// values as "00:00:00:000000".
std::u16string MmSs(double T0);
// As MmSs, appended to `out`.
void AppendMmSs(std::u16string& out, double T0);

// The text "hh:mm:ss:uuuuuu" (positions 3, 6 and 9 not examined) back to
// seconds: h x 3600 + m x 60 + s + u / 1e6. A text shorter than 15 units or a
// field that is not a decimal integer gives nullopt.
std::optional<double> TryFMmSs(std::u16string_view S);

// As TryFMmSs, throwing ConvertError for a text that does not convert.
double FMmSs(std::u16string_view S);

}  // namespace host
