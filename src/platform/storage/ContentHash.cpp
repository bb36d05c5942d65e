// SPDX-License-Identifier: MIT
#include "platform/storage/ContentHash.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <string_view>
#include <system_error>
#include <vector>

#include <fmt/format.h>

namespace hr {
namespace {

namespace fs = std::filesystem;

// Computes a 64-bit fingerprint of a folder's content files and converts it to and from hex text.
// Of lists the files in sorted order and folds into one running hash, for each file, its relative
// path, a zero byte, its size, another zero byte and its bytes. Each step builds on the hash
// before it, so changing the order or the layout changes the fingerprints and those stored earlier
// no longer match.
constexpr std::uint64_t kPrime = 1099511628211ull;
constexpr std::array<std::string_view, 4> kContentExtensions{".json", ".png", ".svg", ".wav"};
constexpr std::size_t kHexDigits = 16;
constexpr std::size_t kChunkBytes = 1 << 16;

bool IsContent(const fs::path& file) {
  const std::string extension = file.extension().string();
  return std::find(kContentExtensions.begin(), kContentExtensions.end(), extension) !=
         kContentExtensions.end();
}

// Every content file under the root, by its path inside it, in one fixed order.
std::vector<std::string> ContentFiles(const fs::path& root, std::error_code& error) {
  std::vector<std::string> files;
  fs::recursive_directory_iterator it(root, error), end;
  // A failed step ends the walk with the error set; the list is then incomplete, so the caller
  // must check the error before using it.
  for (; !error && it != end; it.increment(error)) {
    std::error_code ignored;
    if (it->is_regular_file(ignored) && IsContent(it->path()))
      files.push_back(it->path().lexically_relative(root).generic_string());
  }
  // Directories are walked in no specified order; without the sort, equal folders could hash
  // differently.
  std::sort(files.begin(), files.end());
  return files;
}

// The file's size, then its bytes: with the size in front, where one file ends is never in
// doubt.
bool FoldFile(std::uint64_t& hash, const fs::path& file) {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(file, error);
  std::ifstream in(file, std::ios::binary);
  if (error || !in) return false;
  hash = ContentHash::Fold(hash, fmt::format("{}", size));
  hash = ContentHash::Fold(hash, std::string_view("\0", 1));
  std::vector<char> chunk(kChunkBytes);
  while (in) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    // The last read usually comes up short, and gcount tells how much of the chunk is new: 70000
    // bytes are folded as 65536 and then 4464.
    hash = ContentHash::Fold(hash, {chunk.data(), static_cast<std::size_t>(in.gcount())});
  }
  // The loop also ends on a read error; only reaching the end of the file counts as success.
  return in.eof();
}

}  // namespace

std::uint64_t ContentHash::Fold(std::uint64_t hash, std::string_view bytes) {
  for (const char c : bytes) {
    // Where char is signed, a byte such as 0xE9 would otherwise widen to a negative number and
    // flip the upper bits of the hash too.
    hash ^= static_cast<unsigned char>(c);
    hash *= kPrime;
  }
  return hash;
}

ContentHash::Result ContentHash::Of(const fs::path& root) {
  std::error_code error;
  if (!fs::is_directory(root, error))
    return {std::nullopt, fmt::format("{}: not a content folder", root.generic_string())};
  const std::vector<std::string> files = ContentFiles(root, error);
  if (error)
    return {std::nullopt,
            fmt::format("{}: cannot read: {}", root.generic_string(), error.message())};
  std::uint64_t hash = kSeed;
  for (const std::string& file : files) {
    hash = Fold(hash, file);
    hash = Fold(hash, std::string_view("\0", 1));  // names hold no zero byte
    if (!FoldFile(hash, root / file))
      return {std::nullopt, fmt::format("{}: cannot read", (root / file).generic_string())};
  }
  return {hash, {}};
}

std::string ContentHash::ToText(std::uint64_t hash) {
  // The zero padding matters, as FromText takes exactly 16 digits: 255 becomes "00000000000000ff".
  return fmt::format("{:016x}", hash);
}

std::optional<std::uint64_t> ContentHash::FromText(std::string_view text) {
  if (text.size() != kHexDigits) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    int digit = 0;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else
      return std::nullopt;
    // Each digit adds four bits, so "1f" at the end adds 1 and then 1 * 16 + 15 = 31; 16 digits
    // fill the 64 bits and none is shifted out.
    value = value << 4 | static_cast<std::uint64_t>(digit);
  }
  return value;
}

}  // namespace hr
