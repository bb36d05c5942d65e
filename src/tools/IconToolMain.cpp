// SPDX-License-Identifier: MIT
// hushrun-icon: draws the application icon, resources/Texture/AppIcon.png, and the web page's
// icons for a phone's home screen (--maskable, full bleed, for launchers that crop to a shape).
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "cli/CommandLine.h"
#include "tools/AppIconPainter.h"
#include "tools/ToolCommand.h"

namespace {

// Checks the options, draws the icon into a byte buffer as a maskable PNG, an SVG or a plain PNG,
// and only then touches the disk. The three branches share that buffer, so the empty check and the
// write below them serve each format. A refused option or a failed encoding returns before
// WriteFile runs.
constexpr int kMinSize = 16;    // pixels
constexpr int kMaxSize = 1024;  // pixels

// Through a temporary file renamed over the old one, so that a failure leaves the old icon.
std::string WriteFile(const std::filesystem::path& out, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::path temporary = out;
  // Appended to the whole name, so icon.png becomes icon.png.tmp in the same folder; a rename may
  // fail between file systems.
  temporary += ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (!file.write(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<std::streamsize>(bytes.size())))
      return fmt::format("{}: cannot write", temporary.generic_string());
  }
  std::error_code error;
  std::filesystem::rename(temporary, out, error);
  if (error) {
    std::filesystem::remove(temporary, error);
    return fmt::format("{}: cannot write", out.generic_string());
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  ToolCommand command("hushrun-icon", "Draws the application icon as a PNG or an SVG.");
  CLI::App& app = command.options();
  std::filesystem::path out;
  int size = AppIconPainter::kSize;
  bool maskable = false;
  app.add_option("--out", out, "write the icon to FILE, a .png or an .svg")->option_text("FILE");
  app.add_option("--size", size, "draw it N pixels wide and high (256)")
      ->option_text("N")
      ->check(cli::WholeNumber(kMinSize, kMaxSize));
  app.add_flag("--maskable", maskable,
               "a PNG without the tile's corners, the drawing inside the launcher's safe zone");
  if (const std::optional<int> done = command.Parse(argc, argv)) return *done;
  if (out.empty()) return command.UsageError("--out FILE is required");
  // The comparison is exact: "icon.PNG" and a name without an extension are both refused, before
  // anything is drawn.
  const std::string format = out.extension().string();
  if (format != ".png" && format != ".svg")
    return command.UsageError(
        fmt::format("--out: {} is neither a .png nor an .svg file", out.generic_string()));
  if (maskable && format != ".png") return command.UsageError("--maskable draws a .png file only");
  std::vector<std::uint8_t> bytes;
  if (maskable) {
    bytes = AppIconPainter::PaintMaskable(size).EncodeToPNG();
  } else if (format == ".svg") {
    // The SVG is text and Svg() takes no size, so --size changes only the PNG branches.
    const std::string svg = AppIconPainter::Svg();
    bytes.assign(svg.begin(), svg.end());
  } else {
    bytes = AppIconPainter::Paint(size).EncodeToPNG();
  }
  // Must come before the write, or an empty file would replace a good icon.
  if (bytes.empty()) return command.Fail("cannot encode the icon");
  if (const std::string error = WriteFile(out, bytes); !error.empty()) return command.Fail(error);
  command.Tell("wrote " + out.generic_string());
  return 0;
}
