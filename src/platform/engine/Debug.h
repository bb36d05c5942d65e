// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hr {

// Receives every log line, together with whether logging was switched on when it was
// written, so that traces can show lines that the player would never see.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(std::string_view text, bool enabled) = 0;
};

// The engine log. The game may switch it off as a whole; the stderr sink then stays quiet,
// while observing sinks still hear each line.
class Debug final {
 public:
  Debug() = delete;

  static void Log(std::string_view text);
  static void SetLogEnabled(bool enabled);
  static bool IsLogEnabled();

  static void AddSink(std::shared_ptr<LogSink> sink);
  static void RemoveSink(const std::shared_ptr<LogSink>& sink);
  // Mutes the stderr sink (tests and headless tools that own their output).
  static void SetConsoleEnabled(bool enabled);
  static bool IsConsoleEnabled();
};

// Captures log lines for the lifetime of the object.
class LogCapture final {
 public:
  struct Line {
    std::string text;
    bool enabled;
  };

  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& lines() const;
  // Texts of the lines written while logging was on.
  std::vector<std::string> Shown() const;
  bool Contains(std::string_view text) const;
  void Clear();

 private:
  class Sink;
  std::shared_ptr<Sink> sink_;
};

}  // namespace hr
