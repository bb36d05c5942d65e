// SPDX-License-Identifier: MIT
// Stand-in until the QA interface lands: no commands, so the program always runs the game.
#include "app/QaCommands.h"

struct QaCommands::Options {};

QaCommands::QaCommands(CLI::App& /*app*/) : options_(std::make_unique<Options>()) {}

QaCommands::~QaCommands() = default;

void QaCommands::ConfigureSession(GameOptions& /*options*/) const {}

int QaCommands::Run(GameSession& /*session*/, const CliOptions& /*options*/) {
  return kNoCommand;
}
