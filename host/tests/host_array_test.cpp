/*
 * Pins the memory layout and bounds checks of the host arrays, then the reading and writing of
 * fixed-width text fields in the host's records. Arrays start from a null Data pointer, grow
 * through ResizeHostArray and are given back with FreeHostArray; fields are written in place
 * inside zeroed records.
 */
#include "host/host_array.h"

#include <gtest/gtest.h>

#include "host/records.h"

namespace {

TEST(HostArray, NilArrayIsEmptyAndRefusesEveryIndex) {
  PTAc nil{nullptr};
  EXPECT_EQ(nil.Count(), 0);
  EXPECT_EQ(nil.Find(0), nullptr);
  EXPECT_THROW(nil.At(0), host::RangeError);
  EXPECT_THROW(host::AtVar<AComposant>(nullptr, 0), host::RangeError);
  EXPECT_EQ(host::CountVar<AComposant>(nullptr), 0);
}

TEST(HostArray, HeaderHoldsCountAndUncountedReference) {
  TI a{nullptr};
  host::ResizeHostArray(a, 3);
  const auto* bytes = reinterpret_cast<const unsigned char*>(a.Data);
  int64_t count = 0;
  int32_t ref = 0;
  // The header ends where element 0 begins: the 64-bit count at -8, the 32-bit reference at -12.
  std::memcpy(&count, bytes - 8, 8);
  std::memcpy(&ref, bytes - 12, 4);
  EXPECT_EQ(count, 3);
  EXPECT_LT(ref, 0);
  EXPECT_EQ(a.At(2), 0.0);
  EXPECT_THROW(a.At(3), host::RangeError);
  EXPECT_THROW(a.At(-1), host::RangeError);
  host::FreeHostArray(a);
  EXPECT_EQ(a.Data, nullptr);
}

TEST(HostArray, ResizeKeepsContentsAndZeroFillsNewElements) {
  PTRc a{nullptr};
  host::ResizeHostArray(a, 2);
  a.At(1).RangCompo = 7;
  host::ResizeHostArray(a, 5);
  EXPECT_EQ(a.At(1).RangCompo, 7);
  EXPECT_EQ(a.At(4).RangCompo, 0);
  host::ResizeHostArray(a, 1);
  EXPECT_EQ(a.Count(), 1);
  EXPECT_THROW(host::ResizeHostArray(a, -1), host::RangeError);
  // So many records would need more bytes than 64 bits can count; the refused resize must leave
  // the one element in place.
  EXPECT_THROW(host::ResizeHostArray(a, INT64_MAX / 8), host::RangeError);
  EXPECT_EQ(a.Count(), 1);
  host::FreeHostArray(a);
}

TEST(TextField, FullFieldIsReadWithoutTerminator) {
  AComposant c{};
  for (char16_t& u : c.RTypCompo) u = u'T';
  EXPECT_EQ(host::FieldText(c.RTypCompo), std::u16string(10, u'T'));
  TabLibDll e{};
  for (char16_t& u : e.Name) u = u'n';
  EXPECT_EQ(host::FieldText(e.Name).size(), 17u);
  // Filled to its last unit, the entry has no terminator, so the length of 16 must come from the
  // field's size.
  for (char16_t& u : c.ADonne[19]) u = u'9';
  EXPECT_EQ(host::FieldText(c.ADonne[19]).size(), 16u);
  EXPECT_EQ(host::FieldText(c.ADonne[18]), u"");
}

TEST(TextField, WritingKeepsAtMostLengthMinusOneUnitsAndZeroFills) {
  AComposant c{};
  for (char16_t& u : c.ADonne[17]) u = u'x';
  host::SetFieldText(c.ADonne[17], u"12345678901234567890");
  EXPECT_EQ(host::FieldText(c.ADonne[17]), u"123456789012345");
  host::SetFieldText(c.ADonne[17], u"3");
  EXPECT_EQ(host::FieldText(c.ADonne[17]), u"3");
  // The shorter write must also clear what the longer one left behind the first unit.
  for (int k = 1; k < 16; ++k) EXPECT_EQ(c.ADonne[17][k], u'\0');
  EXPECT_THROW(host::ADonneEntry(c, 20), host::RangeError);
  EXPECT_THROW(host::PinAt(c, 61), host::RangeError);
}

TEST(TextField, LibraryNameComparesInAsciiLowerCase) {
  TabLibDll e{};
  host::SetFieldText(e.Name, u"HalVoric.DLL");
  EXPECT_TRUE(host::NameEqualsLower(e, u"halvoric.dll"));
  EXPECT_FALSE(host::NameEqualsLower(e, u"quellmar.dll"));
  // The first twelve characters match, so comparing only a prefix would accept this name.
  host::SetFieldText(e.Name, u"halvoric.dll2");
  EXPECT_FALSE(host::NameEqualsLower(e, u"halvoric.dll"));
}

}  // namespace
