// SPDX-License-Identifier: MIT
// Save files as a crash, a full disk or another program may leave them. Input: one byte of
// layout; then either the file alone, or a 4-byte little-endian length, the file and its
// write-ahead log. The reader must say what the file holds without changing a byte of it;
// opening must then serve exactly what was read, or keep a damaged file aside unchanged.
#include <unistd.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/storage/SaveFileReader.h"
#include "platform/storage/SqlitePrefsStore.h"

namespace {

namespace fs = std::filesystem;
using Verdict = hr::SaveFileReader::Reading::Verdict;

// The lambda runs on the first call alone, so each process picks its folder and silences the
// engine's console once; later calls return the same path. The process id in the name keeps
// fuzzers that run side by side out of each other's files, and /dev/shm, where it exists, keeps
// the many small writes in memory.
fs::path Folder() {
  static const fs::path folder = [] {
    const fs::path shm("/dev/shm");
    const fs::path base = fs::is_directory(shm) ? shm : fs::temp_directory_path();
    const fs::path made = base / ("hushrun-save-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(made);
    hr::Debug::SetConsoleEnabled(false);
    return made;
  }();
  return folder;
}

// Any older content is truncated, and a size of 0 still creates an empty file. The stream is a
// temporary that closes at the end of the statement, so the bytes are flushed before the caller
// reads the file back.
void Write(const fs::path& file, const std::uint8_t* data, std::size_t size) {
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// A file that does not exist reads as an empty string, so the journal comparisons also hold for
// inputs that bring no log.
std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "save_file_fuzz: %s\n", what);
  std::abort();
}

// The same keys with the same values, floats by their bits.
bool Same(const std::vector<hr::PrefsStore::Entry>& a,
          const std::vector<hr::PrefsStore::Entry>& b) {
  // Comparing bits lets a NaN equal itself and keeps 0.0 apart from -0.0. The bits alone cannot
  // tell the types apart: the integer 1065353216 and the float 1.0 share them, which is why the
  // loop compares the variant index too.
  auto bits = [](const hr::PrefsStore::Value& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) return *i;
    return std::bit_cast<std::int32_t>(std::get<float>(value));
  };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].key != b[i].key || a[i].value.index() != b[i].value.index() ||
        bits(a[i].value) != bits(b[i].value))
      return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const fs::path folder = Folder();
  // A file kept aside or a log left by the previous input would otherwise mix with this one.
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path file = folder / "prefs.db";
  const fs::path journal = folder / "prefs.db-wal";
  // Here size still counts the layout byte, so 5 means that byte plus the four of the length. A
  // shorter input is taken as a file alone, whatever its low bit says.
  const bool withJournal = (data[0] & 1) != 0 && size >= 5;
  ++data;
  --size;
  if (withJournal) {
    const std::size_t length = std::size_t{data[0]} | std::size_t{data[1]} << 8 |
                               std::size_t{data[2]} << 16 | std::size_t{data[3]} << 24;
    data += 4;
    size -= 4;
    // The length comes from the input and may exceed what is left. With 3 bytes left, a length of
    // 2 gives a 2-byte file and a 1-byte log; a length of 900 gives a 3-byte file and an empty
    // log.
    const std::size_t fileBytes = std::min(length, size);
    Write(file, data, fileBytes);
    Write(journal, data + fileBytes, size - fileBytes);
  } else {
    Write(file, data, size);
  }
  const std::string bytes = Read(file);
  const std::string journalBytes = Read(journal);

  // The reading has to come before Open, which may set the file aside or start a new one.
  const hr::SaveFileReader::Reading reading = hr::SaveFileReader::Read(file);
  Check(Read(file) == bytes && Read(journal) == journalBytes, "the reader changed the files");

  auto opened = hr::SqlitePrefsStore::Open(file);
  Check(opened.store != nullptr, "no store");
  if (reading.verdict == Verdict::Damaged) {
    Check(opened.keptAs.has_value() && opened.notice.has_value(), "damage not told");
    Check(Read(*opened.keptAs) == bytes, "the damaged file was not kept as it was");
    Check(Read(opened.keptAs->string() + "-wal") == journalBytes,
          "the damaged file's journal was not kept as it was");
    Check(opened.store->Entries().empty(), "a fresh save holds values");
  } else {
    Check(!opened.notice.has_value(), "a notice for a healthy file");
    Check(Same(opened.store->Entries(), reading.entries), "opening serves other values");
  }
  opened.store->SetInt("Level", 2);
  if (!opened.store->saveProblem().empty())
    std::fprintf(stderr, "save_file_fuzz: %s\n", opened.store->saveProblem().c_str());
  Check(opened.store->saveProblem().empty(), "a write failed");
  // The first store must be gone before the file is opened again, so that the value is read back
  // from disk.
  opened.store.reset();
  Check(hr::SqlitePrefsStore::Open(file).store->GetInt("Level") == 2, "a write was lost");
  return 0;
}
