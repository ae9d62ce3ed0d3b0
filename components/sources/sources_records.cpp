#include "components/sources/sources_records.h"

#include <cmath>
#include <string>
#include <unordered_map>

#include "components/common/param_text.h"
#include "components/common/spice_number.h"

namespace lscomp::sources {
namespace {

// Most PWL sources a thread keeps parsed at once; past it the cache starts
// afresh.
constexpr size_t kPwlCacheEntries = 64;

// The PWL points of a component's text. The points do not fit the record,
// so they are parsed from the text, once per text and thread: a thread-local
// cache needs no lock and lets several runs go on at once.
const PwlWave& PwlOf(const AComposant& c) {
  thread_local std::unordered_map<std::u16string, PwlWave> cache;
  std::u16string text = ReadParamText(c);
  if (auto it = cache.find(text); it != cache.end()) return it->second;
  const std::optional<SourceDescription> source = ParseSource(FoldToAscii(text));
  if (!source || !std::holds_alternative<PwlWave>(source->wave))
    throw host::RangeError("PWL source text changed during the run");
  if (cache.size() >= kPwlCacheEntries) cache.clear();
  return cache.emplace(std::move(text), std::get<PwlWave>(source->wave)).first->second;
}

}  // namespace

void StoreSource(const SourceDescription& source, RComposant& r) {
  r.RDonne[kDc] = source.dc;
  if (const auto* p = std::get_if<PulseWave>(&source.wave)) {
    r.RDonne[kWave] = kWavePulse;
    const double values[] = {p->v1, p->v2, p->td, p->tr, p->tf, p->pw, p->per, p->np};
    for (int k = 0; k < 8; ++k) r.RDonne[kArgs + k] = values[k];
  } else if (const auto* s = std::get_if<SinWave>(&source.wave)) {
    r.RDonne[kWave] = kWaveSin;
    const double values[] = {s->vo, s->va, s->freq, s->td, s->theta, s->phase};
    for (int k = 0; k < 6; ++k) r.RDonne[kArgs + k] = values[k];
  } else if (const auto* w = std::get_if<PwlWave>(&source.wave)) {
    r.RDonne[kWave] = kWavePwl;
    r.RDonne[kArgs] = static_cast<double>(w->points.size());
  } else {
    r.RDonne[kWave] = kWaveDc;
  }
}

double RecordSourceValue(const RComposant& r, const AComposant& c, double t, double tstep) {
  const double* d = r.RDonne;
  switch (static_cast<int>(d[kWave])) {
    case kWaveDc:
      return d[kDc];
    case kWavePulse:
      return PulseValue(PulseWave{d[kArgs], d[kArgs + 1], d[kArgs + 2], d[kArgs + 3], d[kArgs + 4],
                                  d[kArgs + 5], d[kArgs + 6], d[kArgs + 7]},
                        t, tstep);
    case kWaveSin:
      return SinValue(SinWave{d[kArgs], d[kArgs + 1], d[kArgs + 2], d[kArgs + 3], d[kArgs + 4],
                              d[kArgs + 5]},
                      t);
    case kWavePwl: {
      const PwlWave& w = PwlOf(c);
      if (static_cast<double>(w.points.size()) != d[kArgs])
        throw host::RangeError("PWL source text changed during the run");
      return PwlValue(w, t);
    }
    default:
      throw host::RangeError("unknown source wave");
  }
}

}  // namespace lscomp::sources
