#include "components/sources/sources_records.h"

#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "components/common/param_text.h"
#include "components/common/spice_number.h"

namespace lscomp::sources {
namespace {

// Most PWL texts the cache keeps parsed at once; past it the cache starts
// afresh.
constexpr size_t kPwlCacheEntries = 256;

// The PWL points of the components' texts, parsed once per text and shared
// by every thread of the process. An entry is handed out as a shared
// pointer, so a thread that clears the full cache leaves the points another
// thread is reading in place. (A cache per thread would need no lock, but a
// thread_local object with a destructor is not ended reliably by every tool
// chain this library is built with.)
struct PwlCache {
  std::mutex mutex;
  std::unordered_map<std::u16string, std::shared_ptr<const PwlWave>> entries;
};

// Never destroyed: a host that quits with an instrument on may still have a
// worker evaluating a source while the process runs its exit handlers.
PwlCache& SharedPwlCache() {
  static PwlCache* const cache = new PwlCache;
  return *cache;
}

// [any thread] The PWL points of the placed component `c`'s text.
std::shared_ptr<const PwlWave> PwlOf(const AComposant& c) {
  PwlCache& cache = SharedPwlCache();
  std::u16string text = ReadParamText(c);
  {
    std::lock_guard lock(cache.mutex);
    if (auto it = cache.entries.find(text); it != cache.entries.end()) return it->second;
  }
  // Parsed outside the lock; two threads parsing the same text at once both
  // get the same points, and the first one stored is kept.
  const std::optional<SourceDescription> source = ParseSource(FoldToAscii(text));
  if (!source || !std::holds_alternative<PwlWave>(source->wave))
    throw host::RangeError("PWL source text changed during the run");
  auto wave = std::make_shared<const PwlWave>(std::get<PwlWave>(source->wave));
  std::lock_guard lock(cache.mutex);
  if (cache.entries.size() >= kPwlCacheEntries) cache.entries.clear();
  return cache.entries.emplace(std::move(text), std::move(wave)).first->second;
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
  } else if (const auto* e = std::get_if<ExpWave>(&source.wave)) {
    r.RDonne[kWave] = kWaveExp;
    const double values[] = {e->v1, e->v2, e->td1, e->tau1, e->td2, e->tau2};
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
    case kWaveExp:
      return ExpValue(ExpWave{d[kArgs], d[kArgs + 1], d[kArgs + 2], d[kArgs + 3], d[kArgs + 4], d[kArgs + 5]},
                      t, tstep);
    case kWavePwl: {
      const std::shared_ptr<const PwlWave> w = PwlOf(c);
      if (static_cast<double>(w->points.size()) != d[kArgs])
        throw host::RangeError("PWL source text changed during the run");
      return PwlValue(*w, t);
    }
    default:
      throw host::RangeError("unknown source wave");
  }
}

}  // namespace lscomp::sources

namespace lscomp::sources {

double RecordSourceNextCorner(const RComposant& r, const AComposant& c, double t, double tstep) {
  const double* d = r.RDonne;
  switch (static_cast<int>(d[kWave])) {
    case kWaveDc:
      return INFINITY;
    case kWavePulse:
      return PulseNextCorner(PulseWave{d[kArgs], d[kArgs + 1], d[kArgs + 2], d[kArgs + 3], d[kArgs + 4],
                                       d[kArgs + 5], d[kArgs + 6], d[kArgs + 7]},
                             t, tstep);
    case kWaveSin:
      return SinNextCorner(SinWave{d[kArgs], d[kArgs + 1], d[kArgs + 2], d[kArgs + 3], d[kArgs + 4], d[kArgs + 5]},
                           t);
    case kWaveExp:
      return ExpNextCorner(ExpWave{d[kArgs], d[kArgs + 1], d[kArgs + 2], d[kArgs + 3], d[kArgs + 4], d[kArgs + 5]},
                           t, tstep);
    case kWavePwl: {
      const std::shared_ptr<const PwlWave> w = PwlOf(c);
      if (static_cast<double>(w->points.size()) != d[kArgs])
        throw host::RangeError("PWL source text changed during the run");
      return PwlNextCorner(*w, t);
    }
    default:
      throw host::RangeError("unknown source wave");
  }
}

}  // namespace lscomp::sources
