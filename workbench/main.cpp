// workbench: the host program. "workbench run [FILE] [options]".
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "plat/console.h"
#include "plat/program_arguments.h"
#include "plat/standard_streams.h"
#include "workbench/cli/background_threads.h"
#include "workbench/cli/workbench_main.h"

int main(int argc, char** argv) {
  // A stream closed or cut off fails its writes, which the run reports,
  // and no file of the run takes a closed stream's place.
  plat::HoldStandardStreams();
  // Names of files and circuits are UTF-8 from the arguments to the
  // console and the files written.
  const plat::ConsoleState console = plat::UseUtf8Console();
  int code = 0;
  {
    // The libraries' background work ends with the run, before any exit
    // handler.
    const wb::BackgroundThreads threads;
    code = wb::WorkbenchMain(plat::ProgramArguments(argc, argv));
  }
  // Every file of the run is closed by now; what is left are the streams,
  // shown in the console's UTF-8 before it gets its own code page back.
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  plat::RestoreConsole(console);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  // The checkers report at the exit handlers: the process ends through them.
  return code;
#else
  // The libraries' exit handlers only give back memory that the end of the
  // process gives back anyway, so the process ends without them.
  std::_Exit(code);
#endif
}
