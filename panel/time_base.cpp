/*
 * Turns a dial position into its time per division and label by looking it up in a fixed table.
 * The label views point at string literals, so a returned step stays valid for the whole program.
 */
#include "panel/time_base.h"

#include <array>

namespace panel {
namespace {

// 5, 2, 1 per decade from 5 s down to 20 ns; index = dial position - 1.
constexpr std::array<TimeBaseStep, kTimeBaseMax> kSteps{{
    {5.0, u"5S"},       {2.0, u"2S"},       {1.0, u"1S"},
    {0.5, u"500mS"},    {0.2, u"200mS"},    {0.1, u"100mS"},
    {0.05, u"50mS"},    {0.02, u"20mS"},    {0.01, u"10mS"},
    {0.005, u"5mS"},    {0.002, u"2mS"},    {0.001, u"1mS"},
    {5e-4, u"500\u00B5S"}, {2e-4, u"200\u00B5S"}, {1e-4, u"100\u00B5S"},
    {5e-5, u"50\u00B5S"},  {2e-5, u"20\u00B5S"},  {1e-5, u"10\u00B5S"},
    {5e-6, u"5\u00B5S"},   {2e-6, u"2\u00B5S"},   {1e-6, u"1\u00B5S"},
    {5e-7, u"500nS"},   {2e-7, u"200nS"},   {1e-7, u"100nS"},
    {5e-8, u"50nS"},    {2e-8, u"20nS"},
}};

}  // namespace

std::optional<TimeBaseStep> TimeBaseAt(int position) {
  // Checked before the index is formed: position 0 would give -1. Position 26 reads the last
  // entry, 20 ns.
  if (position < 1 || position > kTimeBaseMax) return std::nullopt;
  return kSteps[static_cast<std::size_t>(position - 1)];
}

}  // namespace panel
