// Dependency resolution and pin links on small component tables.
#include <gtest/gtest.h>

#include <vector>

#include "engine/assembly.h"
#include "engine/run_fault.h"
#include "engine/tests/record_builder.h"

namespace {

using namespace testing_records;

TEST(Designator, SplitsTypeNameAndNumber) {
  struct Case {
    std::u16string name;
    bool ok;
    std::u16string type;
    uint16_t number;
  };
  const Case cases[] = {
      {u"L12", true, u"L", 12},       {u"L012", true, u"L", 12},   {u"AB3C45", true, u"AB3C", 45},
      {u"L65535", true, u"L", 65535}, {u"12", false, u"", 0},      {u"L", false, u"", 0},
      {u"", false, u"", 0},           {u"R1x", false, u"", 0},
  };
  for (const Case& c : cases) {
    std::u16string_view type;
    uint16_t number = 0;
    ASSERT_EQ(engine::SplitDesignator(c.name, type, number), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(number, c.number);
  }
  std::u16string_view type;
  uint16_t number = 0;
  EXPECT_THROW(engine::SplitDesignator(u"L65536", type, number), engine::Fault);
}

struct Table {
  std::vector<AComposant> comps;
  std::vector<RComposant> recs;
  std::vector<int32_t> AiRi;
  // A component with one record per pin pair.
  int Add(uint32_t code, uint16_t rang, std::u16string_view type, uint16_t pins = 2) {
    AComposant a{};
    a.RComposant = code;
    a.RangCompo = rang;
    a.RNbBorn = pins;
    host::SetFieldText(a.RTypCompo, type);
    comps.push_back(a);
    const int c = static_cast<int>(comps.size()) - 1;
    AiRi.push_back(static_cast<int32_t>(recs.size()));
    recs.push_back(Rec(code, static_cast<uint16_t>(recs.size() + 1), c));
    return c;
  }
};

TEST(Dependencies, ResolveToTheLastTwoPinComponentOfTheDesignator) {
  struct Case {
    const char16_t* name;
    int32_t expect;  // offset from record 0, or 999999
  };
  // Components: 0 the dependent one (type "K", number 12), 1 "L12", 2 "L12"
  // with three pins, 3 "L12" again, 4 "l12".
  const Case cases[] = {
      {u"L12", 3}, {u"L012", 3}, {u"l12", 4}, {u"L13", host::kUnresolvedLink},
      {u"K12", host::kUnresolvedLink}, {u"12", host::kUnresolvedLink}, {u"L", host::kUnresolvedLink},
  };
  for (const Case& c : cases) {
    Table t;
    t.Add(kR, 12, u"K");
    t.Add(kR, 12, u"L");
    t.Add(kR, 12, u"L", 3);
    t.Add(kR, 12, u"L");
    t.Add(kR, 12, u"l");
    host::SetFieldText(t.comps[0].ADonne[1], c.name);
    t.recs[0].LienCompo = host::kUnresolvedLink;
    engine::ResolveDependencies(t.comps, t.recs, t.AiRi);
    EXPECT_EQ(t.recs[0].LienCompo, c.expect) << std::string(c.name, c.name + 3);
  }
}

TEST(PinLinks, CopyHostLinksToRecordEnds) {
  Table t;
  const int a = t.Add(kR, 1, u"R");
  const int b = t.Add(kR, 2, u"R");
  // a pin 1 -> b pin 0, recorded on a's side only; b's record has its ends swapped.
  t.comps[a].RBorne[1] = TBorne{0, 0, kR, 2, 0, 0};
  t.recs[b].RABorn[0] = 1;
  t.recs[b].RABorn[1] = 0;
  // a pin 0 names a component that does not exist: skipped.
  t.comps[a].RBorne[0] = TBorne{0, 0, kR, 9, 0, 0};
  EXPECT_TRUE(engine::LinkPins(t.comps, t.recs, t.AiRi).empty());
  EXPECT_EQ(t.recs[a].RBorne[0].LienCode, 0u);
  const TBorne& e = t.recs[a].RBorne[1];
  EXPECT_EQ(e.LienCode, kR);
  EXPECT_EQ(e.LienRang, t.recs[b].RangCompo);
  EXPECT_EQ(e.LienBorn, 1);  // pin 0 of b is its record's end 1
  EXPECT_EQ(t.recs[b].RBorne[0].LienCode, 0u);
  EXPECT_EQ(t.recs[b].RBorne[1].LienCode, 0u);
}

TEST(PinLinks, APinMayLinkToAnotherPinOfItsComponentButNotToItself) {
  Table t;
  const int a = t.Add(kR, 1, u"R");
  t.comps[a].RBorne[0] = TBorne{0, 0, kR, 1, 1, 0};
  EXPECT_TRUE(engine::LinkPins(t.comps, t.recs, t.AiRi).empty());
  EXPECT_EQ(t.recs[a].RBorne[0].LienBorn, 1);
  t.comps[a].RBorne[0].LienBorn = 0;
  EXPECT_EQ(engine::LinkPins(t.comps, t.recs, t.AiRi), u"Same link error");
}

}  // namespace
