// The module as a host sees it: loaded from its file, entry points looked up
// by name and called with small host tables built here.
#include "host/entry_points.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/identity.h"
#include "host/tests/fake_host.h"
#include "plat/bitmap.h"
#include "plat/module.h"

namespace {

using testing_host::FakeHost;

class EntryPoints : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { module_ = plat::LoadModule("quellmar.dll"); }
  void SetUp() override { ASSERT_NE(module_, 0u) << plat::LastModuleError(); }
  void TearDown() override {
    host::FreeHostArray(components);
    host::FreeHostArray(records);
    host::FreeHostArray(libraries);
  }

  template <class F>
  static F Fn(const char* name) {
    return reinterpret_cast<F>(plat::GetProcAddress(module_, name));
  }

  // A placed instrument table of n components, every byte of each set to 0x5A.
  void MakeComponents(int64_t n) {
    host::ResizeHostArray(components, n);
    std::memset(static_cast<void*>(components.Data), 0x5A, static_cast<std::size_t>(n) * sizeof(AComposant));
  }
  void AddLibrary(std::u16string_view name, uint64_t handle, uint8_t divers) {
    const int64_t n = libraries.Count();
    host::ResizeHostArray(libraries, n + 1);
    host::SetFieldText(libraries.At(n).Name, name);
    libraries.At(n).Handle = handle;
    libraries.At(n).Divers = divers;
  }

  static plat::ModuleHandle module_;
  PTAc components{nullptr};
  PTRc records{nullptr};
  TabDll libraries{nullptr};
};

plat::ModuleHandle EntryPoints::module_ = 0;

TEST_F(EntryPoints, ExportsEverEntryPointByName) {
  for (const char* name : {"PElectro", "Identity", "GetTypOp", "InitFlag", "PointCompo", "GetCompo",
                           "DonneCompo", "ImagCompo", "SupImage", "MakeCompo", "ChangeCompo", "CalCompo",
                           "CtlValCompo", "PrintCompo", "InitParCompo", "RInCompo"})
    EXPECT_NE(plat::GetProcAddress(module_, name), nullptr) << name;
  EXPECT_EQ(Fn<TGetTypOp>("GetTypOp")(), 4);
  EXPECT_EQ(Fn<TRInCompo>("RInCompo")(0, nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(Fn<TCalCompo>("CalCompo")(0, nullptr, nullptr, 9, nullptr, 0, nullptr, nullptr, nullptr, nullptr,
                                      0, nullptr, nullptr, 0, 0, 0, 0, nullptr, 0, nullptr, nullptr, nullptr, 0),
            1);
}

TEST_F(EntryPoints, IdentityCutsEachStringToItsCapacity) {
  uint8_t desc[256], author[256], version[256], web[256], name[256];
  std::memset(desc, 0xEE, sizeof desc);
  Fn<TIdentity>("Identity")(desc, 3, author, 255, version, 255, web, 0x1FF, name, 0x103);
  EXPECT_EQ(desc[0], 3);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(desc + 1), 3), "Lit");
  EXPECT_EQ(desc[4], 0xEE);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(version + 1), version[0]), "V16.0");
  EXPECT_GT(author[0], 0);
  EXPECT_GT(web[0], 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "Que");  // low byte of 0x103
  Fn<TIdentity>("Identity")(nullptr, 255, nullptr, 255, nullptr, 255, nullptr, 255, nullptr, 255);
}

struct GetCompoCase {
  int32_t size;
  uint16_t language;
  std::u16string expected;  // what the buffer holds up to its terminator
};

class GetCompoTest : public EntryPoints, public ::testing::WithParamInterface<GetCompoCase> {};

TEST_P(GetCompoTest, CopiesAtMostSizeMinusOneUnits) {
  const GetCompoCase& c = GetParam();
  std::u16string buf(64, u'#');
  Fn<TGetCompo>("GetCompo")(buf.data(), c.size, c.language, 0);
  if (c.size < 1) {
    EXPECT_EQ(buf, std::u16string(64, u'#'));
  } else {
    EXPECT_EQ(std::u16string(buf.c_str()), c.expected);
    EXPECT_EQ(buf[c.expected.size() + 1], u'#');
  }
}

INSTANTIATE_TEST_SUITE_P(Module, GetCompoTest,
                         ::testing::Values(GetCompoCase{1, 9, u""}, GetCompoCase{5, 9, u"Meas"},
                                           GetCompoCase{40, 9, u"Measure current single"},
                                           GetCompoCase{40, 12, u"Mesure simple de courant"},
                                           GetCompoCase{40, 2, u"Measure current single"},
                                           GetCompoCase{0, 9, u""}, GetCompoCase{-5, 9, u""}));

// Every entry point that writes into a buffer of a stated size stays inside
// it, whatever the size: each buffer is followed by a guard zone that must
// come back untouched, and a nil buffer or an impossible size gives the
// neutral result and writes nothing.
TEST_F(EntryPoints, NoEntryPointWritesPastTheSizeItIsGiven) {
  constexpr std::size_t kGuard = 64;
  struct Case {
    const char* entry;
    int32_t size;  // the size stated in the call
    int32_t line;  // PrintCompo: the line asked for
  };
  const Case cases[] = {
      {"Identity", -1, 0},  {"Identity", 0, 0},    {"Identity", 1, 0},   {"Identity", 5, 0},
      {"Identity", 255, 0}, {"Identity", 256, 0},  {"Identity", 0x7FFFFFFF, 0},
      {"GetCompo", -1, 0},  {"GetCompo", 0, 0},    {"GetCompo", 1, 0},   {"GetCompo", 2, 0},
      {"GetCompo", 7, 0},   {"GetCompo", 5000, 0}, {"PrintCompo", -3, 0}, {"PrintCompo", 0, 1},
      {"PrintCompo", 1, 0}, {"PrintCompo", 2, 1},  {"PrintCompo", 20, 1}, {"PrintCompo", 20, 7},
      {"PrintCompo", 5001, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.entry << " size " << c.size << " line " << c.line);
    const bool identity = std::string(c.entry) == "Identity";
    // Bytes the stated size allows: a length byte and (size & 0xFF)
    // characters for Identity, size code units for the others.
    const std::size_t allowed = c.size < 0 ? 0
                                : identity ? (static_cast<std::size_t>(c.size) & 0xFF) + 1
                                           : static_cast<std::size_t>(c.size) * sizeof(char16_t);
    std::vector<uint8_t> buffer(allowed + kGuard, 0xA5);
    if (identity) {
      std::vector<std::vector<uint8_t>> five(5, buffer);
      Fn<TIdentity>("Identity")(five[0].data(), c.size, five[1].data(), c.size, five[2].data(), c.size,
                                five[3].data(), c.size, five[4].data(), c.size);
      for (const auto& b : five) {
        for (std::size_t k = allowed; k < b.size(); ++k) ASSERT_EQ(b[k], 0xA5) << "byte " << k;
        if (allowed > 0) {
          EXPECT_LE(b[0], allowed - 1) << "length byte";
        }
      }
      continue;
    }
    auto* text = reinterpret_cast<char16_t*>(buffer.data());
    if (std::string(c.entry) == "GetCompo") {
      Fn<TGetCompo>("GetCompo")(text, c.size, 9, 0);
    } else {
      uint64_t value = 0;
      double number = 0;
      Boolean end = 0;
      EXPECT_EQ(Fn<TPrintCompo>("PrintCompo")(0, text, c.size, c.line, 9, 0, &value, &number, &end), 0);
    }
    for (std::size_t k = allowed; k < buffer.size(); ++k) ASSERT_EQ(buffer[k], 0xA5) << "byte " << k;
    if (c.size < 1) {
      for (uint8_t b : buffer) ASSERT_EQ(b, 0xA5);
    } else if (c.line < host::kPrintLines) {
      // A text that fits, with its terminator inside the buffer.
      const std::u16string_view units(text, static_cast<std::size_t>(c.size));
      EXPECT_NE(units.find(u'\0'), std::u16string_view::npos);
    }
  }
  // Nil buffers with sizes that would allow a text: nothing happens.
  Fn<TGetCompo>("GetCompo")(nullptr, 40, 9, 0);
  EXPECT_EQ(Fn<TPrintCompo>("PrintCompo")(0, nullptr, 40, 0, 9, 0, nullptr, nullptr, nullptr), 0);
  // InitParCompo with a record index beyond the record array: refused, and
  // the array and the counter stay as they were.
  host::ResizeHostArray(records, 2);
  uint16_t index = 2;
  uint16_t running = 7;
  EXPECT_EQ(Fn<TInitParCompo>("InitParCompo")(0, 0, &index, nullptr, &records, nullptr, &running, nullptr, 9,
                                              TI{nullptr}, 0),
            0);
  EXPECT_EQ(running, 7);
  EXPECT_EQ(Fn<TInitParCompo>("InitParCompo")(0, 0, &index, nullptr, nullptr, nullptr, &running, nullptr, 9,
                                              TI{nullptr}, 0),
            0);
  EXPECT_EQ(running, 7);
}

TEST_F(EntryPoints, PrintListingHasTwoLines) {
  auto print = Fn<TPrintCompo>("PrintCompo");
  std::u16string buf(200, u'#');
  uint64_t value = 77;
  double number = 5;
  Boolean end = 1;
  EXPECT_EQ(print(0, buf.data(), 200, 0, 9, 0, &value, &number, &end), 0);
  EXPECT_EQ(std::u16string(buf.c_str()), u"Components Torvisk: Measure current single:");
  EXPECT_EQ(value, 0u);
  EXPECT_EQ(number, -1.0);
  EXPECT_EQ(end, 0);

  end = 1;
  print(0, buf.data(), 200, 1, 9, 0, &value, &number, &end);
  const std::u16string line1(buf.c_str());
  EXPECT_EQ(line1.substr(0, 9), u"Quellmar ");
  EXPECT_NE(line1.find(u" V16.0 "), std::u16string::npos);
  EXPECT_EQ(line1.substr(line1.size() - 13), u" Little scope");
  EXPECT_EQ(end, 0);

  // Past the last line only the end flag changes.
  std::u16string before = buf;
  value = 77;
  number = 5;
  print(0, buf.data(), 200, 2, 9, 0, &value, &number, &end);
  EXPECT_EQ(end, 1);
  EXPECT_EQ(buf, before);
  EXPECT_EQ(value, 77u);
  EXPECT_EQ(number, 5.0);

  // A negative line does not exist: nothing changes.
  end = 0;
  print(0, buf.data(), 200, -1, 9, 0, &value, &number, &end);
  EXPECT_EQ(end, 0);
  EXPECT_EQ(buf, before);

  // A small buffer takes the start of the line.
  print(0, buf.data(), 11, 0, 12, 0, &value, &number, &end);
  EXPECT_EQ(std::u16string(buf.c_str()), u"Components");
}

TEST_F(EntryPoints, MakeCompoPlacesTheInstrumentAndKeepsItsLinks) {
  MakeComponents(3);
  AComposant& c = components.At(1);
  const TBorne pin0 = c.RBorne[0];
  ASSERT_EQ(Fn<TMakeCompo>("MakeCompo")(0, 1, &components, 0, 0, 0, 9), 1);
  EXPECT_EQ(host::FieldText(c.RTypCompo), u"Ins");
  for (int k = 3; k < 10; ++k) EXPECT_EQ(c.RTypCompo[k], u'\0');
  EXPECT_EQ(c.RInterdit, 128);
  EXPECT_EQ(c.BX, 16);
  EXPECT_EQ(c.BY, 16);
  EXPECT_EQ(c.RNbBorn, 2);
  EXPECT_EQ(c.RBorne[0].XBorn, 8);
  EXPECT_EQ(c.RBorne[0].YBorn, 0);
  EXPECT_EQ(c.RBorne[1].XBorn, 8);
  EXPECT_EQ(c.RBorne[1].YBorn, 15);
  EXPECT_EQ(c.RBorne[1].RienB, 0);
  EXPECT_EQ(c.RBorne[0].LienCode, pin0.LienCode);
  EXPECT_EQ(c.RBorne[0].LienRang, pin0.LienRang);
  EXPECT_EQ(c.RBorne[0].LienBorn, pin0.LienBorn);
  EXPECT_EQ(c.RangCompo, 0x5A5A);

  // An index at the end of the table, or no table, is refused without writing.
  const AComposant last = components.At(2);
  EXPECT_EQ(Fn<TMakeCompo>("MakeCompo")(0, 3, &components, 0, 0, 0, 9), 0);
  EXPECT_EQ(std::memcmp(&last, &components.At(2), sizeof last), 0);
  EXPECT_EQ(Fn<TMakeCompo>("MakeCompo")(0, 0, nullptr, 0, 0, 0, 9), 0);

  components.At(0).RInterdit = 185;
  Fn<TInitFlag>("InitFlag")(&components.At(0));
  EXPECT_EQ(components.At(0).RInterdit, 128);
  Fn<TInitFlag>("InitFlag")(nullptr);
  Fn<TPointCompo>("PointCompo")(nullptr);
}

TEST_F(EntryPoints, InitParCompoWritesOneRecordPerCallNumberedInSequence) {
  auto init = Fn<TInitParCompo>("InitParCompo");
  host::ResizeHostArray(records, 3);
  std::memset(static_cast<void*>(records.Data), 0x5A, 3 * sizeof(RComposant));
  uint16_t index = 1;
  uint16_t running = 4;
  ASSERT_EQ(init(0, 6, &index, nullptr, &records, nullptr, &running, nullptr, 9, TI{nullptr}, 0), 1);
  const RComposant& r = records.At(1);
  EXPECT_EQ(running, 5);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(r.RComposant, 0x2E808424u);
  EXPECT_EQ(r.RNumCompo, 2);
  EXPECT_EQ(r.AffiCompo, 6);
  EXPECT_EQ(r.LienCompo, 0);
  EXPECT_EQ(r.RangCompo, 5);
  EXPECT_EQ(r.RNbBorn, 2);
  EXPECT_EQ(r.RABorn[0], 0);
  EXPECT_EQ(r.RABorn[1], 1);
  EXPECT_EQ(r.RDonne[0], 0.01);
  for (int k = 1; k < 10; ++k) EXPECT_EQ(r.RDonne[k], 0.0);
  EXPECT_EQ(r.Indice, 0x5A5A);  // fields not named keep their contents

  index = 2;
  ASSERT_EQ(init(0, 6, &index, nullptr, &records, nullptr, &running, nullptr, 9, TI{nullptr}, 0), 1);
  EXPECT_EQ(records.At(2).RangCompo, records.At(1).RangCompo + 1);

  // Errors change nothing: an index past the array, a counter at its limit,
  // missing addresses.
  index = 3;
  EXPECT_EQ(init(0, 6, &index, nullptr, &records, nullptr, &running, nullptr, 9, TI{nullptr}, 0), 0);
  EXPECT_EQ(running, 6);
  index = 0;
  running = 65535;
  EXPECT_EQ(init(0, 6, &index, nullptr, &records, nullptr, &running, nullptr, 9, TI{nullptr}, 0), 0);
  EXPECT_EQ(running, 65535);
  EXPECT_EQ(records.At(0).RangCompo, 0x5A5A);
  EXPECT_EQ(init(0, 6, nullptr, nullptr, &records, nullptr, &running, nullptr, 9, TI{nullptr}, 0), 0);
  EXPECT_EQ(init(0, 6, &index, nullptr, nullptr, nullptr, &running, nullptr, 9, TI{nullptr}, 0), 0);
}

TEST_F(EntryPoints, PElectroStopsAtTheFirstEntryWithoutHandle) {
  AddLibrary(u"Other.dll", 11, 5);
  AddLibrary(u"QUELLMAR.DLL", 12, 5);
  AddLibrary(u"gone.dll", 0, 5);
  AddLibrary(u"quellmar.dll", 13, 5);
  FakeHost host;
  Fn<TPElectro>("PElectro")(0x99, host.hwnd(), 9, &libraries);
  EXPECT_EQ(libraries.At(0).Divers, 5);
  EXPECT_EQ(libraries.At(1).Divers, 0);
  EXPECT_EQ(libraries.At(3).Divers, 5);  // beyond the entry with Handle 0
  Fn<TPElectro>("PElectro")(0x99, host.hwnd(), 9, nullptr);
}

TEST_F(EntryPoints, CatalogueBitmapIsHandedOutAndTakenBack) {
  uint64_t handle = 0;
  const uint64_t result = Fn<TImagCompo>("ImagCompo")(0, &handle, 0);
  ASSERT_NE(handle, 0u);
  EXPECT_EQ(result, handle);
  const auto* bitmap = reinterpret_cast<const plat::Bitmap*>(static_cast<uintptr_t>(handle));
  EXPECT_EQ(bitmap->width, 16);
  EXPECT_EQ(bitmap->height, 16);
  EXPECT_EQ(bitmap->At(0, 0), 0xFF0000u);   // red mark, top left
  EXPECT_EQ(bitmap->At(15, 0), 0x0000FFu);  // blue ground
  for (int y = 0; y < 16; ++y) {
    EXPECT_EQ(bitmap->At(7, y), 0u);  // the lead, two pixels wide, top to bottom
    EXPECT_EQ(bitmap->At(8, y), 0u);
  }
  Fn<TSupImage>("SupImage")(&handle);
  EXPECT_EQ(handle, 0u);

  MakeComponents(1);
  uint64_t second = 0;
  Fn<TDonneCompo>("DonneCompo")(&second, &components.At(0), 1);
  EXPECT_NE(second, 0u);
  EXPECT_EQ(components.At(0).BX, 16);
  EXPECT_EQ(components.At(0).RBorne[1].YBorn, 15);
  // A value it never handed out is only cleared, not deleted.
  uint64_t foreign = 0x1234;
  Fn<TSupImage>("SupImage")(&foreign);
  EXPECT_EQ(foreign, 0u);
  Fn<TSupImage>("SupImage")(&second);
  Fn<TSupImage>("SupImage")(nullptr);
}

// Host tables that an opened instrument window may still read until the
// process ends: kept alive (and reachable) for the rest of the run.
struct LastingTables {
  PTAc components{nullptr};
  TabDll libraries{nullptr};
  PTPa parms{nullptr};
};
LastingTables* const gLasting = new LastingTables;

TEST_F(EntryPoints, ChangeCompoTellsTheHostBeforeOpeningAndReturnsFalse) {
  LastingTables& t = *gLasting;
  host::ResizeHostArray(t.components, 2);
  host::ResizeHostArray(t.parms, 20);
  host::ResizeHostArray(t.libraries, 1);
  host::SetFieldText(t.libraries.At(0).Name, u"quellmar.dll");
  t.libraries.At(0).Handle = 1;
  FakeHost host;
  Fn<TPElectro>("PElectro")(0x99, host.hwnd(), 9, &t.libraries);
  Fn<TMakeCompo>("MakeCompo")(0, 1, &t.components, 0, 0, 0, 9);
  EXPECT_EQ(Fn<TChangeCompo>("ChangeCompo")(0x99, 5, 1, &t.components, &t.libraries, &t.parms, 9), 0);
  EXPECT_TRUE(host.sent.empty()) << "an index outside the table opens nothing";
  EXPECT_EQ(Fn<TChangeCompo>("ChangeCompo")(0x99, 1, 1, &t.components, &t.libraries, &t.parms, 9), 0);
  ASSERT_FALSE(host.sent.empty());
  EXPECT_EQ(host.sent[0].msg, 1024u);
  EXPECT_EQ(host.sent[0].wparam, 27u);
  EXPECT_EQ(host.sent[0].lparam, 0);
  // The window is open: the component stays marked, and no closing notice came.
  EXPECT_EQ(t.components.At(1).RInterdit, 185);
  for (const testing_host::Sent& s : host.sent)
    EXPECT_FALSE(s.msg == 1024u && s.lparam == 1) << "the window closed again";
}

}  // namespace
