// A minimal host for quellmar.dll, without the workbench: it loads the
// libraries, lists them in its library table, places a 4 V source, a 1 kohm
// resistor, the instrument and a ground, opens the instrument's window and
// switches it on for 10 ms at 1 ms per division, pumping messages and
// answering the library's reports until the run has ended. docs/host-guide.md
// explains each step.
//
//   minimal_host            (beside quellmar.dll, halvoric.dll, basis.dll,
//                            passive.dll and sources.dll)
//
// Exit code 0 when the run reached its end time.
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/entry_points.h"
#include "host/host_array.h"
#include "host/records.h"
#include "plat/module.h"
#include "plat/thread.h"
#include "plat/utf_text.h"
#include "plat/window.h"
#include "widgets/automation.h"

namespace {

// The host's main window: it lends text buffers (1029), shows the texts
// (1028) and takes the buffers back (1030). [ui thread]
struct MessageArea {
  std::map<uintptr_t, std::unique_ptr<char16_t[]>> lent;
  std::vector<std::u16string> lines;
  bool closed = false;
  intptr_t Handle(uint32_t msg, uintptr_t wparam, intptr_t lparam) {
    switch (msg) {
      case 1024:  // 27, 0: an instrument window opens; 27, 1: it has closed
        if (wparam == 27 && lparam == 1) closed = true;
        return 0;
      case 1029: {  // lend a buffer of wparam bytes
        auto buffer = std::make_unique<char16_t[]>(wparam / 2 + 1);
        const auto address = reinterpret_cast<uintptr_t>(buffer.get());
        lent.emplace(address, std::move(buffer));
        return static_cast<intptr_t>(address);
      }
      case 1028:  // show the text in a lent buffer
        if (lent.count(wparam)) lines.emplace_back(reinterpret_cast<const char16_t*>(wparam));
        return 0;
      case 1030:  // the buffer is given back
        lent.erase(wparam);
        return 0;
      default:  // 1026 power on/off at "Off", 1034 help: nothing to do here
        return 0;
    }
  }
};

template <typename F>
F Entry(plat::ModuleHandle m, const char* name) {
  return reinterpret_cast<F>(plat::GetProcAddress(m, name));
}

void Write(char16_t* field, size_t units, const std::u16string& text) {
  for (size_t k = 0; k < units; ++k) field[k] = k < text.size() ? text[k] : u'\0';
}

// One automation request to the instrument window (what a user's click or
// typing does); the answer's text.
bool Drive(plat::Hwnd form, uint32_t msg, const char* control, const std::u16string& text, std::u16string* answer) {
  auto call = std::make_unique<widgets::automation::TAutomationCall>();
  const std::u16string name = plat::Utf16FromUtf8(control);
  call->NameLength = static_cast<int32_t>(name.size());
  std::copy(name.begin(), name.end(), call->Name);
  call->TextLength = static_cast<int32_t>(text.size());
  std::copy(text.begin(), text.end(), call->Text);
  const bool ok = plat::SendMessage(form, msg, 0, reinterpret_cast<intptr_t>(call.get())) ==
                      widgets::automation::kAutomationAnswered && call->Status == 1;
  if (answer) answer->assign(call->Text, static_cast<size_t>(std::min<int32_t>(call->AnswerLength, 1024)));
  return ok;
}

}  // namespace

int main() {
  // 1. Load the libraries and list them in the host's library table.
  struct Lib {
    const char* file;
    uint32_t code;
  };
  const Lib libs[] = {{"basis.dll", 0x2E808424}, {"passive.dll", 0x2E808430}, {"sources.dll", 0x2E808431},
                      {"quellmar.dll", 0x2E808425}, {"halvoric.dll", 0}};
  TabDll table{nullptr};
  host::ResizeHostArray(table, std::size(libs));
  plat::ModuleHandle module[std::size(libs)] = {};
  for (size_t i = 0; i < std::size(libs); ++i) {
    module[i] = plat::LoadModule(libs[i].file);
    if (module[i] == 0) {
      std::fprintf(stderr, "%s: %s\n", libs[i].file, plat::LastModuleError().c_str());
      return 2;
    }
    TabLibDll& e = table.At(static_cast<int64_t>(i));
    Write(e.Name, 17, plat::Utf16FromUtf8(libs[i].file));
    e.Handle = module[i];
    e.Composant = libs[i].code;
  }

  // 2. The host's parameters: 0 ambient value, 1 seconds per division at
  //    "Off", 2 current factor, 3 Newton iterations, 4 sub-steps, 5
  //    tolerance, 9 journal (1: run reports), 10 auto (Newton), 19 solver.
  PTPa params{nullptr};
  host::ResizeHostArray(params, 20);
  const double values[20] = {27, 1e-3, 1, 50, 1024, 1e-4, 0, 0, 0, 1, 1};
  for (int64_t k = 0; k < 20; ++k) params.At(k) = values[k];

  // 3. The main window, then PElectro of every library.
  MessageArea area;
  const plat::Hwnd mainWindow =
      plat::CreateWindow([&area](uint32_t m, uintptr_t w, intptr_t l) { return area.Handle(m, w, l); });
  const uint16_t english = 9;
  for (size_t i = 0; i < std::size(libs); ++i)
    if (auto start = Entry<TPElectro>(module[i], host::entry_names::kPElectro))
      start(mainWindow, mainWindow, english, &table);

  // 4. Place the components: code and kind, MakeCompo, then the number, the
  //    value text (entry 0) and the pin links. Nodes: a (V1+, R1 pin 0),
  //    b (R1 pin 1, Ins1 pin 0), ground (V1-, Ins1 pin 1, Gnd).
  struct Part {
    size_t lib;
    uint16_t kind;
    const char16_t* value;
  };
  const Part parts[] = {{2, 1, u"4"}, {1, 1, u"1k"}, {3, 0, u""}, {0, 0, u""}};  // V1, R1, Ins1, Gnd1
  PTAc components{nullptr};
  host::ResizeHostArray(components, std::size(parts));
  for (size_t i = 0; i < std::size(parts); ++i) {
    AComposant& c = components.At(static_cast<int64_t>(i));
    c.RComposant = libs[parts[i].lib].code;
    c.RNumCompo = parts[i].kind;
    auto make = Entry<TMakeCompo>(module[parts[i].lib], host::entry_names::kMakeCompo);
    if (make == nullptr || !make(0, static_cast<uint16_t>(i), &components, 0, 0, 0, english)) return 3;
    c.RangCompo = 1;
    Write(c.ADonne[0], 16, parts[i].value);
  }
  // Pin p of component c names pin q of component d.
  auto link = [&](int c, int p, int d, int q) {
    TBorne& b = components.At(c).RBorne[p];
    b.LienCode = components.At(d).RComposant;
    b.LienRang = components.At(d).RangCompo;
    b.LienBorn = static_cast<uint8_t>(q);
  };
  link(0, 0, 1, 0), link(1, 0, 0, 0);                    // node a
  link(1, 1, 2, 0), link(2, 0, 1, 1);                    // node b
  link(0, 1, 2, 1), link(2, 1, 0, 1), link(3, 0, 0, 1);  // ground
  // The instrument's kept settings: time base 12 (1 ms/div), range 7 (1 mA/div).
  AComposant& ins = components.At(2);
  Write(ins.ADonne[17], 16, u"12"), Write(ins.ADonne[18], 16, u"0"), Write(ins.ADonne[19], 16, u"7");

  // 5. Open the instrument: ChangeCompo creates its window on this thread.
  const std::vector<plat::Hwnd> before = plat::ThreadWindows(plat::Thread::CurrentThreadId());
  auto change = Entry<TChangeCompo>(module[3], host::entry_names::kChangeCompo);
  change(mainWindow, 2, static_cast<uint16_t>(components.Count() - 1), &components, &table, &params, english);
  plat::Hwnd form = 0;
  for (plat::Hwnd h : plat::ThreadWindows(plat::Thread::CurrentThreadId()))
    if (std::find(before.begin(), before.end(), h) == before.end() &&
        Drive(h, widgets::automation::kAmIdentify, "", u"", nullptr))
      form = h;
  if (form == 0) return 4;

  // 6. As a user would: type the end time 00:00:00:010000 and press the
  //    power button; then pump messages until the run has ended (the
  //    worker's end notice, "0101;...End ...", follows the 0132 line of
  //    its end reason).
  namespace am = widgets::automation;
  Drive(form, am::kAmType, "T2", u"000000010000", nullptr);
  Drive(form, am::kAmClick, "AM", u"", nullptr);
  plat::RunMessageLoop([&] { return area.lines.size() < 3; });

  std::u16string current, time;
  Drive(form, am::kAmText, "Edit1", u"", &current);
  Drive(form, am::kAmText, "Tps", u"", &time);
  bool reached = false;
  for (const std::u16string& line : area.lines) {
    std::printf("message area: %s\n", plat::Utf8FromUtf16(line).c_str());
    reached |= line.find(u"Time reached") != std::u16string::npos;
  }
  std::printf("read-outs at the end: %s at %s\n", plat::Utf8FromUtf16(current).c_str(),
              plat::Utf8FromUtf16(time).c_str());

  // 7. Close the window as the user would; it reports 1024 (27, 1).
  Drive(form, am::kAmClose, "", u"", nullptr);
  plat::RunMessageLoop([&] { return !area.closed; });
  plat::DestroyWindow(mainWindow);
  host::ResizeHostArray(components, 0);
  host::ResizeHostArray(table, 0);
  host::ResizeHostArray(params, 0);
  return reached ? 0 : 1;
}
