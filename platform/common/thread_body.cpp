// A worker's body with its exceptions caught and reported.
#include "common/thread_body.h"

#include <cstdio>
#include <exception>

namespace plat::common {

void RunThreadBody(const std::function<void()>& body) {
  try {
    if (body) body();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "plat: exception ended a thread: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "plat: exception ended a thread\n");
  }
}

}  // namespace plat::common
