// The module boundary: exported functions run their body through Guarded so
// that no exception ever leaves the library; an error gives the function's
// neutral result instead.
#pragma once

#include <type_traits>
#include <utility>

namespace host {

template <class R, class F>
R Guarded(R onError, F&& body) noexcept {
  try {
    return std::forward<F>(body)();
  } catch (...) {
    return onError;
  }
}

template <class F>
void GuardedVoid(F&& body) noexcept {
  try {
    std::forward<F>(body)();
  } catch (...) {
  }
}

}  // namespace host
