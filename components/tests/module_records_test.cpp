// Each library loaded like a host loads it: placing a component, the records
// it describes it with, and the refusals of unusable parameter texts.
#include <gtest/gtest.h>

#include "components/common/codes.h"
#include "components/tests/module_host.h"

namespace lscomp {
namespace {

using testing::ModuleHost;

// Loads each component library through ModuleHost and checks how a placed component turns into
// records. Place puts a component with its parameter text into the host's table, RecordsNeeded
// asks how many records it takes, and Describe writes them and returns the index of the first. The
// records of one host share one array and one running number, so the order of the Describe calls
// fixes the indexes the tests read back. The last tests call the entry points directly, to control
// the counters, the room and the buffers. ExpectRecord compares a record's identity, its number of
// ends and its first two pins.
void ExpectRecord(const RComposant& r, uint32_t code, uint16_t kind, int component, uint16_t rang,
                  int16_t pin0, int16_t pin1, uint16_t ends = 2) {
  EXPECT_EQ(r.RComposant, code);
  EXPECT_EQ(r.RNumCompo, kind);
  EXPECT_EQ(r.AffiCompo, component);
  EXPECT_EQ(r.RangCompo, rang);
  EXPECT_EQ(r.RNbBorn, ends);
  EXPECT_EQ(r.RABorn[0], pin0);
  EXPECT_EQ(r.RABorn[1], pin1);
}

TEST(BasisLibrary, GroundIsOneEndedRecordOfTheGroundCode) {
  ModuleHost lib("basis.dll", kBasisCode);
  ASSERT_TRUE(lib.loaded());
  const int g = lib.Place(kKindGround, u"", 3);
  const AComposant& c = lib.Component(g);
  EXPECT_EQ(host::FieldText(c.RTypCompo), u"Gnd");
  EXPECT_EQ(c.RNbBorn, 1);
  EXPECT_EQ(c.RInterdit, host::kRInterditNormal);
  EXPECT_EQ(lib.RecordsNeeded(g), 1);
  ASSERT_EQ(lib.Describe(g), 0);
  // The record carries the host's ground code and kind 0 instead of the library's own code. With
  // one end, its second pin entry is expected to stay 0.
  ExpectRecord(lib.Record(0), host::kGroundCode, 0, g, 1, 0, 0, 1);
}

TEST(PassiveLibrary, SimpleElementsAndCoupledPair) {
  ModuleHost lib("passive.dll", kPassiveCode);
  ASSERT_TRUE(lib.loaded());
  const int r = lib.Place(kKindResistor, u"4.7k", 1);
  const int c = lib.Place(kKindCapacitor, u"10\u00B5 IC=2", 2);
  const int l = lib.Place(kKindInductor, u"1m", 3);
  // Only the second winding gets an initial current, so the checks below can tell whether each
  // winding keeps its own value and its own flag.
  const int k = lib.Place(kKindCoupled, u"L1=1m L2=4m K=0.5 IC2=-3m", 4);
  EXPECT_EQ(host::FieldText(lib.Component(k).RTypCompo), u"K");
  EXPECT_EQ(lib.Component(k).RNbBorn, 4);
  ASSERT_EQ(lib.Describe(r), 0);
  ASSERT_EQ(lib.Describe(c), 1);
  ASSERT_EQ(lib.Describe(l), 2);
  ASSERT_EQ(lib.RecordsNeeded(k), 2);
  // The pair fills records 3 and 4, as the three simple elements took one record each; Describe
  // returns the first of the two.
  ASSERT_EQ(lib.Describe(k), 3);
  EXPECT_EQ(lib.RecordCount(), 5);

  ExpectRecord(lib.Record(0), kPassiveCode, kKindResistor, r, 1, 0, 1);
  EXPECT_DOUBLE_EQ(lib.Record(0).RDonne[0], 4700.0);
  ExpectRecord(lib.Record(1), kPassiveCode, kKindCapacitor, c, 2, 0, 1);
  EXPECT_DOUBLE_EQ(lib.Record(1).RDonne[0], 10e-6);
  // Slot 1 holds the initial condition and slot 2 is 1 when one was given. The inductor below,
  // which has none, shows 0 there.
  EXPECT_DOUBLE_EQ(lib.Record(1).RDonne[1], 2.0);
  EXPECT_DOUBLE_EQ(lib.Record(1).RDonne[2], 1.0);
  ExpectRecord(lib.Record(2), kPassiveCode, kKindInductor, l, 3, 0, 1);
  EXPECT_DOUBLE_EQ(lib.Record(2).RDonne[2], 0.0);  // no initial current given

  const RComposant& w1 = lib.Record(3);
  const RComposant& w2 = lib.Record(4);
  ExpectRecord(w1, kPassiveCode, kKindCoupledPrimary, k, 4, 0, 1);
  // The secondary uses pins 2 and 3 of the same component, and its running number 5 follows the
  // primary's 4.
  ExpectRecord(w2, kPassiveCode, kKindCoupledSecondary, k, 5, 2, 3);
  EXPECT_DOUBLE_EQ(w1.RDonne[0], 1e-3);
  EXPECT_DOUBLE_EQ(w2.RDonne[0], 4e-3);
  // The product under the root is 4e-6, its root 2e-3, and half of that 1e-3. Both windings carry
  // the same M, while slot 4 differs in sign between them.
  EXPECT_DOUBLE_EQ(w1.RDonne[3], 1e-3);  // M = 0.5 * sqrt(1m * 4m)
  EXPECT_DOUBLE_EQ(w2.RDonne[3], 1e-3);
  EXPECT_DOUBLE_EQ(w1.RDonne[4], 1.0);
  EXPECT_DOUBLE_EQ(w2.RDonne[4], -1.0);
  EXPECT_DOUBLE_EQ(w1.RDonne[2], 0.0);
  EXPECT_DOUBLE_EQ(w2.RDonne[1], -3e-3);
  EXPECT_DOUBLE_EQ(w2.RDonne[2], 1.0);
  // No record here refers to another component or has a linked end. That holds for the two
  // windings too, which share no internal node.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(lib.Record(i).LienCompo, 0);
    EXPECT_EQ(lib.Record(i).RBorne[0].LienCode, 0u);
    EXPECT_EQ(lib.Record(i).RBorne[1].LienCode, 0u);
  }
}

TEST(SourcesLibrary, IndependentSourcesAndDependentSource) {
  ModuleHost lib("sources.dll", kSourcesCode);
  ASSERT_TRUE(lib.loaded());
  const int v = lib.Place(kKindVoltageSource, u"PULSE(0 5 0 1n 1n 5u 10u)", 1);
  const int i = lib.Place(kKindCurrentSource, u"DC 2m", 1);
  // The last argument is the dependency, the name of the source this one is controlled by; the
  // parameter text holds just the gain.
  const int f = lib.Place(kKindCccs, u"2.5", 1, u"V1");
  ASSERT_EQ(lib.Describe(v), 0);
  ASSERT_EQ(lib.Describe(i), 1);
  ASSERT_EQ(lib.Describe(f), 2);
  ExpectRecord(lib.Record(0), kSourcesCode, kKindVoltageSource, v, 1, 0, 1);
  // Slot 0 is 1 for PULSE, slot 1 is where a DC value goes, and the values follow from slot 2 in
  // the order they are written. The eighth, the number of pulses, is left out and so reads 0 in
  // slot 9.
  const double pulse[] = {1, 0, 0, 5, 0, 1e-9, 1e-9, 5e-6, 10e-6, 0};
  for (int k = 0; k < 10; ++k) EXPECT_DOUBLE_EQ(lib.Record(0).RDonne[k], pulse[k]) << k;
  EXPECT_DOUBLE_EQ(lib.Record(1).RDonne[0], 0.0);   // DC
  EXPECT_DOUBLE_EQ(lib.Record(1).RDonne[1], 2e-3);
  ExpectRecord(lib.Record(2), kSourcesCode, kKindCccs, f, 3, 0, 1);
  EXPECT_DOUBLE_EQ(lib.Record(2).RDonne[0], 2.5);
  // The library does not look up V1 itself: it marks the link as unresolved. An independent source
  // has 0 there.
  EXPECT_EQ(lib.Record(2).LienCompo, host::kUnresolvedLink);
  EXPECT_EQ(lib.Record(0).LienCompo, 0);
}

// EXP is a kind of its own (4) with its six values as written, 0 where left
// out; SIN beside it keeps its layout.
TEST(SourcesLibrary, ExpAndSinRecords) {
  ModuleHost lib("sources.dll", kSourcesCode);
  ASSERT_TRUE(lib.loaded());
  const int e = lib.Place(kKindVoltageSource, u"EXP(1 5 10u 50u)", 1);
  const int s = lib.Place(kKindCurrentSource, u"SIN(0 4m 1k 0 0 90)", 1);
  ASSERT_EQ(lib.Describe(e), 0);
  ASSERT_EQ(lib.Describe(s), 1);
  // As with PULSE, the values start at slot 2. The EXP text stops after TAU1, so slots 6 and 7 are
  // 0; the phase of 90 in the SIN is its sixth value and lands in slot 7.
  const double exp[] = {4, 0, 1, 5, 10e-6, 50e-6, 0, 0, 0, 0};
  const double sin[] = {2, 0, 0, 4e-3, 1e3, 0, 0, 90, 0, 0};
  for (int k = 0; k < 10; ++k) {
    EXPECT_DOUBLE_EQ(lib.Record(0).RDonne[k], exp[k]) << k;
    EXPECT_DOUBLE_EQ(lib.Record(1).RDonne[k], sin[k]) << k;
  }
}

TEST(SemisLibrary, SeriesResistanceAddsAnInternallyJoinedRecord) {
  ModuleHost lib("semis.dll", kSemisCode);
  ASSERT_TRUE(lib.loaded());
  const int plain = lib.Place(kKindDiode, u"IS=1e-14 N=1", 1);
  const int series = lib.Place(kKindDiode, u"IS=2n N=1.8 RS=10 BV=100 IBV=1u", 2);
  ASSERT_EQ(lib.RecordsNeeded(plain), 1);
  // RS makes the difference: the junction takes one record and the series resistance a second one.
  ASSERT_EQ(lib.RecordsNeeded(series), 2);
  ASSERT_EQ(lib.Describe(plain), 0);
  ASSERT_EQ(lib.Describe(series), 1);
  ExpectRecord(lib.Record(0), kSemisCode, kKindDiode, plain, 1, 0, 1);

  const RComposant& j = lib.Record(1);
  const RComposant& s = lib.Record(2);
  // The junction keeps pin 0 and the resistance pin 1, so the pair still looks two-ended from
  // outside. The ends where they meet carry kInternalEnd in place of a pin number.
  ExpectRecord(j, kSemisCode, kKindDiode, series, 2, 0, kInternalEnd);
  ExpectRecord(s, kSemisCode, kKindDiodeSeries, series, 3, kInternalEnd, 1);
  EXPECT_DOUBLE_EQ(j.RDonne[0], 2e-9);
  EXPECT_DOUBLE_EQ(j.RDonne[1], 1.8);
  EXPECT_DOUBLE_EQ(j.RDonne[2], 100.0);
  EXPECT_DOUBLE_EQ(j.RDonne[3], 1e-6);
  EXPECT_DOUBLE_EQ(s.RDonne[0], 10.0);
  // The internal node: junction end 1 and series end 0, linked both ways;
  // the outer ends are left for the engine's pin links.
  EXPECT_EQ(j.RBorne[1].LienCode, kSemisCode);
  // The link names the other record by its running number, not by its index in the array: the
  // series record is at index 2 but has number 3.
  EXPECT_EQ(j.RBorne[1].LienRang, s.RangCompo);
  EXPECT_EQ(j.RBorne[1].LienBorn, 0);
  EXPECT_EQ(s.RBorne[0].LienCode, kSemisCode);
  EXPECT_EQ(s.RBorne[0].LienRang, j.RangCompo);
  EXPECT_EQ(s.RBorne[0].LienBorn, 1);
  EXPECT_EQ(j.RBorne[0].LienCode, 0u);
  EXPECT_EQ(s.RBorne[1].LienCode, 0u);
}

// One refused text. The code serves both for loading the library and as the component's own code,
// so a refusal does not come from a mismatch between them.
struct BadText {
  const char* file;
  uint32_t code;
  uint16_t kind;
  std::u16string_view text;
};

TEST(Libraries, UnusableParameterTextsAreRefused) {
  const BadText cases[] = {
      {"passive.dll", kPassiveCode, kKindResistor, u""},
      {"passive.dll", kPassiveCode, kKindResistor, u"0"},
      {"passive.dll", kPassiveCode, kKindResistor, u"1k IC=1"},
      {"passive.dll", kPassiveCode, kKindCapacitor, u"-1u"},
      {"passive.dll", kPassiveCode, kKindInductor, u"0"},
      {"passive.dll", kPassiveCode, kKindCoupled, u"L1=1m L2=1m"},
      {"passive.dll", kPassiveCode, kKindCoupled, u"L1=1m L2=1m K=1.5"},
      {"passive.dll", kPassiveCode, 9, u"1k"},  // no such kind
      {"sources.dll", kSourcesCode, kKindVoltageSource, u"PULSE(0)"},
      {"sources.dll", kSourcesCode, kKindCurrentSource, u"abc"},
      {"sources.dll", kSourcesCode, kKindCccs, u"x"},
      {"semis.dll", kSemisCode, kKindDiode, u"IS=0"},
      {"semis.dll", kSemisCode, kKindDiode, u"CJO=1p"},
  };
  for (const BadText& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + std::string(c.text.begin(), c.text.end()));
    ModuleHost lib(c.file, c.code);
    ASSERT_TRUE(lib.loaded());
    // Place by hand: MakeCompo refuses an unknown kind.
    host::ResizeHostArray(lib.Components(), 1);
    AComposant& comp = lib.Components().At(0);
    comp.RComposant = c.code;
    comp.RNumCompo = c.kind;
    ASSERT_TRUE(WriteParamText(comp, c.text));
    // Both entry points must refuse on their own: a count below 1 here, and 0 from InitParCompo
    // even when a caller goes on regardless.
    EXPECT_LT(lib.RecordsNeeded(0), 1);
    // Four records are more than any of these kinds takes, so the refusal cannot be put down to
    // missing room.
    host::ResizeHostArray(lib.Records(), 4);
    uint16_t at = 0, running = 0;
    EXPECT_EQ(lib.Entry<TInitParCompo>("InitParCompo")(0, 0, &at, &lib.Components(), &lib.Records(),
                                                        nullptr, &running, nullptr, 9, TI{nullptr}, 0),
              0);
    EXPECT_EQ(running, 0);
  }
}

TEST(Libraries, RunningNumberAndRoomAreChecked) {
  ModuleHost lib("semis.dll", kSemisCode);
  ASSERT_TRUE(lib.loaded());
  // RS=1 makes this a component of two records, which the room and number limits below depend on.
  const int d = lib.Place(kKindDiode, u"RS=1", 7);
  // Room for one record only: the second cannot be written, and nothing of
  // the caller's counters moves.
  host::ResizeHostArray(lib.Records(), 1);
  uint16_t at = 0, running = 41;
  auto init = lib.Entry<TInitParCompo>("InitParCompo");
  EXPECT_EQ(init(0, static_cast<uint16_t>(d), &at, &lib.Components(), &lib.Records(), nullptr,
                 &running, nullptr, 9, TI{nullptr}, 0),
            0);
  EXPECT_EQ(at, 0);
  EXPECT_EQ(running, 41);
  // A running number at its limit cannot grow.
  host::ResizeHostArray(lib.Records(), 3);
  // This is the largest 16-bit value; adding two records would wrap the number round to 1.
  running = 65535;
  EXPECT_EQ(init(0, static_cast<uint16_t>(d), &at, &lib.Components(), &lib.Records(), nullptr,
                 &running, nullptr, 9, TI{nullptr}, 0),
            0);
  // With room, the numbers continue from the caller's counter.
  running = 41;
  EXPECT_EQ(init(0, static_cast<uint16_t>(d), &at, &lib.Components(), &lib.Records(), nullptr,
                 &running, nullptr, 9, TI{nullptr}, 0),
            1);
  // The index is left on the last record written, not one past it, so a caller must add 1 before
  // describing the next component.
  EXPECT_EQ(at, 1);
  EXPECT_EQ(running, 43);
  EXPECT_EQ(lib.Record(0).RangCompo, 42);
  EXPECT_EQ(lib.Record(1).RangCompo, 43);
  // A component index beyond the table.
  EXPECT_EQ(init(0, 5, &at, &lib.Components(), &lib.Records(), nullptr, &running, nullptr, 9,
                 TI{nullptr}, 0),
            0);
}

TEST(Libraries, CatalogueAndPlacing) {
  ModuleHost lib("passive.dll", kPassiveCode);
  ASSERT_TRUE(lib.loaded());
  char16_t name[32];
  lib.Entry<TGetCompo>("GetCompo")(name, 32, 9, kKindCapacitor);
  EXPECT_EQ(std::u16string_view(name), u"Capacitor");
  // The size counts the terminating zero, so a buffer of 4 holds three letters.
  lib.Entry<TGetCompo>("GetCompo")(name, 4, 9, kKindInductor);
  EXPECT_EQ(std::u16string_view(name), u"Ind");
  uint8_t desc[256], author[256], version[256], web[256], module[256];
  // These texts carry their length in byte 0, and the size passed is the most characters that may
  // follow. A limit of 3 therefore cuts the description to length 3.
  lib.Entry<TIdentity>("Identity")(desc, 3, author, 255, version, 255, web, 255, module, 255);
  EXPECT_EQ(desc[0], 3);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(module) + 1, module[0]), "Passive");

  // Placing writes the geometry and the type name and leaves the links alone.
  host::ResizeHostArray(lib.Components(), 1);
  AComposant& c = lib.Components().At(0);
  c.RNumCompo = kKindResistor;
  // Arbitrary link values, set beforehand so that a MakeCompo that cleared the whole end would be
  // noticed.
  c.RBorne[0].LienCode = 77;
  c.RBorne[1].LienRang = 5;
  EXPECT_EQ(lib.Entry<TMakeCompo>("MakeCompo")(0, 0, &lib.Components(), 0, 0, 0, 9), 1);
  EXPECT_EQ(host::FieldText(c.RTypCompo), u"R");
  EXPECT_EQ(c.RComposant, kPassiveCode);
  EXPECT_EQ(c.RNbBorn, 2);
  EXPECT_EQ(c.RBorne[1].XBorn, 8);
  EXPECT_EQ(c.RBorne[1].YBorn, 15);
  EXPECT_EQ(c.RBorne[0].LienCode, 77u);
  EXPECT_EQ(c.RBorne[1].LienRang, 5);
  // The table has one component, so index 3 is refused.
  EXPECT_EQ(lib.Entry<TMakeCompo>("MakeCompo")(0, 3, &lib.Components(), 0, 0, 0, 9), 0);

  // Print listing: two lines, then the end flag.
  char16_t line[128] = u"unchanged";
  // The outputs start at values other than those expected, so the checks prove that the call wrote
  // them.
  uint64_t value = 9;
  double number = 0;
  Boolean end = 1;
  auto print = lib.Entry<TPrintCompo>("PrintCompo");
  EXPECT_EQ(print(0, line, 128, 0, 9, 0, &value, &number, &end), 0);
  EXPECT_EQ(end, 0);
  EXPECT_EQ(value, 0u);
  EXPECT_EQ(number, -1.0);
  EXPECT_EQ(std::u16string_view(line).substr(0, 9), u"Passive: ");
  std::u16string before(line);
  // Index 2 is past the last line: the end flag is set and the text buffer keeps what the first
  // call put there.
  print(0, line, 128, 2, 9, 0, &value, &number, &end);
  EXPECT_EQ(end, 1);
  EXPECT_EQ(std::u16string_view(line), before);
}

}  // namespace
}  // namespace lscomp
