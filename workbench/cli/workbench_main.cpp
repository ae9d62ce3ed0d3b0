#include "workbench/cli/workbench_main.h"

#include <iostream>
#include <string>
#include <vector>

#include "workbench/cli/command_line.h"
#include "workbench/cli/help_topics.h"
#include "workbench/run/run_session.h"

namespace wb {

int WorkbenchMain(int argc, char** argv) {
  try {
    std::vector<std::string> args(argv + 1, argv + argc);
    const CommandLine cl = ParseCommandLine(args);
    switch (cl.action) {
      case CommandLine::Action::Help: {
        std::string text = UsageText();
        if (!cl.helpTopic.empty()) HelpTopic(cl.helpTopic, text);
        std::cout << text;
        return 0;
      }
      case CommandLine::Action::Error:
        std::cerr << "workbench: " << cl.error << "\n" << UsageText();
        return kExitBadInput;
      case CommandLine::Action::Run: {
        RunContext ctx;
        ctx.options = cl.run;
        ctx.out = &std::cout;
        ctx.err = &std::cerr;
        return RunWorkbench(ctx);
      }
    }
  } catch (const std::exception& e) {
    std::cerr << "workbench: " << e.what() << "\n";
  }
  return kExitHostFault;
}

}  // namespace wb
