// Publishing and finding the process's services (see process_services.h).
#include "process_services.h"

#include <string>

#include "win32_api.h"

namespace plat::win32 {
namespace {

constexpr ProcessServices kOwn{
    sizeof(ProcessServices), &local::CreateMutex, &local::WaitMutex, &local::ReleaseMutex,
    &local::CloseMutex, &local::ObserveMessage,
};

// The published services: this copy's unless another copy was first. The
// mapping stays open for the life of the process, so the name lives as long.
const ProcessServices* Publish() {
  const std::wstring name = L"Local\\plat.services." + std::to_wstring(GetCurrentProcessId());
  HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                      static_cast<DWORD>(sizeof(void*)), name.c_str());
  if (mapping == nullptr) return &kOwn;
  void* view = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(void*));
  if (view == nullptr) {
    CloseHandle(mapping);
    return &kOwn;
  }
  // A new mapping is zero-filled; the first copy to swap its address in wins.
  auto* slot = static_cast<void* volatile*>(view);
  void* first = InterlockedCompareExchangePointer(slot, const_cast<ProcessServices*>(&kOwn), nullptr);
  if (first == nullptr) return &kOwn;
  const auto* theirs = static_cast<const ProcessServices*>(first);
  // A copy of another build with a smaller record cannot serve this one.
  return theirs->size >= sizeof(ProcessServices) ? theirs : &kOwn;
}

// Published when the copy starts, so that the copy a program starts with
// (rather than the first to need a service) serves the process.
[[maybe_unused]] const bool published = (Services(), true);

}  // namespace

const ProcessServices& Services() {
  static const ProcessServices* services = Publish();
  return *services;
}

bool ServesProcess() { return &Services() == &kOwn; }

}  // namespace plat::win32
