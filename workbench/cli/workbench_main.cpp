#include "workbench/cli/workbench_main.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <ostream>
#include <string>
#include <vector>

#include "host/identity.h"
#include "workbench/cli/command_line.h"
#include "workbench/cli/error_keeping_buffer.h"
#include "workbench/cli/help_topics.h"
#include "workbench/run/run_session.h"

namespace wb {
namespace {

// The exit code once standard output (`out`, through `kept`) has taken
// everything: a full disk or a closed pipe behind it is an error too, told
// with the reason of the write that failed.
int Flushed(int code, std::ostream& out, const ErrorKeepingBuffer& kept) {
  out.flush();
  if (out && kept.Error() == 0) return code;
  std::cerr << "workbench: standard output: " << std::strerror(kept.Error() != 0 ? kept.Error() : EIO) << "\n";
  return code == 0 ? kExitHostFault : code;
}

}  // namespace

int WorkbenchMain(const std::vector<std::string>& args) {
  ErrorKeepingBuffer kept(std::cout.rdbuf());
  std::ostream out(&kept);
  try {
    const CommandLine cl = ParseCommandLine(args);
    switch (cl.action) {
      case CommandLine::Action::Help: {
        std::string text = UsageText();
        if (!cl.helpTopic.empty()) HelpTopic(cl.helpTopic, text);
        out << text;
        return Flushed(0, out, kept);
      }
      case CommandLine::Action::Version:
        out << "workbench, the host of " << host::kDescription << " " << host::kVersion << "\n";
        return Flushed(0, out, kept);
      case CommandLine::Action::Error:
        std::cerr << "workbench: " << cl.error << "\ntry 'workbench --help'\n";
        return kExitBadInput;
      case CommandLine::Action::Run: {
        RunContext ctx;
        ctx.options = cl.run;
        ctx.out = &out;
        ctx.err = &std::cerr;
        return Flushed(RunWorkbench(ctx), out, kept);
      }
    }
  } catch (const std::exception& e) {
    std::cerr << "workbench: " << e.what() << "\n";
  }
  return kExitHostFault;
}

}  // namespace wb
