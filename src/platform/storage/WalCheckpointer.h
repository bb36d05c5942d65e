// SPDX-License-Identifier: MIT
#pragma once

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

namespace SQLite {
class Database;
}  // namespace SQLite

namespace hr {

// Copies a database's write-ahead log back into the database file on a thread of its own.
// A checkpoint waits for the disk twice; done by the committing connection it would now and
// then cost the frame that saved a value more than the whole frame.
class WalCheckpointer final {
 public:
  // Opens a connection of its own to an existing database.
  explicit WalCheckpointer(const std::filesystem::path& file);
  // Stops after the checkpoint under way, if any; what is left is for the writer's close.
  ~WalCheckpointer();
  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  // Asks for a checkpoint soon; cheap, callable from any thread, requests coalesce.
  void Request();
  // Blocks until no checkpoint is asked for or under way.
  void Drain();

 private:
  void Run(std::stop_token stop);

  std::unique_ptr<SQLite::Database> db_;
  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::condition_variable_any idle_;
  bool requested_ = false;
  bool running_ = false;
  std::jthread thread_;  // last: it starts once everything it uses exists
};

}  // namespace hr
