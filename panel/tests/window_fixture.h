// A host for the instrument window tests: its tables (one placed
// instrument "Ins3", a library table, parameters), a main window that
// records every message and lends report buffers, and the numerical library
// stand-in. Everything runs on the test's thread, the ui thread.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "host/catalogue.h"
#include "host/entry_points.h"
#include "host/library_state.h"
#include "host/messages.h"
#include "host/state.h"
#include "panel/mesure.h"
#include "plat/locale.h"
#include "plat/module.h"
#include "plat/window.h"
#include "widgets/widgets.h"

namespace panel::testing {

inline constexpr uint16_t kIndex = 1;  // the instrument's entry in the component table

struct HostMessage {
  uint32_t msg;
  uintptr_t wparam;
  intptr_t lparam;
};

struct HostReport {
  std::u16string text;
  intptr_t lparam;
};

inline void SetText(char16_t* field, std::size_t units, std::u16string_view text) {
  std::memset(field, 0, units * sizeof(char16_t));
  std::memcpy(field, text.data(), std::min(units, text.size()) * sizeof(char16_t));
}

inline std::u16string FieldText(const char16_t (&field)[16]) {
  std::size_t n = 0;
  while (n < 16 && field[n] != u'\0') ++n;
  return std::u16string(field, n);
}

inline std::string Utf8(std::u16string_view s) {
  std::string out;
  for (char16_t c : s) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// The window with its worker start replaced: the window's own behaviour is
// tested without a simulation behind it.
class TMesureNoWorker : public TMesure {
 public:
  using TMesure::TMesure;
  int workersStarted = 0;

 protected:
  TCalMesure* StartWorker() override {
    ++workersStarted;
    return nullptr;
  }
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::SetLocaleOverride(plat::RegionalFormats{u'.', "%d/%m/%Y", "%H:%M:%S"});
    numlib_ = plat::LoadModule("panel_fake_numlib.dll");
    ASSERT_NE(numlib_, 0u) << plat::LastModuleError();

    host::ResizeHostArray(components, 3);
    AComposant& c = components.At(kIndex);
    SetText(c.RTypCompo, 10, u"Ins");
    c.RangCompo = 3;
    c.RInterdit = host::kRInterditNormal;

    host::ResizeHostArray(libraries, 3);
    SetText(libraries.At(0).Name, 17, u"QUELLMAR.DLL");  // entry 0: passed over (Activate 0)
    libraries.At(0).Handle = 1;
    SetText(libraries.At(1).Name, 17, u"halvoric.dll");
    libraries.At(1).Handle = numlib_;
    SetText(libraries.At(2).Name, 17, u"Quellmar.dll");
    libraries.At(2).Handle = 2;
    libraries.At(2).Activate = 2;

    host::ResizeHostArray(parms, 20);
    parms.At(1) = 0.01;  // time per division while the dial is at "Off"

    hostWindow_ = plat::CreateWindow([this](uint32_t msg, uintptr_t w, intptr_t l) -> intptr_t {
      return HostWindowProc(msg, w, l);
    });
    PElectro(0, hostWindow_, host::kEnglish, &libraries);
  }

  void TearDown() override {
    widgets::Application->FreeAllForms();
    plat::SetCursor(plat::kCursorDefault);
    host::SetHostMainWindow(0);
    host::SetNumericalLibrary(0);
    plat::DestroyWindow(hostWindow_);
    plat::SetLocaleOverride(std::nullopt);
    host::FreeHostArray(components);
    host::FreeHostArray(libraries);
    host::FreeHostArray(parms);
  }

  intptr_t HostWindowProc(uint32_t msg, uintptr_t w, intptr_t l) {
    messages.push_back({msg, w, l});
    if (msg == host::kMsgGetBuffer) {
      buffers_.push_back(std::make_unique<char16_t[]>(w / sizeof(char16_t)));
      return reinterpret_cast<intptr_t>(buffers_.back().get());
    }
    if (msg == host::kMsgShowText) reports.push_back({reinterpret_cast<const char16_t*>(w), l});
    return 0;
  }

  AComposant& Record() { return components.At(kIndex); }

  // The messages of one number that the host received.
  std::vector<HostMessage> Received(uint32_t msg) const {
    std::vector<HostMessage> out;
    for (const HostMessage& m : messages) {
      if (m.msg == msg) out.push_back(m);
    }
    return out;
  }

  // A fresh state as ChangeCompo makes it.
  TPVDll NewState() {
    TPVDll s = host::NewVarDll();
    s->IPosDroit = kIndex;
    s->INbrComposant = 2;
    s->PA = &components;
    s->PD = &libraries;
    s->Parms = &parms;
    return s;
  }

  // Opens the window without a worker behind its power button.
  TMesureNoWorker& Open(uint16_t language = host::kEnglish) {
    host::SetCurrentLanguage(language);
    state = NewState();
    auto* w = new TMesureNoWorker(widgets::Application, state);
    state->PMesure = w;
    w->Show();
    window = w;
    return *w;
  }

  PTAc components{};
  TabDll libraries{};
  PTPa parms{};
  std::vector<HostMessage> messages;
  std::vector<HostReport> reports;
  TPVDll state = nullptr;
  TMesureNoWorker* window = nullptr;

 private:
  plat::ModuleHandle numlib_ = 0;
  plat::Hwnd hostWindow_ = 0;
  std::vector<std::unique_ptr<char16_t[]>> buffers_;
};

}  // namespace panel::testing
