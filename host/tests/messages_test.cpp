/*
 * Checks how a report reaches the host's main window: 1029 asks for a buffer, 1028 passes it
 * filled and 1030 follows with the same address. The fixture makes a FakeHost window the target
 * and the tests compare the messages it recorded; the cutting of text and the bit form of a
 * current are checked without a window.
 */
#include "host/messages.h"

#include <gtest/gtest.h>

#include "host/library_state.h"
#include "host/tests/fake_host.h"

namespace {

using testing_host::FakeHost;

class ReportTest : public ::testing::Test {
 protected:
  void SetUp() override { host::SetHostMainWindow(host.hwnd()); }
  // Clears the target while the window still exists; the fixture's FakeHost destroys it only
  // afterwards.
  void TearDown() override { host::SetHostMainWindow(0); }
  FakeHost host;
};

TEST_F(ReportTest, NoticeGoesThroughTheLentBufferInThreeMessages) {
  ASSERT_TRUE(host::ReportNotice(u"switched on"));
  ASSERT_EQ(host.sent.size(), 3u);
  EXPECT_EQ(host.sent[0].msg, 1029u);
  // A size in bytes: 5000 code units of two bytes each.
  EXPECT_EQ(host.sent[0].wparam, 10000u);
  EXPECT_EQ(host.sent[0].lparam, 0);
  const auto buffer = reinterpret_cast<uintptr_t>(host.bufferAddress());
  EXPECT_EQ(host.sent[1].msg, 1028u);
  EXPECT_EQ(host.sent[1].wparam, buffer);
  EXPECT_EQ(host.sent[1].lparam, 3);
  EXPECT_EQ(host.sent[1].text, u"0101;Quellmar.dll;switched on");
  EXPECT_EQ(host.sent[2].msg, 1030u);
  EXPECT_EQ(host.sent[2].wparam, buffer);
  EXPECT_EQ(host.sent[2].lparam, 0);
}

TEST_F(ReportTest, ErrorIsSentWithLParamZero) {
  ASSERT_TRUE(host::ReportError(u"CycMat=nil, error = 4"));
  ASSERT_EQ(host.sent.size(), 3u);
  EXPECT_EQ(host.sent[1].lparam, 0);
  EXPECT_EQ(host.sent[1].text, u"0101;Quellmar.dll;CycMat=nil, error = 4");
}

TEST_F(ReportTest, LongTextIsCutToFiveThousandUnitsWithTerminatorLast) {
  ASSERT_TRUE(host::ReportNotice(std::u16string(7000, u'x')));
  const std::u16string& b = host.buffer();
  EXPECT_EQ(b[host::kReportBufferUnits - 1], u'\0');
  EXPECT_EQ(b[host::kReportBufferUnits - 2], u'x');
  for (std::size_t k = host::kReportBufferUnits; k < b.size(); ++k)
    ASSERT_EQ(b[k], testing_host::kSentinel) << "written past the buffer at " << k;
  EXPECT_EQ(host.sent[1].text.size(), host::kReportMaxText);
}

TEST_F(ReportTest, NoBufferLentMeansNothingIsShown) {
  host.lendBuffer = false;
  EXPECT_FALSE(host::ReportNotice(u"x"));
  // With no buffer to fill, the exchange stops after the request.
  ASSERT_EQ(host.sent.size(), 1u);
  EXPECT_EQ(host.sent[0].msg, 1029u);
}

TEST(ReportText, CutNeverSplitsASurrogatePair) {
  std::u16string text(host::kReportMaxText - 1, u'a');
  text += u"\U0001F600";  // a pair straddling the limit
  // Only the pair's first half would fit, so both halves go and the result ends one unit below the
  // limit.
  const std::u16string fitted = host::FitReport(text);
  EXPECT_EQ(fitted.size(), host::kReportMaxText - 1);
  EXPECT_EQ(host::FitReport(u"short"), u"short");
}

TEST(CurrentBits, MinusOneAndAHalfIsBFC00000) {
  // Sign bit set, biased exponent 127 and the top fraction bit: the float's own bits, not a
  // converted integer.
  EXPECT_EQ(host::CurrentToWParam(-1.5f), 0xBFC00000u);
  EXPECT_EQ(host::CurrentFromBits(0xBFC00000u), -1.5f);
}

}  // namespace
