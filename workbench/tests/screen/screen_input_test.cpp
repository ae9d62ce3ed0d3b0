// The instrument window on a real display (run under scripts/with-xvfb): the
// workbench opens it with --window, real mouse and key input from xdotool
// reaches its controls, the automation calls read the result back, and the
// window's picture on the screen is the headless picture of the same state.
#include <gtest/gtest.h>
#include <png.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "plat/screen.h"
#include "plat/window.h"
#include "widgets/text_caret.h"
#include "workbench/cli/utf.h"
#include "workbench/run/run_passes.h"
#include "workbench/run/screen.h"

namespace wb {
namespace {

namespace fs = std::filesystem;

// Positions in the instrument window's client area (from its form
// description): the centres of the controls the test uses.
struct Point {
  int x, y;
};
constexpr Point kPower{231, 34};        // AM
constexpr Point kTimeBase{226, 142};    // Temps
constexpr Point kRange{325, 142};       // CurRotaV1
constexpr Point kLog{323, 106};         // log1
constexpr Point kEndTimeStart{184, 210};  // T2, left of its first character
constexpr int kEndTimeTop = 198, kEndTimeHeight = 24;  // T2's rows
constexpr uint32_t kEndTimeGreen = 0x008000, kEndTimeInk = 0xFFFFFF;
constexpr int kDialReach = 20;          // from a dial's centre to where the drag runs
constexpr int kHeadlessTitleBar = 20;   // height of the title bar in the workbench's picture

// A picture: width, height and 0x00RRGGBB pixels.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
};

bool ReadPng(const std::string& path, Picture& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_BGRA;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.pixels.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
  if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) return false;
  for (uint32_t& p : out.pixels) p &= 0xFFFFFF;
  return true;
}

bool WritePng(const std::string& path, const Picture& pic) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(pic.width);
  image.height = static_cast<png_uint_32>(pic.height);
  image.format = PNG_FORMAT_BGRA;
  std::vector<uint32_t> opaque = pic.pixels;
  for (uint32_t& p : opaque) p |= 0xFF000000u;
  return png_image_write_to_file(&image, path.c_str(), 0, opaque.data(), 0, nullptr) != 0;
}

uint32_t Big32(const std::string& d, size_t at) {
  return (uint32_t(uint8_t(d[at])) << 24) | (uint32_t(uint8_t(d[at + 1])) << 16) |
         (uint32_t(uint8_t(d[at + 2])) << 8) | uint32_t(uint8_t(d[at + 3]));
}

// A window dump of xwd: a 32-bit true-colour ZPixmap is all this reads.
bool ReadXwd(const std::string& path, Picture& out, std::string& why) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  const std::string d = ss.str();
  if (d.size() < 100) return why = "short file", false;
  const uint32_t headerSize = Big32(d, 0), format = Big32(d, 8), width = Big32(d, 16), height = Big32(d, 20),
                 byteOrder = Big32(d, 28), bitsPerPixel = Big32(d, 44), bytesPerLine = Big32(d, 48),
                 red = Big32(d, 56), green = Big32(d, 60), blue = Big32(d, 64), colours = Big32(d, 76);
  if (format != 2 || bitsPerPixel != 32 || red != 0xFF0000 || green != 0xFF00 || blue != 0xFF)
    return why = "not a 32-bit true-colour dump", false;
  const size_t start = headerSize + static_cast<size_t>(colours) * 12;
  if (d.size() < start + static_cast<size_t>(bytesPerLine) * height) return why = "truncated", false;
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  out.pixels.clear();
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      const size_t at = start + static_cast<size_t>(y) * bytesPerLine + static_cast<size_t>(x) * 4;
      const uint32_t v = byteOrder == 0 ? (uint32_t(uint8_t(d[at])) | (uint32_t(uint8_t(d[at + 1])) << 8) |
                                           (uint32_t(uint8_t(d[at + 2])) << 16))
                                        : (Big32(d, at) & 0xFFFFFF);
      out.pixels.push_back(v & 0xFFFFFF);
    }
  return true;
}

int Shell(const std::string& command) { return std::system(command.c_str()); }

class ScreenInput : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb";
    if (Shell("xdotool version > /dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool is not installed";
    dir_ = fs::temp_directory_path() / ("screen_input_" + std::to_string(std::chrono::steady_clock::now()
                                                                             .time_since_epoch()
                                                                             .count()));
    fs::create_directories(dir_);
    ctx_.options.file = std::string(WB_EXAMPLES_DIR) + "/rlc.cir";
    ctx_.options.window = true;
    ctx_.options.quiet = true;
    ctx_.options.outDir = dir_.string();
    // Long enough that the run is still on while the test turns a dial.
    ctx_.options.end = "00:00:30:000000";
    ctx_.out = &out_;
    ctx_.err = &err_;
    using Pass = int (*)(RunContext&);
    for (Pass pass : {ReadInput, PlanOutputs, OpenHost, OpenScreen, PlaceCircuit, OpenInstrument, SetControls})
      ASSERT_EQ(pass(ctx_), kContinue) << err_.str();
    ASSERT_TRUE(ctx_.onScreen) << err_.str();
    ASSERT_EQ(ctx_.probes.size(), 1u);
    window_ = plat::ScreenWindowOf(Panel().Form());
    ASSERT_NE(window_, 0u);
    std::string why;
    ASSERT_TRUE(Until([&] { return ScreenShowsHeadlessPicture(why); })) << "the window never showed: " << why;
  }

  void TearDown() override {
    if (!ctx_.host || ctx_.probes.empty()) return;
    if (Panel().State("AM") == 1) Panel().Click("AM");
    CloseInstrument(ctx_);
    CloseScreen(ctx_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Handles the messages and the display's events until `done` or 10 s.
  bool Until(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      plat::WaitForMessages(20);
      plat::ProcessPendingMessages();
    }
    return true;
  }

  // Runs xdotool with `args` on the instrument's screen window.
  void Xdo(const std::string& args) {
    ASSERT_EQ(Shell("xdotool " + args), 0) << "xdotool " << args;
  }
  std::string At(Point p, int dx = 0, int dy = 0) {
    return "mousemove --window " + std::to_string(window_) + " " + std::to_string(p.x + dx) + " " +
           std::to_string(p.y + dy);
  }
  void Click(Point p) { Xdo(At(p) + " click 1"); }

  // Whether the window on the screen (a dump by xwd, kept as a PNG among the
  // build's screen shots) shows the headless picture of the window now.
  bool ScreenShowsHeadlessPicture(std::string& why) {
    const std::string headless = (dir_ / "headless.png").string();
    const std::string dump = (dir_ / "window.xwd").string();
    if (!Panel().SavePng(headless)) return why = "no headless picture", false;
    if (Shell("xwd -silent -id " + std::to_string(window_) + " -out " + dump + " 2> /dev/null") != 0)
      return why = "xwd could not dump the window", false;
    Picture screen, expected;
    if (!ReadXwd(dump, screen, why)) return false;
    if (!ReadPng(headless, expected)) return why = "unreadable headless picture", false;
    const fs::path shots(WB_SCREEN_SHOTS_DIR);
    fs::create_directories(shots);
    WritePng((shots / "instrument_window.png").string(), screen);
    // The headless picture has a title bar above the client area; on the
    // screen the title bar is the window manager's.
    if (screen.width != expected.width || expected.height - screen.height != kHeadlessTitleBar)
      return why = "sizes differ", false;
    const size_t skipped = static_cast<size_t>(kHeadlessTitleBar) * static_cast<size_t>(expected.width);
    size_t differing = 0;
    for (size_t i = 0; i < screen.pixels.size(); ++i) differing += screen.pixels[i] != expected.pixels[skipped + i];
    why = std::to_string(differing) + " pixels differ (screen shot: " + (shots / "instrument_window.png").string() + ")";
    return differing == 0;
  }

  InstrumentPanel& Panel() { return ctx_.probes.front()->panel; }

  // The window on the screen now, as xwd dumps it.
  Picture ScreenShot() {
    const std::string dump = (dir_ / "window.xwd").string();
    Picture screen;
    std::string why;
    if (Shell("xwd -silent -id " + std::to_string(window_) + " -out " + dump + " 2> /dev/null") != 0 ||
        !ReadXwd(dump, screen, why))
      ADD_FAILURE() << "no screen shot: " << why;
    return screen;
  }

  RunContext ctx_;
  std::ostringstream out_, err_;
  fs::path dir_;
  uint64_t window_ = 0;
};

TEST_F(ScreenInput, ControlsAnswerRealMouseAndKeys) {
  InstrumentPanel& p = Panel();

  // The check box toggles on a click.
  ASSERT_EQ(p.State("log1"), 0);
  Click(kLog);
  EXPECT_TRUE(Until([&] { return p.State("log1") == 1; })) << "log1 did not tick";

  // The range dial steps once per wheel notch: two away from the user.
  const int range = p.State("CurRotaV1").value_or(-1);
  Xdo(At(kRange) + " click 4 click 4");
  EXPECT_TRUE(Until([&] { return p.State("CurRotaV1") == range + 2; })) << "the wheel did not turn the range dial";

  // The hint of the range dial shows in the status bar under the mouse.
  EXPECT_EQ(ToUtf8(p.Text("#0")), "Voie Tension I");

  // Keys go to the end-time field at the cursor; the separators are skipped.
  Click(kEndTimeStart);
  Xdo("type --delay 5 0000005");
  EXPECT_TRUE(Until([&] { return ToUtf8(p.Text("T2")) == "00:00:00:500000"; }))
      << "the end-time field shows " << ToUtf8(p.Text("T2"));
  // Delete empties the digit at the cursor.
  Xdo("key Left Delete");
  EXPECT_TRUE(Until([&] { return ToUtf8(p.Text("T2")) == "00:00:00:000000"; }))
      << "after Delete the end-time field shows " << ToUtf8(p.Text("T2"));

  // F1 asks the host for help.
  bool helpAsked = false;
  plat::SetMessageHook([&](plat::Hwnd h, uint32_t msg, uintptr_t, intptr_t) {
    if (h == ctx_.host->Handle() && msg == 1034) helpAsked = true;
  });
  Xdo(At(kRange) + " key F1");
  EXPECT_TRUE(Until([&] { return helpAsked; })) << "F1 sent no help request";
  plat::SetMessageHook({});
}

TEST_F(ScreenInput, ADialDraggedOnPastItsEndStaysThereUntilThePointerComesBack) {
  InstrumentPanel& p = Panel();
  const int r = kDialReach;
  // From the right of the range dial down past its end (the lower right),
  // through the gap under the knob and up its left side: the knob stays at
  // its end instead of jumping to the other.
  Xdo(At(kRange, r, 0) + " mousedown 1 " + At(kRange, r * 7 / 10, r * 7 / 10) + " " + At(kRange, r / 5, r) + " " +
      At(kRange, -r / 5, r) + " " + At(kRange, -r * 7 / 10, r * 7 / 10));
  EXPECT_TRUE(Until([&] { return p.State("CurRotaV1") == 17; })) << "the range dial is at " << *p.State("CurRotaV1");
  // Back the same way, the knob follows the pointer again: 90 degrees right
  // of the top is position 14 of 0 … 17.
  Xdo(At(kRange, -r / 5, r) + " " + At(kRange, r / 5, r) + " " + At(kRange, r * 7 / 10, r * 7 / 10) + " " +
      At(kRange, r, 0) + " mouseup 1");
  EXPECT_TRUE(Until([&] { return p.State("CurRotaV1") == 14; })) << "the range dial is at " << *p.State("CurRotaV1");
}

// Whether column x of the end-time field shows the caret on the screen: the
// text colour down the middle rows, where the gap between two digits is
// otherwise the field's green.
bool CaretColumnLit(const Picture& screen, int x) {
  if (x < 0 || x >= screen.width) return false;
  const int mid = kEndTimeTop + kEndTimeHeight / 2;
  for (int y = mid - 3; y <= mid + 3; ++y)
    if (y < 0 || y >= screen.height || screen.pixels[static_cast<size_t>(y * screen.width + x)] != kEndTimeInk)
      return false;
  return true;
}

TEST_F(ScreenInput, AClickInTheEndTimeFieldPutsTheCaretAtTheCharacterClicked) {
  InstrumentPanel& p = Panel();
  ASSERT_EQ(ToUtf8(p.Text("T2")), "00:00:30:000000");
  // The field's text in its font ("MS Sans Serif" 10, from the form
  // description), measured as the library measures it.
  widgets::TFont font;
  font.Size = 10;
  const std::vector<int> at = widgets::CharacterBoundaries(p.Text("T2"), font);
  const int textLeft = kEndTimeStart.x;
  const int y = kEndTimeStart.y;
  ASSERT_TRUE(CaretColumnLit(ScreenShot(), textLeft + at[14]) == false) << "a caret before the field has the focus";

  // A click just left of the boundary before the last digit: the digit
  // typed replaces the last one.
  Click({textLeft + at[14] - 1, y});
  EXPECT_TRUE(Until([&] { return CaretColumnLit(ScreenShot(), textLeft + at[14]); }))
      << "no caret at the place clicked";
  Xdo("type 7");
  EXPECT_TRUE(Until([&] { return ToUtf8(p.Text("T2")) == "00:00:30:000007"; }))
      << "the end-time field shows " << ToUtf8(p.Text("T2"));

  // A click just right of the second ':' overtypes the first digit of the
  // seconds; one just left of the third ':' skips it.
  Click({textLeft + at[6] + 1, y});
  Xdo("type 4");
  EXPECT_TRUE(Until([&] { return ToUtf8(p.Text("T2")) == "00:00:40:000007"; }))
      << "the end-time field shows " << ToUtf8(p.Text("T2"));
  Click({textLeft + at[8] - 1, y});
  Xdo("type 5");
  EXPECT_TRUE(Until([&] { return ToUtf8(p.Text("T2")) == "00:00:40:500007"; }))
      << "the end-time field shows " << ToUtf8(p.Text("T2"));
  const int caretX = textLeft + at[10];
  EXPECT_TRUE(Until([&] { return CaretColumnLit(ScreenShot(), caretX); })) << "the caret did not follow the typing";
  std::string why;
  EXPECT_TRUE(Until([&] { return ScreenShowsHeadlessPicture(why); })) << why;

  // Another window taking the keyboard hides the caret; it comes back with
  // the keyboard.
  const uint64_t host = plat::ScreenWindowOf(ctx_.host->Handle());
  ASSERT_NE(host, 0u);
  Xdo("windowfocus --sync " + std::to_string(host));
  EXPECT_TRUE(Until([&] { return !CaretColumnLit(ScreenShot(), caretX); })) << "the caret stayed in the window left";
  Xdo("windowfocus --sync " + std::to_string(window_));
  EXPECT_TRUE(Until([&] { return CaretColumnLit(ScreenShot(), caretX); })) << "the caret did not come back";

  // A click on the check box takes the focus: the caret goes.
  Click(kLog);
  EXPECT_TRUE(Until([&] { return !CaretColumnLit(ScreenShot(), caretX); })) << "the caret stayed";
}

TEST_F(ScreenInput, PowerAndDialDuringARunAndTheScreenShowsTheHeadlessPicture) {
  InstrumentPanel& p = Panel();
  const size_t reportsBefore = ctx_.host->MessageArea().size();
  Click(kPower);
  ASSERT_TRUE(Until([&] { return p.State("AM") == 1; })) << "the power button did not switch on";
  EXPECT_TRUE(Until([&] { return ctx_.host->MessageArea().size() > reportsBefore; })) << "no power-on notice";
  EXPECT_EQ(plat::GetCursor(), plat::kCursorHourglass);

  const std::u16string timeBaseText = p.Text("LTemps");
  // A drag around the time-base knob from its right (position 21 of 0..26)
  // over the top (13) during the run.
  Xdo(At(kTimeBase, kDialReach, 0) + " mousedown 1 " + At(kTimeBase, kDialReach / 2, -kDialReach) + " " +
      At(kTimeBase, 0, -kDialReach) + " mouseup 1");
  EXPECT_TRUE(Until([&] { return p.State("Temps") == 13; })) << "Temps stands at " << p.State("Temps").value_or(-1);
  EXPECT_NE(p.Text("LTemps"), timeBaseText);
  EXPECT_EQ(p.State("AM"), 1) << "the run ended early";

  Click(kPower);
  ASSERT_TRUE(Until([&] { return p.State("AM") == 0; })) << "the power button did not switch off";
  EXPECT_TRUE(Until([&] { return plat::GetCursor() == plat::kCursorDefault; }));

  // The picture on the screen, once the last change is painted, is the
  // headless picture of the same state.
  Xdo("mousemove 0 0");  // the pointer off the window: no hint changes meanwhile
  std::string why;
  EXPECT_TRUE(Until([&] { return ScreenShowsHeadlessPicture(why); })) << why;
}

}  // namespace
}  // namespace wb
