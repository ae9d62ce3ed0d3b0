// The netlist reader and the kept-settings round trip on arbitrary text:
// nothing may crash, and settings the reader accepts must come back the same
// after they are written into the text and read again, and through the texts
// of the instrument's host record.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "workbench/netlist/netlist_parser.h"
#include "workbench/netlist/settings_line.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  __builtin_trap();
  (void)what;
}

bool SameSettings(const wb::InstrumentSettings& a, const wb::InstrumentSettings& b) {
  return a.timebase == b.timebase && a.range == b.range && a.divide == b.divide;
}

void CheckKeptTexts(const wb::InstrumentSettings& s) {
  const wb::KeptTexts kept = wb::ToKeptTexts(s);
  const wb::InstrumentSettings back = wb::FromKeptTexts(kept.timebase, kept.divide, kept.range);
  if (back.timebase != s.timebase) Fail("time base lost in the host record");
  // Without a range the record keeps neither range nor division.
  if (s.range && (back.range != s.range || back.divide.value_or(false) != s.divide.value_or(false)))
    Fail("range lost in the host record");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const wb::ParseResult parsed = wb::ParseNetlist(text);
  if (!parsed.errors.empty()) return 0;

  for (const wb::InstrumentSettings& s : parsed.netlist.settings) {
    CheckKeptTexts(s);
    // The comment alone reads back as the same settings.
    const std::string comment = wb::SettingsComment(s);
    wb::InstrumentSettings again;
    std::string error;
    if (!wb::ParseSettingsComment(std::string_view(comment).substr(2), again, error))
      Fail("a written settings comment does not read back");
    if (!SameSettings(s, again)) Fail("settings comment round trip");

    // Written back into the file in place of its own line, the netlist reads
    // as before and its settings are unchanged.
    const std::string rewritten = wb::WriteSettings(text, s, 0);
    const wb::ParseResult reread = wb::ParseNetlist(rewritten);
    if (!reread.errors.empty()) Fail("the rewritten netlist does not read");
    if (reread.netlist.elements.size() != parsed.netlist.elements.size())
      Fail("rewriting the settings changed the elements");
    bool found = false;
    for (const wb::InstrumentSettings& r : reread.netlist.settings)
      if (r.designator == s.designator && SameSettings(r, s)) found = true;
    if (!found) Fail("settings lost in the rewritten netlist");
  }
  return 0;
}
