// Messages sent to a form from another thread run on the form's thread,
// synchronously, while the form's thread handles its messages.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "plat/window.h"
#include "widgets/widgets.h"

namespace widgets {
namespace {

TEST(FormMessages, SentFromAWorkerRunOnTheFormThreadInOrder) {
  auto* form = new TForm(Application);
  form->LoadFromText("form F\n  ClientSize = 10 10\nend\n", {});
  const std::thread::id uiThread = std::this_thread::get_id();
  std::vector<uintptr_t> received;  // touched on the ui thread only
  bool wrongThread = false;
  form->SetMessageHandler(1025, [&](TMessage& m) {
    wrongThread |= std::this_thread::get_id() != uiThread;
    received.push_back(m.WParam);
    m.Result = static_cast<intptr_t>(m.WParam) * 2;
  });

  constexpr int kCount = 200;
  std::atomic<bool> done{false};
  std::vector<intptr_t> results;  // written by the worker, read after join
  const plat::Hwnd hwnd = form->Handle();
  std::thread worker([&] {
    for (int i = 1; i <= kCount; ++i) results.push_back(plat::SendMessage(hwnd, 1025, static_cast<uintptr_t>(i), 0));
    done = true;
  });
  plat::RunMessageLoop([&] { return !done.load(); });
  worker.join();
  Application->ProcessMessages();

  EXPECT_FALSE(wrongThread);
  ASSERT_EQ(received.size(), static_cast<size_t>(kCount));
  ASSERT_EQ(results.size(), static_cast<size_t>(kCount));
  for (int i = 0; i < kCount; ++i) {
    EXPECT_EQ(received[i], static_cast<uintptr_t>(i + 1));
    EXPECT_EQ(results[i], 2 * (i + 1));
  }
  form->Free();
  EXPECT_EQ(plat::SendMessage(hwnd, 1025, 1, 0), 0);
}

}  // namespace
}  // namespace widgets
