// SPDX-License-Identifier: MIT
#include "qa/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <optional>
#include <ostream>
#include <sstream>
#include <type_traits>

#include <fmt/format.h>

#include "content/GameContent.h"
#include "gameplay/LevelConfig.h"
#include "gameplay/SectionGround.h"
#include "gameplay/TestControl.h"
#include "platform/engine/SceneObject.h"
#include "platform/files/BoundedFile.h"
#include "platform/files/OutputFile.h"
#include "platform/workers/ProgressBar.h"
#include "platform/workers/WorkerPool.h"
#include "qa/BalancePlot.h"
#include "qa/SessionView.h"
#include "qa/Trace.h"

namespace {

// The bots of the level table, in the order each seed's job plays them.
constexpr BotKind kTableBots[] = {BotKind::Human, BotKind::Perfect, BotKind::Idle};

// An empty list gives 0.0, because dividing by a size of zero would put a NaN into the CSV.
double Mean(const std::vector<double>& values) {
  if (values.empty()) return 0.0;
  return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

// Sample standard deviation, dividing by one less than the count, so fewer than two values give
// 0.0. For 10, 12 and 14 the mean is 12, the squares add up to 8, and the root of 8 / 2 is 2.
double Spread(const std::vector<double>& values) {
  if (values.size() < 2) return 0.0;
  const double mean = Mean(values);
  double squares = 0.0;
  for (const double v : values) squares += (v - mean) * (v - mean);
  return std::sqrt(squares / static_cast<double>(values.size() - 1));
}

// Takes its own copy because it sorts; the caller's list keeps its order. For 30, 10, 20, 40
// `half` is 2 and the result is (20 + 30) / 2 = 25; with three values it is the sorted one at
// index 1.
double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const std::size_t half = values.size() / 2;
  return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2.0;
}

// The cast comes before the division: 3 wins in 4 runs give 0.75, where whole numbers would give
// 0.
double Rate(const BalanceReport::Tally& tally) {
  return tally.runs ? double(tally.wins) / tally.runs : 0.0;
}

// A bot without a win gets an empty cell, not 0.0, which would read as a very fast run.
std::string MedianText(const BalanceReport::Tally& tally) {
  return tally.wonSeconds.empty() ? "" : fmt::format("{:.1f}", Median(tally.wonSeconds));
}

// A job's answer: plain values one after another, floating-point ones by their bytes, so that
// what the report adds up is what a single worker would have added up.
class Answer final {
 public:
  Answer() = default;
  explicit Answer(std::string bytes) : bytes_(std::move(bytes)) {}

  template <class T>
  void Put(T value) {
    // Put and Get copy raw bytes, which is only valid for types without owned memory; text has to
    // go through PutText.
    static_assert(std::is_trivially_copyable_v<T>);
    bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
  }
  // The length goes first, so the text may hold any bytes, line ends included, and GetText needs
  // no end mark.
  void PutText(const std::string& text) {
    Put<std::uint64_t>(text.size());
    bytes_ += text;
  }
  template <class T>
  T Get() {
    T value{};
    // A read past the end returns a zero value, leaves the position alone and sets a flag that is
    // not cleared again. Callers can therefore read a whole record and ask broken() once
    // afterwards.
    if (at_ + sizeof value > bytes_.size()) {
      broken_ = true;
      return value;
    }
    std::memcpy(&value, bytes_.data() + at_, sizeof value);
    at_ += sizeof value;
    return value;
  }
  std::string GetText() {
    const auto size = Get<std::uint64_t>();
    if (broken_ || at_ + size > bytes_.size()) {
      broken_ = true;
      return {};
    }
    std::string text = bytes_.substr(at_, size);
    at_ += size;
    return text;
  }
  bool broken() const { return broken_; }
  // Not const, so that a finished job can move the string out instead of copying it.
  std::string& bytes() { return bytes_; }

 private:
  std::string bytes_;
  std::size_t at_ = 0;
  bool broken_ = false;
};

// The order and the types must match GetPlayed exactly, since the bytes carry no field names.
// Writing field by field also keeps a struct's padding out of the answer.
void PutPlayed(Answer& answer, const BotPlaythrough::Played& played) {
  answer.Put<std::int32_t>(played.level);
  answer.Put<std::int32_t>(played.recipe);
  answer.Put<bool>(played.won);
  answer.Put<double>(played.seconds);
  answer.Put<double>(played.totalSeconds);
  answer.Put<std::int32_t>(played.paid);
}

// One statement per field, because each Get moves the position and the reads must happen in the
// order PutPlayed wrote them. A short answer yields zeros here, so the caller has to check
// broken() before trusting the run.
BotPlaythrough::Played GetPlayed(Answer& answer) {
  BotPlaythrough::Played played;
  played.level = answer.Get<std::int32_t>();
  played.recipe = answer.Get<std::int32_t>();
  played.won = answer.Get<bool>();
  played.seconds = answer.Get<double>();
  played.totalSeconds = answer.Get<double>();
  played.paid = answer.Get<std::int32_t>();
  return played;
}

}  // namespace

int BalanceReport::Run(std::ostream& out, std::ostream& err) {
  std::error_code error;
  // The return value is of no use here: it is false for a folder that already exists. The error
  // code and the check that the path is a folder decide instead.
  std::filesystem::create_directories(options_.out, error);
  if (error || !std::filesystem::is_directory(options_.out)) {
    err << fmt::format("hushrun: {}: cannot make the output folder\n", options_.out.string());
    return kFailed;
  }
  // Before any worker is made: no game of this process lives on in them.
  if (!ReadContent(err)) return kFailed;
  hr::ProgressBar bar("done");
  hr::WorkerPool::Jobs jobs;
  // Counted only after ReadContent, which may have just filled in options_.levels. With 20 runs
  // and 10 levels this is 20 * (1 + 10) = 220 jobs.
  jobs.count = JobCount();
  jobs.workers = options_.workers;
  // PlayJob is const and hands back everything as a string; the report's totals change only in
  // `done`, through TakeAnswer.
  jobs.work = [this](int job) { return PlayJob(job); };
  bool failed = false;
  jobs.done = [&](int job, std::string answer) {
    // The bar is taken off the terminal before TakeAnswer prints, so that its lines do not run
    // into it.
    bar.Clear();
    failed = !TakeAnswer(job, answer, out, err);
    return !failed;
  };
  if (options_.progressBar) jobs.progress = [&bar](int done, int count) { bar.Show(done, count); };
  const std::string why = hr::WorkerPool::Run(jobs);
  bar.Clear();
  if (!why.empty()) {
    err << "hushrun: balance: " << why << '\n';
    return kFailed;
  }
  // No message here: TakeAnswer has already passed on what it had to say on `err`.
  if (failed) return kFailed;
  return Write(err) ? kOk : kFailed;
}

bool BalanceReport::ReadContent(std::ostream& err) {
  // This session serves only to read the content and ends with the function, which is why the
  // template names are copied into recipePieces_.
  const SessionView::Opened opened = options_.open(1);
  if (!opened.session) {
    err << "hushrun: " << opened.error << '\n';
    return false;
  }
  const auto& configs = opened.session->levels().Configs;
  if (options_.levels <= 0) options_.levels = static_cast<int>(configs.size());
  recipePieces_.clear();
  for (const LevelConfig& config : configs) {
    // Every config gets an entry, even one that stays empty, so that the index in recipePieces_
    // remains the recipe number.
    std::vector<std::string>& pieces = recipePieces_.emplace_back();
    for (const auto& piece : config.CanUsePrefabs)
      if (const SectionGround* ground = piece.get()) pieces.push_back(ground->sceneObject().name());
  }
  return true;
}

// The first `runs` jobs are the progression's seeds, the rest the table, level by level. With 20
// runs, jobs 0 to 19 are seeds 1 to 20; job 45 has table = 25, so level 1 + 25 / 20 = 2 and seed 1
// + 25 % 20 = 6.
std::string BalanceReport::PlayJob(int job) const {
  if (job < options_.runs) return PlaySeed(job + 1);
  const int table = job - options_.runs;
  return PlayTableLevel(1 + table / options_.runs, 1 + table % options_.runs);
}

// Must split the job number just as PlayJob does, or an answer would be credited to another level
// or seed.
bool BalanceReport::TakeAnswer(int job, const std::string& answer, std::ostream& out,
                               std::ostream& err) {
  if (job < options_.runs) return TakeSeed(job + 1, answer, out, err);
  const int table = job - options_.runs;
  return TakeTableLevel(1 + table / options_.runs, 1 + table % options_.runs, answer, out, err);
}

// Answer: ok, the problems' text, then the levels played, the last level reached and whether
// the seed gave up.
std::string BalanceReport::PlaySeed(int seed) const {
  Answer answer;
  // Problems are collected here and travel inside the answer, since the string is all that a job
  // returns.
  std::ostringstream err;
  SessionView::Opened opened = options_.open(static_cast<std::uint64_t>(seed));
  if (!opened.session) {
    answer.Put<bool>(false);
    answer.PutText("hushrun: " + opened.error + '\n');
    return std::move(answer.bytes());
  }
  SessionView& session = *opened.session;
  Trace trace(session, nullptr);
  std::ostringstream quiet;  // PlayOne prints nothing; the report is the output
  BotPlaythrough bot(session, trace, quiet, err,
                     BotPlayer(BotKind::Human, static_cast<std::uint64_t>(seed)));
  std::vector<BotPlaythrough::Played> levels;
  bool stuck = false;
  bool ok = true;
  int tries = 0, lastLevel = 0;
  while (session.level().NowLevel() <= options_.levels) {
    const std::optional<BotPlaythrough::Played> level = bot.PlayOne();
    if (!level) {
      ok = false;
      break;
    }
    // Counts attempts in a row at one level: levels 3, 3, 4 give tries 1, 2, 1.
    tries = level->level == lastLevel ? tries + 1 : 1;
    lastLevel = level->level;
    levels.push_back(*level);
    // A win on the last permitted try does not count as giving up; only a loss there ends the
    // seed.
    if (!level->won && tries >= kMaxTriesPerLevel) {
      stuck = true;
      break;
    }
  }
  answer.Put<bool>(ok);
  // Sent even when all went well, so that warnings from a good seed reach `err` too.
  answer.PutText(err.str());
  answer.Put<std::uint64_t>(levels.size());
  for (const BotPlaythrough::Played& level : levels) PutPlayed(answer, level);
  answer.Put<std::int32_t>(session.level().NowLevel());
  answer.Put<bool>(stuck);
  return std::move(answer.bytes());
}

bool BalanceReport::TakeSeed(int seed, const std::string& bytes, std::ostream& out,
                             std::ostream& err) {
  Answer answer(bytes);
  const bool ok = answer.Get<bool>();
  err << answer.GetText();
  if (!ok) return false;
  const auto count = answer.Get<std::uint64_t>();
  // The broken() test ends the loop early when a damaged count asks for far more levels than the
  // answer holds.
  for (std::uint64_t i = 0; i < count && !answer.broken(); ++i) {
    const BotPlaythrough::Played level = GetPlayed(answer);
    Figures& figures = figures_[level.level];
    figures.recipe = level.recipe;
    ++figures.attempts;
    figures.wins += level.won ? 1 : 0;
    // Each time is kept, because the spread needs the single values; coins and total time are only
    // summed.
    figures.seconds.push_back(level.seconds);
    figures.coins += level.paid;
    figures.totalSeconds += level.totalSeconds;
  }
  const auto reached = answer.Get<std::int32_t>();
  if (answer.Get<bool>()) ++stuck_;
  // One check covers all the reads above. Figures may already have been added by then, but the
  // false return marks the whole run as failed.
  if (answer.broken()) {
    err << fmt::format("hushrun: balance: seed {} came back garbled\n", seed);
    return false;
  }
  out << fmt::format("seed {}: {} runs, reached level {}\n", seed, count, reached);
  out.flush();
  return true;
}

std::optional<BotPlaythrough::Played> BalanceReport::PlayLevel(const SessionView::Opener& open,
                                                               int level, BotKind bot,
                                                               std::uint64_t seed,
                                                               std::ostream& err) {
  // Every call opens a session of its own, so nothing carries over from one bot or level to the
  // next.
  SessionView::Opened opened = open(seed);
  if (!opened.session) {
    err << "hushrun: " << opened.error << '\n';
    return std::nullopt;
  }
  SessionView& session = *opened.session;
  // Before the first frame, whose reset builds the level from the stored number.
  session.level().setNowLevel(level);
  Trace trace(session, nullptr);
  std::ostringstream quiet;
  return BotPlaythrough(session, trace, quiet, err, BotPlayer(bot, seed)).PlayOne();
}

// Answer: ok, the problems' text, then each bot's run in the order of kTableBots.
std::string BalanceReport::PlayTableLevel(int level, int seed) const {
  Answer answer;
  std::ostringstream err;
  std::vector<BotPlaythrough::Played> runs;
  for (const BotKind bot : kTableBots) {
    const auto played = PlayLevel(options_.open, level, bot, static_cast<std::uint64_t>(seed), err);
    // One bot that cannot play fails the whole job: `runs` stays shorter than kTableBots, and the
    // flag below becomes false.
    if (!played) break;
    runs.push_back(*played);
  }
  answer.Put<bool>(runs.size() == std::size(kTableBots));
  answer.PutText(err.str());
  for (const BotPlaythrough::Played& run : runs) PutPlayed(answer, run);
  return std::move(answer.bytes());
}

bool BalanceReport::TakeTableLevel(int level, int seed, const std::string& bytes, std::ostream& out,
                                   std::ostream& err) {
  Answer answer(bytes);
  const bool ok = answer.Get<bool>();
  err << answer.GetText();
  if (!ok) return false;
  LevelRow& row = table_[level];
  // Same order as kTableBots, because the runs in the answer do not say which bot played them.
  Tally* tallies[] = {&row.human, &row.perfect, &row.idle};
  for (Tally* tally : tallies) {
    const BotPlaythrough::Played played = GetPlayed(answer);
    row.recipe = played.recipe;
    ++tally->runs;
    // Lost runs count in `runs` but leave no time, so the median speaks of won runs only.
    if (played.won) {
      ++tally->wins;
      tally->wonSeconds.push_back(played.seconds);
    }
  }
  if (answer.broken()) {
    err << fmt::format("hushrun: balance: level {} seed {} came back garbled\n", level, seed);
    return false;
  }
  // The level's line waits for the last seed, when its tallies are complete: with 20 runs, seeds 1
  // to 19 return here. This relies on answers being taken in job order.
  if (seed < options_.runs) return true;
  // The recipe's templates, so that a reader of the table sees what the level is made of.
  if (row.pieces.empty() && row.recipe >= 0 &&
      static_cast<std::size_t>(row.recipe) < recipePieces_.size())
    row.pieces = recipePieces_[static_cast<std::size_t>(row.recipe)];
  out << fmt::format("level {}: human {}/{}, perfect {}/{}, idle {}/{}\n", level, row.human.wins,
                     row.human.runs, row.perfect.wins, row.perfect.runs, row.idle.wins,
                     row.idle.runs);
  out.flush();
  return true;
}

std::string BalanceReport::TableCsv() const {
  std::string csv =
      "level,recipe,pieces,runs,human_wins,human_win_rate,human_median_seconds,perfect_wins,"
      "perfect_win_rate,perfect_median_seconds,idle_wins\n";
  // The map is sorted by level number, so the rows come out in level order whatever order they
  // were filled in.
  for (const auto& [level, row] : table_) {
    std::string pieces;
    // Joined with spaces, since a comma would start a new CSV column.
    for (const std::string& piece : row.pieces) pieces += (pieces.empty() ? "" : " ") + piece;
    csv += fmt::format("{},{},{},{},{},{:.3f},{},{},{:.3f},{},{}\n", level, row.recipe, pieces,
                       row.human.runs, row.human.wins, Rate(row.human), MedianText(row.human),
                       row.perfect.wins, Rate(row.perfect), MedianText(row.perfect), row.idle.wins);
  }
  return csv;
}

std::string BalanceReport::TableMarkdown() const {
  // The first row can speak for the whole table, because each seed's answer adds one run to every
  // bot of its level.
  const int runs = table_.empty() ? 0 : table_.begin()->second.human.runs;
  std::string md = fmt::format(
      "# Balance by level\n\n"
      "Written by `hushrun --headless --balance --levels {} --runs {} --out DIR`. Each level on "
      "its own, from a save standing at it, played once with each of the seeds 1 to {} by each "
      "bot (the seed draws the track, the coins, the rival's reactions and the human bot's). "
      "Wins in percent of the runs; times are the median of the won runs, in seconds from the "
      "start click to the finish.\n\n",
      table_.empty() ? 0 : table_.rbegin()->first, runs, runs);
  md +=
      "| level | recipe | pieces | human wins | human s | perfect wins | perfect s | idle wins |\n"
      "| ---: | ---: | --- | ---: | ---: | ---: | ---: | ---: |\n";
  for (const auto& [level, row] : table_) {
    std::string pieces;
    for (const std::string& piece : row.pieces) pieces += (pieces.empty() ? "" : ", ") + piece;
    md += fmt::format("| {} | {} | {} | {:.0f} % | {} | {:.0f} % | {} | {} |\n", level, row.recipe,
                      pieces, 100.0 * Rate(row.human), MedianText(row.human),
                      100.0 * Rate(row.perfect), MedianText(row.perfect), row.idle.wins);
  }
  return md;
}

std::string BalanceReport::Csv() const {
  std::string csv =
      "level,recipe,attempts,wins,win_rate,mean_seconds,sd_seconds,coins_per_attempt,"
      "coins_per_minute\n";
  for (const auto& [level, f] : figures_) {
    // Total time, not run time, so the waits between runs lower the rate: 90 coins over 180
    // seconds are 3 minutes and 30 coins per minute.
    const double minutes = f.totalSeconds / 60.0;
    csv += fmt::format(
        "{},{},{},{},{:.3f},{:.2f},{:.2f},{:.2f},{:.2f}\n", level, f.recipe, f.attempts, f.wins,
        f.attempts ? double(f.wins) / f.attempts : 0.0, Mean(f.seconds), Spread(f.seconds),
        f.attempts ? double(f.coins) / f.attempts : 0.0, minutes > 0.0 ? f.coins / minutes : 0.0);
  }
  return csv;
}

namespace {

// Through a temporary file renamed over the old one; false with the reason on `err`.
bool WriteFile(const std::filesystem::path& file, std::string_view bytes, std::ostream& err) {
  // WriteWhole answers with the problem's text; an empty one means the file was written.
  if (const std::string problem = hr::OutputFile::WriteWhole(file, bytes); !problem.empty()) {
    err << fmt::format("hushrun: {}: cannot write the report: {}\n", file.string(), problem);
    return false;
  }
  return true;
}

// The chart of the two CSVs' texts, written to `file`; false with the reason on `err`.
bool WriteChart(std::string_view progression, std::string_view table,
                const std::filesystem::path& file, std::ostream& err) {
  std::string error;
  const auto levels = BalancePlot::FromCsv(progression, table, error);
  // Stays empty if the CSVs cannot be read, so the single check below catches a failure of either
  // step, with its reason in `error`.
  std::vector<std::uint8_t> png;
  if (levels) png = BalancePlot::Draw(*levels, error);
  if (png.empty()) {
    err << fmt::format("hushrun: {}: {}\n", file.generic_string(), error);
    return false;
  }
  return WriteFile(file, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()),
                   err);
}

// 16 * 1,048,576 = 16,777,216 bytes, the most that Redraw accepts for each CSV.
constexpr std::size_t kMaxCsvBytes = 16u << 20;

std::optional<std::string> ReadText(const std::filesystem::path& file, std::ostream& err) {
  hr::BoundedFile::Read read = hr::BoundedFile::ReadAll(file, kMaxCsvBytes);
  if (!read.ok()) {
    err << fmt::format("hushrun: {} {}\n", file.generic_string(),
                       read.Explain("a balance report", kMaxCsvBytes));
    return std::nullopt;
  }
  return std::move(read.bytes);
}

}  // namespace

int BalanceReport::Redraw(const std::filesystem::path& report, const std::filesystem::path& out,
                          std::ostream& err) {
  const auto progression = ReadText(report / kCsvName, err);
  // Skipped if the first file failed, which leaves `table` empty as well; testing `table` alone
  // therefore covers both files.
  const auto table = progression ? ReadText(report / kTableCsvName, err) : std::nullopt;
  if (!table) return kFailed;
  return WriteChart(*progression, *table, (out.empty() ? report : out) / kPlotName, err) ? kOk
                                                                                         : kFailed;
}

bool BalanceReport::Write(std::ostream& err) const {
  // Each text is made once and used for both the file and the chart, so the picture shows the same
  // rounded numbers that Redraw would later read back.
  const std::string progression = Csv();
  const std::string byLevel = TableCsv();
  if (!WriteFile(options_.out / kCsvName, progression, err) ||
      !WriteFile(options_.out / kTableCsvName, byLevel, err) ||
      !WriteFile(options_.out / kTableName, TableMarkdown(), err))
    return false;
  if (!WriteChart(progression, byLevel, options_.out / kPlotName, err)) return false;
  // Seeds that gave up are only noted; the report is written in full and still counts as a
  // success.
  if (stuck_ > 0)
    err << fmt::format("hushrun: balance: {} seed(s) gave up after losing one level {} times\n",
                       stuck_, kMaxTriesPerLevel);
  return true;
}
