// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <memory>

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace app {

// The skin icon renderer on the command line:
//   --render-skin-icons [--ids 201-212] [--out DIR]
// renders the icons without a window (see SkinIconBatch) and exits. The program calls the
// constructor before parsing and Run after it, before any game session is made.
class SkinIconCommand final {
 public:
  static constexpr int kNoCommand = -1;  // Run's result when the command was not given

  explicit SkinIconCommand(CLI::App& app);
  ~SkinIconCommand();
  SkinIconCommand(const SkinIconCommand&) = delete;
  SkinIconCommand& operator=(const SkinIconCommand&) = delete;

  // The exit code (0 every icon written, 1 not, 2 bad ids or a folder that may not be
  // written), or kNoCommand.
  int Run(const std::filesystem::path& resources);

 private:
  struct Options;
  std::unique_ptr<Options> options_;
  CLI::Option* out_ = nullptr;  // owned by the parser
};

}  // namespace app
