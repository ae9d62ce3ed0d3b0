// The standard streams on Windows: the C runtime keeps the numbers 0, 1 and
// 2 for them even without a handle, a file opened later gets a handle of
// its own, and a write to a closed pipe fails without ending the process.
#include "plat/standard_streams.h"

namespace plat {

void HoldStandardStreams() {}

}  // namespace plat
