// Parsing of a source's value text into a SourceDescription.
#include <algorithm>
#include <cmath>

#include "components/common/spice_number.h"
#include "components/common/spice_tokens.h"
#include "components/sources/waveform.h"

namespace lscomp {
namespace {

// Turns a source's text into a SourceDescription by walking its words once, left to right.
// ParseSource owns the word list and a Cursor over it; the first word of each item decides how
// many of the following words belong to it. A time function's numbers go to its Make function,
// which checks count and ranges and stores the waveform only when all of them pass. The first
// failure ends the parse with a reason.
struct Cursor {
  // Held by reference, so the word list must outlive the cursor.
  const std::vector<std::string>& words;
  size_t at = 0;
  bool Done() const { return at >= words.size(); }
  // Leaves the position alone, so the caller can still read the same word as a keyword.
  std::optional<double> PeekNumber() const {
    if (Done()) return std::nullopt;
    return ParseSpiceNumber(words[at]);
  }
  // The numbers that follow, up to the next word that is not a number.
  std::vector<double> TakeNumbers() {
    std::vector<double> out;
    while (auto v = PeekNumber()) {
      out.push_back(*v);
      ++at;
    }
    return out;
  }
};

bool Fail(std::string* error, const char* reason) {
  // The caller may pass null when it wants no reason.
  if (error) *error = reason;
  return false;
}

bool MakePulse(const std::vector<double>& a, Waveform& wave, std::string* error) {
  if (a.size() < 2 || a.size() > 8) return Fail(error, "PULSE takes 2 to 8 values");
  PulseWave w;
  // Position in the text picks the field, so this order is the syntax. "0 5 1m" sets v1=0, v2=5,
  // td=1m, and the other fields keep their PulseWave defaults. The count limit above must match
  // the length of this table.
  double* fields[] = {&w.v1, &w.v2, &w.td, &w.tr, &w.tf, &w.pw, &w.per, &w.np};
  for (size_t k = 0; k < a.size(); ++k) *fields[k] = a[k];
  if (w.td < 0 || w.tr < 0 || w.tf < 0 || w.pw < 0 || w.per < 0 || w.np < 0)
    return Fail(error, "PULSE times must not be negative");
  wave = w;
  return true;
}

bool MakeSin(const std::vector<double>& a, Waveform& wave, std::string* error) {
  if (a.size() < 2 || a.size() > 6) return Fail(error, "SIN takes 2 to 6 values");
  SinWave w;
  double* fields[] = {&w.vo, &w.va, &w.freq, &w.td, &w.theta, &w.phase};
  for (size_t k = 0; k < a.size(); ++k) *fields[k] = a[k];
  if (w.freq < 0 || w.td < 0) return Fail(error, "SIN frequency and delay must not be negative");
  wave = w;
  return true;
}

bool MakePwl(const std::vector<double>& a, Waveform& wave, std::string* error) {
  if (a.empty() || a.size() % 2 != 0) return Fail(error, "PWL takes pairs of time and value");
  PwlWave w;
  for (size_t k = 0; k < a.size(); k += 2) {
    // Equal times pass, which allows a vertical step; later code relies on the last point having
    // the greatest time.
    if (!w.points.empty() && a[k] < w.points.back().first)
      return Fail(error, "PWL times must not decrease");
    w.points.emplace_back(a[k], a[k + 1]);
  }
  wave = w;
  return true;
}

// "TD=delay" and "R=time" after a PWL's points, in any order.
bool ReadPwlOptions(Cursor& in, Waveform& wave, std::string* error) {
  // Needs MakePwl to have succeeded first; with another waveform held, std::get throws.
  PwlWave& w = std::get<PwlWave>(wave);
  // An option is three words: key, "=", number. Anything else stays unread for ParseSource, so a
  // trailing "TD=" without a value ends there as an unknown word.
  while (in.at + 2 < in.words.size() && in.words[in.at + 1] == "=") {
    const std::string key = LowerWord(in.words[in.at]);
    if (key != "td" && key != "r") break;
    const std::optional<double> v = ParseSpiceNumber(in.words[in.at + 2]);
    if (!v) return Fail(error, "PWL TD= and R= need a number");
    in.at += 3;
    if (key == "td") {
      if (*v < 0) return Fail(error, "PWL TD= must not be negative");
      w.td = *v;
    } else {
      // One of the times, as written in another form ("0.5m" for "500u")
      // up to the rounding of the two.
      const auto at = std::find_if(w.points.begin(), w.points.end(), [&](const auto& p) {
        // The tolerance is relative: about 5e-16 at 500u. At zero it shrinks to nothing, and "<="
        // still lets R=0 match a point at 0.
        return std::fabs(p.first - *v) <= 1e-12 * std::fmax(std::fabs(p.first), std::fabs(*v));
      });
      // Repeating from the last time would leave a stretch of no length. With times 0, 1m and 2m,
      // R=1m is accepted and R=2m refused.
      if (at == w.points.end() || at->first >= w.points.back().first)
        return Fail(error, "PWL R= must be one of its times before the last");
      w.repeats = true;
      // Takes the point's own time, not the typed number, so it equals a stored time exactly.
      w.repeatFrom = at->first;
    }
  }
  return true;
}

bool MakeExp(const std::vector<double>& a, Waveform& wave, std::string* error) {
  if (a.size() < 2 || a.size() > 6) return Fail(error, "EXP takes 2 to 6 values");
  ExpWave w;
  double* fields[] = {&w.v1, &w.v2, &w.td1, &w.tau1, &w.td2, &w.tau2};
  for (size_t k = 0; k < a.size(); ++k) *fields[k] = a[k];
  if (w.td1 < 0 || w.tau1 < 0 || w.td2 < 0 || w.tau2 < 0)
    return Fail(error, "EXP delays and time constants must not be negative");
  wave = w;
  return true;
}

}  // namespace

std::optional<SourceDescription> ParseSource(std::string_view text, std::string* error) {
  const std::vector<std::string> words = SplitWords(text);
  Cursor in{words};
  SourceDescription source;
  bool have_dc = false, have_wave = false;
  if (in.Done()) {
    if (error) *error = "empty source value";
    return std::nullopt;
  }
  while (!in.Done()) {
    if (auto v = in.PeekNumber()) {
      // A flag is needed because 0 is a valid DC value.
      if (have_dc) {
        if (error) *error = "two DC values";
        return std::nullopt;
      }
      source.dc = *v;
      have_dc = true;
      ++in.at;
      continue;
    }
    // The position moves past the keyword here, so each branch starts at its first argument.
    const std::string word = LowerWord(in.words[in.at++]);
    if (word == "dc") {
      if (!in.Done() && in.words[in.at] == "=") ++in.at;
      auto v = in.PeekNumber();
      if (!v || have_dc) {
        if (error) *error = v ? "two DC values" : "DC needs a value";
        return std::nullopt;
      }
      source.dc = *v;
      have_dc = true;
      ++in.at;
    } else if (word == "ac") {
      // Small-signal magnitude and phase play no part in a transient run.
      const std::vector<double> ac = in.TakeNumbers();
      // The values are dropped, but their count is still checked.
      if (ac.empty() || ac.size() > 2) {
        if (error) *error = "AC takes a magnitude and an optional phase";
        return std::nullopt;
      }
    } else if (word == "pulse" || word == "sin" || word == "pwl" || word == "exp") {
      if (have_wave) {
        if (error) *error = "two time functions";
        return std::nullopt;
      }
      // Takes every number that follows, so a DC value after a time function must be introduced by
      // "DC".
      const std::vector<double> args = in.TakeNumbers();
      // The && keeps the options from being read unless the points were stored.
      const bool ok = word == "pulse" ? MakePulse(args, source.wave, error)
                      : word == "sin" ? MakeSin(args, source.wave, error)
                      : word == "exp" ? MakeExp(args, source.wave, error)
                                      : MakePwl(args, source.wave, error) && ReadPwlOptions(in, source.wave, error);
      if (!ok) return std::nullopt;
      have_wave = true;
    } else {
      if (error) *error = "unknown word in source value";
      return std::nullopt;
    }
  }
  return source;
}

}  // namespace lscomp
