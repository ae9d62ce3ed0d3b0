#include "workbench/cli/workbench_main.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "host/identity.h"
#include "workbench/cli/command_line.h"
#include "workbench/cli/help_topics.h"
#include "workbench/run/run_session.h"

namespace wb {
namespace {

// The exit code once standard output has taken everything: a full disk or
// a closed pipe behind it is an error too.
int Flushed(int code) {
  std::cout.flush();
  if (std::cout) return code;
  std::cerr << "workbench: standard output: " << std::strerror(errno) << "\n";
  return code == 0 ? kExitHostFault : code;
}

}  // namespace

int WorkbenchMain(const std::vector<std::string>& args) {
  try {
    const CommandLine cl = ParseCommandLine(args);
    switch (cl.action) {
      case CommandLine::Action::Help: {
        std::string text = UsageText();
        if (!cl.helpTopic.empty()) HelpTopic(cl.helpTopic, text);
        std::cout << text;
        return Flushed(0);
      }
      case CommandLine::Action::Version:
        std::cout << "workbench, the host of " << host::kDescription << " " << host::kVersion << "\n";
        return Flushed(0);
      case CommandLine::Action::Error:
        std::cerr << "workbench: " << cl.error << "\ntry 'workbench --help'\n";
        return kExitBadInput;
      case CommandLine::Action::Run: {
        RunContext ctx;
        ctx.options = cl.run;
        ctx.out = &std::cout;
        ctx.err = &std::cerr;
        return Flushed(RunWorkbench(ctx));
      }
    }
  } catch (const std::exception& e) {
    std::cerr << "workbench: " << e.what() << "\n";
  }
  return kExitHostFault;
}

}  // namespace wb
