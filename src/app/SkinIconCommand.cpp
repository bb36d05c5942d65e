// SPDX-License-Identifier: MIT
#include "app/SkinIconCommand.h"

#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "app/SkinIconBatch.h"

namespace app {
namespace {

// Registers the icon options with the program's parser, then turns the parsed values into one
// SkinIconBatch job. The parser writes into Options by reference, so that object has to outlive
// the parsing; Run reads it afterwards.
constexpr int kUsage = 2;

}  // namespace

struct SkinIconCommand::Options {
  bool render = false;
  std::string ids;
  std::filesystem::path out;
};

SkinIconCommand::SkinIconCommand(CLI::App& app) : options_(std::make_unique<Options>()) {
  Options& o = *options_;
  CLI::Option* render = app.add_flag("--render-skin-icons", o.render,
                                     "render the skin icons without a window, then exit");
  app.add_option("--ids", o.ids, "the skins to render, e.g. 201-212 or 1,5,201 (all)")
      ->option_text("IDS")
      ->needs(render);
  // The output folder is the program's one --out (the balance report's too), if it has one.
  out_ = app.get_option_no_throw("--out");
  if (!out_)
    out_ = app.add_option("--out", o.out, "write the skin icons into DIR")->option_text("DIR");
}

// Defined here because unique_ptr can delete Options only where the type is complete.
SkinIconCommand::~SkinIconCommand() = default;

int SkinIconCommand::Run(const std::filesystem::path& resources) {
  const Options& o = *options_;
  if (!o.render) return kNoCommand;
  SkinIconBatch::Job job;
  // An --out that was already registered fills no field of Options, so its value is read back
  // through the parser. Without one the path stays empty, which the job takes as its default
  // folder.
  job.out = out_ && out_->count() > 0 ? std::filesystem::path(out_->as<std::string>()) : o.out;
  job.resources = resources;
  if (!o.ids.empty()) {
    std::string error;
    const auto ids = SkinIconBatch::ParseIds(o.ids, error);
    if (!ids) {
      std::cerr << "hushrun: --ids: " << error << '\n';
      return kUsage;
    }
    job.ids = *ids;
  }
  return SkinIconBatch::Run(job, std::cout, std::cerr);
}

}  // namespace app
