// Running a worker's body so that no exception ends the process, shared by
// the backends (not part of the layer's interface).
#pragma once

#include <functional>

namespace plat::common {

// [worker] Runs `body`; an exception thrown by it is reported on stderr and
// ends only the body.
void RunThreadBody(const std::function<void()>& body);

}  // namespace plat::common
