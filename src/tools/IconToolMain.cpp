// SPDX-License-Identifier: MIT
// hushrun-icon: draws the application icon, resources/Texture/AppIcon.png.
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "tools/AppIconPainter.h"
#include "tools/ToolCommand.h"

namespace {

constexpr int kMaxSize = 1024;  // pixels

// Through a temporary file renamed over the old one, so that a failure leaves the old icon.
std::string WriteFile(const std::filesystem::path& out, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::path temporary = out;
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
  ToolCommand command("hushrun-icon", "Draws the application icon as a PNG.");
  std::filesystem::path out;
  int size = AppIconPainter::kSize;
  CLI::App& app = command.options();
  app.add_option("--out", out, "The PNG to write, e.g. resources/Texture/AppIcon.png")->required();
  app.add_option("--size", size, "Side in pixels (default 256)")->check(CLI::Range(16, kMaxSize));
  if (const auto done = command.Parse(argc, argv)) return *done;
  const std::vector<std::uint8_t> png = AppIconPainter::Paint(size).EncodeToPNG();
  if (png.empty()) return command.Fail("cannot encode the icon");
  if (const std::string error = WriteFile(out, png); !error.empty()) return command.Fail(error);
  command.Tell("wrote " + out.generic_string());
  return 0;
}
