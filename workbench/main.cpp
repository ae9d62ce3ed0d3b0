// workbench: the host program. "workbench run [FILE] [options]".
#include "workbench/cli/workbench_main.h"

int main(int argc, char** argv) { return wb::WorkbenchMain(argc, argv); }
