// Finding the instrument window among the windows created since a snapshot,
// and driving it through the automation records.
#include "workbench/run/instrument_panel.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "plat/window.h"
#include "widgets/automation.h"

namespace wb {
namespace {

namespace am = widgets::automation;

// A window that answers the automation messages as a form named "F" with
// one dial "Knob" would; it records the requests it served.
class FakeForm {
 public:
  FakeForm() {
    hwnd_ = plat::CreateWindow([this](uint32_t msg, uintptr_t, intptr_t l) { return Answer(msg, l); });
  }
  ~FakeForm() { plat::DestroyWindow(hwnd_); }
  plat::Hwnd Handle() const { return hwnd_; }
  int position = 3;

 private:
  intptr_t Answer(uint32_t msg, intptr_t l) {
    if (msg < am::kAmFirst || msg > am::kAmLast || l == 0) return 0;
    auto& c = *reinterpret_cast<am::TAutomationCall*>(l);
    const bool knob = std::u16string(c.Name, static_cast<size_t>(c.NameLength)) == u"Knob";
    c.Status = 0;
    if (msg == am::kAmIdentify) {
      c.Text[0] = u'F';
      c.AnswerLength = 1;
      c.Status = 1;
    } else if (msg == am::kAmTurn && knob) {
      position = c.Value;
      c.Status = 1;
    } else if (msg == am::kAmState && knob) {
      c.Result = position;
      c.Status = 1;
    }
    return am::kAutomationAnswered;
  }
  plat::Hwnd hwnd_ = 0;
};

plat::Hwnd PlainWindow() {
  return plat::CreateWindow([](uint32_t, uintptr_t, intptr_t) { return intptr_t{0}; });
}

TEST(InstrumentPanel, FindsTheFormCreatedSinceTheSnapshot) {
  FakeForm outsideBefore;
  const std::vector<plat::Hwnd> before = WindowsOfThisThread();
  const plat::Hwnd plain = PlainWindow();
  auto gone = std::make_unique<FakeForm>();
  gone.reset();
  {
    // Nothing but a plain window and a destroyed form since the snapshot.
    EXPECT_EQ(FormCreatedSince(before), 0u);
  }
  FakeForm opened;
  EXPECT_EQ(FormCreatedSince(before), opened.Handle());
  // A form that was already there is not taken for a new one.
  EXPECT_EQ(FormCreatedSince(WindowsOfThisThread()), 0u);
  plat::DestroyWindow(plain);
}

TEST(InstrumentPanel, DrivesThroughTheRecordsAndFailsSafelyWithoutAWindow) {
  FakeForm form;
  InstrumentPanel p;
  EXPECT_FALSE(p.Turn("Knob", 5));  // no window yet
  EXPECT_EQ(p.State("Knob"), std::nullopt);
  p.SetForm(form.Handle());
  EXPECT_TRUE(p.Turn("Knob", 7));
  EXPECT_EQ(p.State("Knob"), 7);
  EXPECT_EQ(p.State("Other"), std::nullopt);
  EXPECT_FALSE(p.Click("Knob"));
  // A name longer than the record holds is refused before it is sent.
  EXPECT_FALSE(p.Turn(std::string(am::kAmNameUnits + 1, 'k').c_str(), 1));
  EXPECT_EQ(form.position, 7);
}

}  // namespace
}  // namespace wb
