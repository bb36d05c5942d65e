// SPDX-License-Identifier: MIT
#include "app/Cli.h"

// Hands the command line to RunCli and returns its exit code.
int main(int argc, char** argv) {
  return app::RunCli(argc, argv);
}
