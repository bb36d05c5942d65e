// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace hr {

// What nothing the game writes may land on: the save with its journal and lock, whose loss
// costs a player's progress, and the content folder the game plays from. Every output (a trace,
// a recording, a report, a picture, the window's state) asks here before it is opened. Links
// are resolved first, so a link to the save is the save, and a second name of the same file
// (a hard link) is caught by comparing the files themselves.
class OutputGuard final {
 public:
  enum class Scope {
    File,    // the file itself, by any name
    Family,  // and every file beside it whose name begins with its name (a journal, a lock)
    Folder,  // everything inside the folder
  };
  struct Protected {
    std::filesystem::path path;
    std::string what;  // how the refusal names it: "the save", "the content folder"
    Scope scope = Scope::File;
  };

  OutputGuard() = delete;

  // Replaces whatever was protected before.
  static void Protect(std::vector<Protected> paths);
  static std::vector<Protected> Current();
  // Why `target` may not be written, as "it is the save (D/hushrun.db)", or empty.
  // `mayWriteIn`: a folder inside a protected one that this output is made for (the skin icons
  // belong in the content's icon folder).
  static std::string Refusal(const std::filesystem::path& target,
                             const std::filesystem::path& mayWriteIn = {});
};

}  // namespace hr
