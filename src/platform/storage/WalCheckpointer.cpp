// SPDX-License-Identifier: MIT
#include "platform/storage/WalCheckpointer.h"

#include <sqlite3.h>

#include <SQLiteCpp/SQLiteCpp.h>

namespace hr {

namespace {

// A connection finds out that the file is in WAL mode only on its first read; before that,
// a checkpoint on it does nothing.
std::unique_ptr<SQLite::Database> OpenWithLog(const std::filesystem::path& file) {
  auto db = std::make_unique<SQLite::Database>(file, SQLite::OPEN_READWRITE);
  db->execAndGet("SELECT count(*) FROM sqlite_master");
  return db;
}

}  // namespace

WalCheckpointer::WalCheckpointer(const std::filesystem::path& file)
    : db_(OpenWithLog(file)), thread_([this](std::stop_token stop) { Run(stop); }) {}

WalCheckpointer::~WalCheckpointer() {
  thread_.request_stop();
  if (thread_.joinable()) thread_.join();
}

void WalCheckpointer::Request() {
  {
    std::lock_guard lock(mutex_);
    requested_ = true;
  }
  wake_.notify_one();
}

void WalCheckpointer::Drain() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return !requested_ && !running_; });
}

void WalCheckpointer::Run(std::stop_token stop) {
  std::unique_lock lock(mutex_);
  while (wake_.wait(lock, stop, [this] { return requested_; })) {
    requested_ = false;
    running_ = true;
    lock.unlock();
    // PASSIVE never takes the write lock and never waits, so the game's commits go on while
    // it runs; a failed or partial checkpoint is simply done again at the next request.
    sqlite3_wal_checkpoint_v2(db_->getHandle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                              nullptr);
    lock.lock();
    running_ = false;
    idle_.notify_all();
  }
  // Releases a Drain() that raced with the stop.
  requested_ = false;
  idle_.notify_all();
}

}  // namespace hr
