/*
 * Plays the part of a library that talks to a HostWindow in raw message numbers, and checks what
 * the host keeps. A well-behaved report is 1029 to borrow a buffer, whose address is the result,
 * then 1028 to show the text and 1030 to return the buffer. The second test departs from that
 * order and counts the faults noted.
 */
#include "workbench/run/host_window.h"

#include <gtest/gtest.h>

#include <cstring>

#include "plat/window.h"

namespace wb {
namespace {

// A report as a library sends it: ask for a buffer, copy the text with its
// terminator, show it, give the buffer back.
void SendReport(plat::Hwnd host, const std::u16string& text, intptr_t lparam) {
  // The size is in bytes, so 10000 holds at most 4999 UTF-16 units and the terminator.
  const intptr_t buffer = plat::SendMessage(host, 1029, 10000, 0);
  ASSERT_NE(buffer, 0);
  std::memcpy(reinterpret_cast<char16_t*>(buffer), text.c_str(), (text.size() + 1) * sizeof(char16_t));
  plat::SendMessage(host, 1028, static_cast<uintptr_t>(buffer), lparam);
  plat::SendMessage(host, 1030, static_cast<uintptr_t>(buffer), 0);
}

TEST(HostWindow, CollectsReportsInOrderAndTakesEveryBufferBack) {
  HostWindow host;
  plat::SendMessage(host.Handle(), 1024, 27, 0);
  SendReport(host.Handle(), u"0101;Quellmar.dll;22/12/2026 time 10:00:00", 3);
  SendReport(host.Handle(), u"0101;Quellmar.dll;CycMat=nil, error = 4", 0);
  plat::SendMessage(host.Handle(), 1024, 27, 1);
  ASSERT_EQ(host.MessageArea().size(), 2u);
  EXPECT_EQ(host.MessageArea()[0].text, u"0101;Quellmar.dll;22/12/2026 time 10:00:00");
  EXPECT_EQ(host.MessageArea()[0].lparam, 3);
  EXPECT_EQ(host.MessageArea()[1].lparam, 0);
  EXPECT_EQ(host.WindowsOpened(), 1);
  EXPECT_EQ(host.WindowsClosed(), 1);
  EXPECT_EQ(host.BuffersOnLoan(), 0u);
  EXPECT_TRUE(host.ProtocolFaults().empty());
}

TEST(HostWindow, NotesBuffersItDidNotLendAndTextsWithoutTerminator) {
  HostWindow host;
  char16_t foreign[4] = {u'x', 0, 0, 0};
  plat::SendMessage(host.Handle(), 1028, reinterpret_cast<uintptr_t>(foreign), 3);
  plat::SendMessage(host.Handle(), 1030, reinterpret_cast<uintptr_t>(foreign), 0);
  EXPECT_EQ(plat::SendMessage(host.Handle(), 1029, 0, 0), 0);
  const intptr_t buffer = plat::SendMessage(host.Handle(), 1029, 8, 0);  // four code units
  auto* units = reinterpret_cast<char16_t*>(buffer);
  for (int i = 0; i < 4; ++i) units[i] = u'a';
  plat::SendMessage(host.Handle(), 1028, static_cast<uintptr_t>(buffer), 0);
  EXPECT_TRUE(host.MessageArea().size() == 1 && host.MessageArea()[0].text == u"aaaa");
  // One fault each for showing the foreign buffer, giving it back, asking for 0 bytes and filling
  // all four units without a terminator. The foreign text is not collected; the unterminated one
  // is, cut at the buffer's end.
  EXPECT_EQ(host.ProtocolFaults().size(), 4u);
  EXPECT_EQ(host.BuffersOnLoan(), 1u);  // the last one was never given back
}

}  // namespace
}  // namespace wb
