// The instrument's kept settings in the netlist ("*@ Ins3 timebase=12
// range=5 divide=1", a comment to other simulators) and in the texts of its
// host record (entries 17 to 19: time-base position, division button as
// "-1"/"0", range position; an empty range entry means "nothing kept").
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "workbench/netlist/netlist.h"

namespace wb {

// Texts of host record entries 17, 18 and 19 for the settings.
struct KeptTexts {
  std::u16string timebase;  // entry 17
  std::u16string divide;    // entry 18
  std::u16string range;     // entry 19
};

KeptTexts ToKeptTexts(const InstrumentSettings& s);

// The settings that the window would read from these texts: an empty range
// entry leaves range and divide unset; entry 18 counts only with a range.
// Texts that are not integers leave their setting unset.
InstrumentSettings FromKeptTexts(const std::u16string& timebase, const std::u16string& divide,
                                 const std::u16string& range);

// The comment line without its line end: "*@ Ins3 timebase=12 range=5 divide=1".
std::string SettingsComment(const InstrumentSettings& s);

// The netlist text with the settings written back: the line `s.line` is
// replaced when it is above 0, otherwise the comment is inserted before line
// `beforeLine`. Line ends follow the file's own ("\r\n" when it uses them).
std::string WriteSettings(std::string_view text, const InstrumentSettings& s, int beforeLine);

// Line `number` (from 1) of a text, without its line end; empty past the end.
std::string_view LineOf(std::string_view text, int number);

// The settings written back into the netlist as it is now (`current`, which
// may have been edited since the run read it): the settings line of the
// instrument `s.designator` is replaced, or, when the file has none, the
// comment goes before the one line that reads `anchor` (the instrument's
// line when the run began). Nothing, with `error`, when the file has several
// settings lines of the instrument or not exactly one such line: it changed
// in a way that leaves no one place for the settings.
std::optional<std::string> RewriteSettings(std::string_view current, const InstrumentSettings& s,
                                           std::string_view anchor, std::string& error);

}  // namespace wb
