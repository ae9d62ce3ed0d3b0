#include "components/sources/sources_records.h"

#include <cmath>

#include "components/common/value_text.h"

namespace lscomp::sources {

void StoreSpec(const SourceSpec& spec, RComposant& r) {
  r.RDonne[kDc] = spec.dc;
  if (const auto* p = std::get_if<PulseWave>(&spec.wave)) {
    r.RDonne[kWave] = kWavePulse;
    const double values[] = {p->v1, p->v2, p->td, p->tr, p->tf, p->pw, p->per, p->np};
    for (int k = 0; k < 8; ++k) r.RDonne[kArgs + k] = values[k];
  } else if (const auto* s = std::get_if<SinWave>(&spec.wave)) {
    r.RDonne[kWave] = kWaveSin;
    const double values[] = {s->vo, s->va, s->freq, s->td, s->theta, s->phase};
    for (int k = 0; k < 6; ++k) r.RDonne[kArgs + k] = values[k];
  } else if (const auto* w = std::get_if<PwlWave>(&spec.wave)) {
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
      // The points do not fit the record; they are read again from the text.
      const std::optional<SourceSpec> spec = ParseSourceSpec(ParamAscii(c));
      if (!spec || !std::holds_alternative<PwlWave>(spec->wave))
        throw host::RangeError("PWL source text changed during the run");
      return PwlValue(std::get<PwlWave>(spec->wave), t);
    }
    default:
      throw host::RangeError("unknown source wave");
  }
}

}  // namespace lscomp::sources
