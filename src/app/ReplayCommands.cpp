// SPDX-License-Identifier: MIT
#include "app/ReplayCommands.h"

#include <functional>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "app/GameSession.h"
#include "app/QuietConsole.h"
#include "app/WindowLoop.h"
#include "platform/engine/Debug.h"
#include "platform/files/OutputFile.h"
#include "platform/render/Screen.h"
#include "platform/sdk/SdkAnswers.h"
#include "platform/storage/Assets.h"
#include "platform/storage/ContentHash.h"
#include "platform/storage/MemoryPrefsStore.h"
#include "platform/storage/Preferences.h"
#include "qa/Trace.h"
#include "qa/replay/ReplayFile.h"
#include "qa/replay/ReplayPlayer.h"
#include "qa/replay/ReplayRecorder.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using Answers = std::vector<hr::SdkAnswers::Answer>;

void Complain(const std::string& message) {
  std::cerr << "hushrun: " << message << '\n';
}

// Whether two paths name one file, however they are spelt, whether or not it exists yet.
bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code error;
  // This answers when both files exist. If one is missing, the comparison moves on to the resolved
  // paths: with an existing folder dir, "dir/new" and "dir/../dir/new" both resolve to the same
  // absolute path and count as one file.
  if (fs::equivalent(a, b, error)) return true;
  const fs::path left = fs::weakly_canonical(a, error);
  if (error) return false;
  const fs::path right = fs::weakly_canonical(b, error);
  return !error && left == right;
}

std::uint64_t FreshSeed() {
  std::random_device entropy;
  return (static_cast<std::uint64_t>(entropy()) << 32) ^ entropy();
}

// Copies the recorded save into memory, so that a replay starts from the recorded progress and
// leaves the player's save file alone.
std::shared_ptr<hr::PrefsStore> SaveOf(const ReplayFile::Header& header) {
  auto store = std::make_shared<hr::MemoryPrefsStore>();
  for (const auto& [key, value] : header.prefs) store->Set(key, value);
  return store;
}

// The run's result once its trace is on disk in full: a trace cut short compares as a replay
// that went another way, so it must not pass.
int Traced(int result, const fs::path& path, const std::unique_ptr<hr::OutputFile>& trace) {
  if (!trace) return result;
  const std::string error = trace->Commit();
  if (error.empty()) return result;
  Complain(fmt::format("{}: the trace could not be written in full ({})", path.string(), error));
  return ReplayCommands::kRefused;
}

// The trace file, opened; false with a complaint when it cannot be written.
bool OpenTrace(const fs::path& path, std::unique_ptr<hr::OutputFile>& file) {
  if (path.empty()) return true;
  hr::OutputFile::Opened opened = hr::OutputFile::Open(path);
  if (!opened.file) {
    Complain(fmt::format("{}: cannot write the trace: {}", path.string(), opened.error));
    return false;
  }
  file = std::move(opened.file);
  return true;
}

std::ostream* StreamOf(const std::unique_ptr<hr::OutputFile>& file) {
  return file ? &file->stream() : nullptr;
}

}  // namespace

struct ReplayCommands::State {
  fs::path record;
  fs::path replayPath;
  std::optional<ReplayFile> replay;
  // Until its header is written, a temporary file beside the target: a session that never
  // began leaves the target as it was, whatever it was.
  std::unique_ptr<hr::OutputFile> recording;
  std::uint64_t seed = 0;
  // SDK answers that arrive before the header is written. Shared, because the callback given to
  // SdkAnswers keeps its own reference.
  std::shared_ptr<Answers> startup = std::make_shared<Answers>();

  ~State() { hr::SdkAnswers::Stop(); }

  int ConfigureReplay(GameOptions& options, const fs::path& trace);
  int ConfigureRecording(GameOptions& options, const fs::path& trace);
  int Replay(GameSession& session, const fs::path& trace, int frames);
  int Record(GameSession& session, const fs::path& trace, int frames, bool paced);
  // The recording put in place once its header is in; false, told, if it could not be.
  bool Placed();
  // The recording written out in full, told either way; false if it was not.
  bool Finished(const ReplayRecorder& recorder);
  // The window until it closes (or `frames` > 0 of it), or `frames` headless frames.
  static int Play(GameSession& session, int frames, bool paced,
                  const std::function<void()>& afterFrame);
  std::optional<ReplayFile::Header> RecordingHeader() const;
};

ReplayCommands::ReplayCommands(CLI::App& app) : state_(std::make_unique<State>()) {
  State& s = *state_;
  CLI::Option* record =
      app.add_option("--record", s.record, "record the session into FILE for a bug report")
          ->option_text("FILE");
  CLI::Option* replay = app.add_option("--replay", s.replayPath,
                                       "play FILE back headless; check it goes the same way")
                            ->option_text("FILE")
                            ->excludes(record);
  // Their own runs repeat from the command line; a replay brings its own seed and save. The
  // developer's tools write files when pressed, which a replay must never do.
  for (const char* name : {"--bot", "--script", "--balance", "--dev"})
    if (CLI::Option* other = app.get_option_no_throw(name)) {
      record->excludes(other);
      replay->excludes(other);
    }
  for (const char* name : {"--seed", "--data-dir"})
    if (CLI::Option* other = app.get_option_no_throw(name)) replay->excludes(other);
}

ReplayCommands::~ReplayCommands() = default;

// Returns kNoCommand after a successful setup as well as when neither option was given; kRefused
// means the run must not go on.
int ReplayCommands::ConfigureSession(GameOptions& options, const fs::path& trace) {
  State& s = *state_;
  if (!s.replayPath.empty()) return s.ConfigureReplay(options, trace);
  if (!s.record.empty()) return s.ConfigureRecording(options, trace);
  return kNoCommand;
}

int ReplayCommands::Run(GameSession& session, const fs::path& trace, int frames, bool paced) {
  State& s = *state_;
  if (s.replay) return s.Replay(session, trace, frames);
  if (s.record.empty() && trace.empty()) return kNoCommand;
  return s.Record(session, trace, frames, paced);
}

int ReplayCommands::State::ConfigureReplay(GameOptions& options, const fs::path& trace) {
  if (!trace.empty() && SameFile(trace, replayPath)) {
    Complain(fmt::format("{}: the trace would overwrite the replay", trace.string()));
    return kRefused;
  }
  // Read before the options are touched, so a file that cannot be loaded leaves them as they were.
  ReplayFile::Loaded loaded = ReplayFile::Read(replayPath);
  if (!loaded) {
    Complain(loaded.error);
    return kRefused;
  }
  if (!loaded.notice.empty()) Complain(loaded.notice);
  replay = std::move(loaded.replay);
  options.headless = true;
  options.seed = replay->header.seed;
  // A store set here takes the place of the save file when the session opens its prefs.
  options.prefs = SaveOf(replay->header);
  // Done before the session is made, so that the answers recorded during startup are ready when
  // startup asks for them.
  hr::SdkAnswers::Replay();
  hr::SdkAnswers::Give(replay->header.answers);
  return kNoCommand;
}

int ReplayCommands::State::ConfigureRecording(GameOptions& options, const fs::path& trace) {
  if (!trace.empty() && SameFile(trace, record)) {
    Complain(fmt::format("{}: the trace and the recording would be one file", trace.string()));
    return kRefused;
  }
  // Opened now, so that a path that cannot be written is told before the window opens.
  hr::OutputFile::Opened opened = hr::OutputFile::Open(record);
  if (!opened.file) {
    Complain(fmt::format("{}: cannot write the recording: {}", record.string(), opened.error));
    return kRefused;
  }
  recording = std::move(opened.file);
  if (!options.seed) options.seed = FreshSeed();
  seed = *options.seed;
  hr::SdkAnswers::Record(
      [answers = startup](const hr::SdkAnswers::Answer& answer) { answers->push_back(answer); });
  return kNoCommand;
}

int ReplayCommands::State::Replay(GameSession& session, const fs::path& trace, int frames) {
  const fs::path root = hr::Assets::Root();
  const hr::ContentHash::Result content = hr::ContentHash::Of(root);
  if (!content.hash) {
    Complain(fmt::format("{}: cannot check the content: {}", replayPath.string(), content.error));
    return kRefused;
  }
  if (*content.hash != replay->header.content) {
    Complain(
        fmt::format("{}: recorded with other content than {} (a content file was changed, "
                    "added, removed or damaged)",
                    replayPath.string(), root.string()));
    return kRefused;
  }
  std::unique_ptr<hr::OutputFile> traceFile;
  if (!OpenTrace(trace, traceFile)) return kRefused;
  const QuietConsole quiet;
  int code = 0;
  {
    Trace events(session, StreamOf(traceFile));
    code = ReplayPlayer(session, events, std::cerr, replayPath.string()).Play(*replay, frames);
  }
  return Traced(code, trace, traceFile);
}

std::optional<ReplayFile::Header> ReplayCommands::State::RecordingHeader() const {
  const hr::ContentHash::Result content = hr::ContentHash::Of(hr::Assets::Root());
  if (!content.hash) {
    Complain(fmt::format("{}: cannot record: {}", record.string(), content.error));
    return std::nullopt;
  }
  return ReplayFile::Header{std::string(ReplayFile::GameVersion()),
                            *content.hash,
                            seed,
                            {hr::Screen::width(), hr::Screen::height()},
                            hr::Preferences::Store().Entries(),
                            *startup};
}

int ReplayCommands::State::Record(GameSession& session, const fs::path& trace, int frames,
                                  bool paced) {
  std::unique_ptr<hr::OutputFile> traceFile;
  if (!OpenTrace(trace, traceFile)) return kRefused;
  int code = 0;
  bool recorded = true;  // or nothing was asked to be
  bool placed = false;
  {
    Trace events(session, StreamOf(traceFile));
    std::optional<ReplayRecorder> recorder;
    if (recording) {
      const std::optional<ReplayFile::Header> header = RecordingHeader();
      if (!header) return kRefused;
      recorder.emplace(events, recording->stream(), std::cerr, record.string(), *header);
      // In place from its header on: a game that dies mid-session leaves what it recorded.
      // Without a header the target stays as it was, and the recorder told why.
      placed = !recorder->stopped() && Placed();
    }
    code = Play(session, frames, paced, [&] {
      events.EndFrame();
      if (recorder) recorder->EndFrame();
    });
    if (recorder) {
      recorder->Finish();
      recorded = placed && Finished(*recorder);
    }
  }
  const int traced = Traced(code, trace, traceFile);
  // A recording asked for and not written in full is a failed run, as a trace is.
  return traced == code && !recorded ? kRefused : traced;
}

bool ReplayCommands::State::Placed() {
  const std::string error = recording->Place();
  if (error.empty()) return true;
  Complain(fmt::format("{}: cannot write the recording: {}", record.string(), error));
  return false;
}

bool ReplayCommands::State::Finished(const ReplayRecorder& recorder) {
  // The recorder has told already when a write failed on the way.
  const bool failedOnTheWay = recording->failed();
  const std::string error = recording->Commit();
  if (error.empty()) {
    Complain(fmt::format("{}: recorded {} frames", record.string(), recorder.frames()));
    return true;
  }
  if (!failedOnTheWay)
    Complain(
        fmt::format("{}: the recording could not be written in full ({})", record.string(), error));
  return false;
}

int ReplayCommands::State::Play(GameSession& session, int frames, bool paced,
                                const std::function<void()>& afterFrame) {
  if (session.window()) return WindowLoop(session).Run(frames, paced, afterFrame);
  for (int frame = 0; frame < frames; ++frame) {
    session.Tick();
    afterFrame();
  }
  return 0;
}

}  // namespace app
