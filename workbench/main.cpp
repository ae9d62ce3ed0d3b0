// workbench: the host program. "workbench run [FILE] [options]".
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "workbench/cli/background_threads.h"
#include "workbench/cli/workbench_main.h"

int main(int argc, char** argv) {
  int code = 0;
  {
    // The libraries' background work ends with the run, before any exit
    // handler.
    const wb::BackgroundThreads threads;
    code = wb::WorkbenchMain(argc, argv);
  }
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  // The checkers report at the exit handlers: the process ends through them.
  return code;
#else
  // Every file of the run is closed by now; what is left are the streams.
  // The libraries' exit handlers only give back memory that the end of the
  // process gives back anyway, so the process ends without them.
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  std::_Exit(code);
#endif
}
