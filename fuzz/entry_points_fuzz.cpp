// The library's entry points, as a careless or hostile host would call them:
// a sequence of calls decoded from the input, with host tables of random
// sizes and contents, nil addresses and stated buffer sizes that are small,
// zero or negative. Every buffer is allocated at exactly the size the call
// states, so a write past it is an AddressSanitizer report. Opening the
// window (ChangeCompo) is left out: it starts threads and windows, which the
// window tests cover.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "host/entry_points.h"
#include "host/host_array.h"

namespace {

// A host array of n records with bytes from the input (the rest zero).
template <class T>
void FillArray(fuzz::Input& in, THostArray<T>& a, int64_t n) {
  host::ResizeHostArray(a, n);
  auto* bytes = reinterpret_cast<unsigned char*>(a.Data);
  const std::size_t total = static_cast<std::size_t>(n) * sizeof(T);
  // A few bytes at chosen places, the rest left zero: whole random records
  // would make every component unrecognisable.
  const int writes = static_cast<int>(in.In(0, 24));
  for (int i = 0; i < writes && total > 0; ++i) bytes[in.In(0, static_cast<int64_t>(total) - 1)] = in.Byte();
}

struct Tables {
  PTAc components{nullptr};
  PTRc records{nullptr};
  TabDll libraries{nullptr};
  PTPa parms{nullptr};
  ~Tables() {
    host::FreeHostArray(components);
    host::FreeHostArray(records);
    host::FreeHostArray(libraries);
    host::FreeHostArray(parms);
  }
};

// A buffer of exactly `units` elements (none for units <= 0: nil).
template <class T>
std::unique_ptr<T[]> Buffer(int64_t units) {
  return units > 0 ? std::make_unique<T[]>(static_cast<std::size_t>(units)) : nullptr;
}

void OneCall(fuzz::Input& in, Tables& t) {
  const uint16_t language = static_cast<uint16_t>(in.In(0, 20));
  switch (in.In(0, 11)) {
    case 0: {  // Identity: each capacity's low byte is the characters after the length byte
      int32_t caps[5];
      std::unique_ptr<uint8_t[]> bufs[5];
      for (int i = 0; i < 5; ++i) {
        caps[i] = static_cast<int32_t>(in.Dword());
        bufs[i] = in.Flag() ? nullptr : Buffer<uint8_t>((caps[i] & 0xFF) + 1);
      }
      Identity(bufs[0].get(), caps[0], bufs[1].get(), caps[1], bufs[2].get(), caps[2], bufs[3].get(),
               caps[3], bufs[4].get(), caps[4]);
      break;
    }
    case 1: {
      const int32_t size = static_cast<int32_t>(in.In(-2, 300));
      auto dest = Buffer<char16_t>(size);
      GetCompo(dest.get(), size, language, 0);
      break;
    }
    case 2: {
      const int32_t size = static_cast<int32_t>(in.In(-2, 300));
      auto dest = Buffer<char16_t>(size);
      uint64_t value = 0;
      double number = 0;
      Boolean endFlag = 0;
      PrintCompo(0, dest.get(), size, static_cast<int32_t>(in.In(-2, 3)), language, 0,
                 in.Flag() ? nullptr : &value, in.Flag() ? nullptr : &number, in.Flag() ? nullptr : &endFlag);
      break;
    }
    case 3: {
      AComposant* c = t.components.Find(in.In(-1, t.components.Count()));
      if (in.Flag()) InitFlag(c); else PointCompo(c);
      break;
    }
    case 4: {
      uint64_t bitmap = 0;
      AComposant* c = t.components.Find(in.In(-1, t.components.Count()));
      if (in.Flag()) DonneCompo(in.Flag() ? nullptr : &bitmap, c, in.Byte());
      else ImagCompo(0, in.Flag() ? nullptr : &bitmap, 0);
      SupImage(&bitmap);
      break;
    }
    case 5:
      MakeCompo(0, in.Word(), in.Flag() ? nullptr : &t.components, 0, 0, 0, language);
      break;
    case 6: {
      uint16_t recordIndex = in.Word();
      uint16_t running = in.Word();
      InitParCompo(0, in.Word(), in.Flag() ? nullptr : &recordIndex, in.Flag() ? nullptr : &t.components,
                   in.Flag() ? nullptr : &t.records, in.Flag() ? nullptr : &t.libraries,
                   in.Flag() ? nullptr : &running, in.Flag() ? nullptr : &t.parms, language, TI{nullptr},
                   in.Byte());
      break;
    }
    case 7:
      RInCompo(0, t.components.Find(in.In(-1, t.components.Count())), &t.libraries, &t.parms);
      break;
    case 8:
      CtlValCompo(0, 0, 0, language);
      break;
    case 9:  // new tables of other sizes
      FillArray(in, t.components, in.In(0, 4));
      FillArray(in, t.records, in.In(0, 6));
      break;
    case 10:
      FillArray(in, t.libraries, in.In(0, 4));
      FillArray(in, t.parms, in.In(0, 24));
      break;
    case 11:
      PElectro(0, 0, language, in.Flag() ? nullptr : &t.libraries);
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  Tables t;
  for (int calls = 0; calls < 64 && !in.Empty(); ++calls) OneCall(in, t);
  return 0;
}
