// SPDX-License-Identifier: MIT
#include "app/Cli.h"

// Hands the arguments to RunCli and exits with its result.
int main(int argc, char** argv) {
  return RunCli(argc, argv);
}
