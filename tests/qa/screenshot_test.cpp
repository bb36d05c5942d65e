// SPDX-License-Identifier: MIT
// Screenshots: the script command, and checks of what the game shows at scripted moments (the
// start screen, mid-run in every section kind, a stopped runner, the rival ahead). A check of
// where something is drawn does not assume any look: it draws the frame again with the thing's
// renderers switched off and asks that the pixels around the thing's projected place change,
// and hardly any elsewhere.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <glm/glm.hpp>

#include "app/GameSession.h"
#include "gameplay/FakeRunner.h"
#include "gameplay/SimpleRunnerControl.h"
#include "gameplay/TestControl.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/GlOffscreenContext.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture2D.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Button.h"
#include "qa/BotPlayer.h"
#include "qa/QaTestSupport.h"
#include "qa/Screenshots.h"
#include "qa/ScriptPointer.h"
#include "support/FileFaults.h"
#include "support/PinGlDriver.h"
#include "support/TempDir.h"

namespace qa_test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

constexpr glm::ivec2 kWindow{540, 960};  // the window's size, which the sessions here take
constexpr int kChangedAt = 30;           // a pixel has changed when R+G+B moved by this much
constexpr double kStillSeconds = 0.5;    // how long a stopped runner stands before its picture

// SDL's video driver for the tests is "dummy", which has no OpenGL; pictures need "offscreen".
class VideoDriver final {
 public:
  explicit VideoDriver(const char* name) {
    if (const char* value = std::getenv("SDL_VIDEODRIVER")) previous_ = value;
    ::setenv("SDL_VIDEODRIVER", name, 1);
  }
  ~VideoDriver() {
    if (previous_)
      ::setenv("SDL_VIDEODRIVER", previous_->c_str(), 1);
    else
      ::unsetenv("SDL_VIDEODRIVER");
  }
  VideoDriver(const VideoDriver&) = delete;
  VideoDriver& operator=(const VideoDriver&) = delete;

 private:
  std::optional<std::string> previous_;
};

// Empty when an OpenGL context can be made here; why not otherwise.
std::string NoGlReason() {
  std::string error;
  const auto probe = hr::GlOffscreenContext::Create(error);
  if (!probe) return error.empty() ? "no reason given" : error;
  hr::test::PinGlDriver();
  return {};
}

// Where the pictures of the checks are left for a person to look at: those of a failed check
// under the build tree, every one in the folder HR_SCREENSHOTS names.
fs::path PictureFolder(bool failed) {
  const char* asked = std::getenv("HR_SCREENSHOTS");
  if (asked && *asked) return asked;
  return failed ? fs::current_path() / "screenshot_checks" : fs::path();
}

void Keep(const hr::Texture2D& picture, const std::string& name, bool failed = false) {
  const fs::path folder = PictureFolder(failed);
  if (folder.empty()) return;
  std::error_code ignored;
  fs::create_directories(folder, ignored);
  const std::vector<std::uint8_t> png = picture.EncodeToPNG();
  std::ofstream(folder / (name + ".png"), std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

std::shared_ptr<hr::Texture2D> ReadPng(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
  return hr::Texture2D::Decode(bytes);
}

// A picture shows something: its brightness varies and it holds more than a few colours.
::testing::AssertionResult ShowsSomething(const hr::Texture2D& picture) {
  const std::vector<std::uint8_t>& px = picture.pixels();
  const std::size_t count = px.size() / 4;
  double sum = 0.0, squares = 0.0;
  std::vector<bool> colours(1 << 15);
  std::size_t distinct = 0;
  for (std::size_t i = 0; i < px.size(); i += 4) {
    const double luma = 0.299 * px[i] + 0.587 * px[i + 1] + 0.114 * px[i + 2];
    sum += luma;
    squares += luma * luma;
    const int colour = (px[i] >> 3) << 10 | (px[i + 1] >> 3) << 5 | (px[i + 2] >> 3);
    if (!colours[colour]) ++distinct;
    colours[colour] = true;
  }
  const double mean = sum / static_cast<double>(count);
  const double spread =
      std::sqrt(std::max(0.0, squares / static_cast<double>(count) - mean * mean));
  constexpr double kLeastSpread = 12.0;  // of the brightness, 0 to 255
  constexpr std::size_t kLeastColours = 16;
  if (spread >= kLeastSpread && distinct >= kLeastColours) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << fmt::format(
             "the picture is blank: brightness spread {:.1f}, {} colours", spread, distinct);
}

struct PixelRect {
  glm::ivec2 min{0}, max{0};  // max exclusive
  bool empty() const { return max.x <= min.x || max.y <= min.y; }
  int area() const { return empty() ? 0 : (max.x - min.x) * (max.y - min.y); }
  bool contains(int x, int y) const { return x >= min.x && x < max.x && y >= min.y && y < max.y; }
};

// Every mesh renderer that draws `object` or a part of it (the camera rides on the runner, but
// it draws nothing).
std::vector<hr::MeshRenderer*> DrawnParts(const hr::SceneObject& object) {
  std::vector<hr::MeshRenderer*> parts;
  for (hr::MeshRenderer* part : object.FindAllInChildren<hr::MeshRenderer>(true))
    if (part->isEnabledAndShown()) parts.push_back(part);
  return parts;
}

// Where the main camera puts the boxes of the object's parts, in picture pixels (row 0 at the
// top), clipped to the picture; nullopt if any part reaches behind the camera.
std::optional<PixelRect> Projected(const hr::SceneObject& object, glm::ivec2 size) {
  const hr::Camera* camera = hr::Camera::main();
  if (!camera) return std::nullopt;
  const glm::mat4 viewProjection =
      camera->ProjectionMatrix(static_cast<float>(size.x) / static_cast<float>(size.y)) *
      camera->ViewMatrix();
  glm::vec2 low(1e9f), high(-1e9f);
  bool any = false;
  for (const hr::MeshRenderer* part : DrawnParts(object)) {
    const glm::mat4 model = part->transform().localToWorldMatrix();
    for (int corner = 0; corner < 8; ++corner) {
      const glm::vec3 unit((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                           (corner & 4) ? 0.5f : -0.5f);
      const glm::vec4 clip = viewProjection * model * glm::vec4(unit * part->size, 1.0f);
      if (clip.w <= camera->nearClip) return std::nullopt;
      const glm::vec2 ndc = glm::vec2(clip) / clip.w;
      const glm::vec2 pixel{(ndc.x * 0.5f + 0.5f) * static_cast<float>(size.x),
                            (0.5f - ndc.y * 0.5f) * static_cast<float>(size.y)};
      low = glm::min(low, pixel);
      high = glm::max(high, pixel);
      any = true;
    }
  }
  if (!any) return std::nullopt;
  PixelRect rect;
  rect.min = glm::clamp(glm::ivec2(glm::floor(low)), glm::ivec2(0), size);
  rect.max = glm::clamp(glm::ivec2(glm::ceil(high)), glm::ivec2(0), size);
  return rect;
}

// The object's renderers off for as long as it lives, and back as they were.
class Unseen final {
 public:
  explicit Unseen(const hr::SceneObject& object) : parts_(DrawnParts(object)) {
    for (hr::MeshRenderer* part : parts_) part->setEnabled(false);
  }
  ~Unseen() {
    for (hr::MeshRenderer* part : parts_) part->setEnabled(true);
  }
  Unseen(const Unseen&) = delete;
  Unseen& operator=(const Unseen&) = delete;

 private:
  std::vector<hr::MeshRenderer*> parts_;
};

// The pixels that differ between two pictures of one size.
std::vector<glm::ivec2> Changed(const hr::Texture2D& a, const hr::Texture2D& b) {
  std::vector<glm::ivec2> changed;
  const std::vector<std::uint8_t>&pa = a.pixels(), &pb = b.pixels();
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * a.width() + x) * 4;
      const int moved = std::abs(pa[i] - pb[i]) + std::abs(pa[i + 1] - pb[i + 1]) +
                        std::abs(pa[i + 2] - pb[i + 2]);
      if (moved >= kChangedAt) changed.push_back({x, y});
    }
  return changed;
}

// Where most of the changed pixels are: between the 2nd and the 98th percentile on each axis,
// so that a stray pixel (a shadow's tip, a particle) does not stretch it.
PixelRect Extent(const std::vector<glm::ivec2>& pixels) {
  std::vector<int> xs, ys;
  for (const glm::ivec2 p : pixels) {
    xs.push_back(p.x);
    ys.push_back(p.y);
  }
  std::sort(xs.begin(), xs.end());
  std::sort(ys.begin(), ys.end());
  const std::size_t low = xs.size() / 50, high = xs.size() - 1 - xs.size() / 50;
  return {{xs[low], ys[low]}, {xs[high] + 1, ys[high] + 1}};
}

PixelRect Overlap(const PixelRect& a, const PixelRect& b) {
  return {glm::max(a.min, b.min), glm::min(a.max, b.max)};
}

// The object is drawn where the camera puts it: taking its renderers out of the picture changes
// pixels, and where they changed lies in the box the camera projects the object's parts to (or
// just around it: a shadow, an outline) and fills a fair part of that box (less where a wall or
// the UI covers some of it).
::testing::AssertionResult DrawnWhereProjected(Screenshots& shots, app::GameSession& game,
                                               const hr::SceneObject& object,
                                               const hr::Texture2D& shown,
                                               const std::string& name) {
  constexpr double kLeastInside = 0.8;   // of the changed extent, in the box and around it
  constexpr double kLeastFilled = 0.25;  // of the box
  const glm::ivec2 size{shown.width(), shown.height()};
  const auto projected = Projected(object, size);
  if (!projected || projected->empty())
    return ::testing::AssertionFailure() << name << " is not in the camera's picture";
  std::string error;
  std::shared_ptr<hr::Texture2D> without;
  {
    const Unseen unseen(object);
    without = shots.Capture(game.engine(), size, error);
  }
  if (!without) return ::testing::AssertionFailure() << error;
  const std::vector<glm::ivec2> changed = Changed(shown, *without);
  const auto box = [](const PixelRect& r) {
    return fmt::format("({},{})-({},{})", r.min.x, r.min.y, r.max.x, r.max.y);
  };
  const std::string where = fmt::format("{} projected to {}", name, box(*projected));
  const int least = std::max(6, projected->area() / 20);
  if (static_cast<int>(changed.size()) < least) {
    Keep(shown, name, true);
    Keep(*without, name + "_without", true);
    return ::testing::AssertionFailure() << where << ": taking it out changed " << changed.size()
                                         << " pixels (" << least << " needed)";
  }
  const PixelRect drawn = Extent(changed);
  const glm::ivec2 margin = glm::max(glm::ivec2(6), (projected->max - projected->min) / 4);
  const PixelRect around{projected->min - margin, projected->max + margin};
  const double inside =
      static_cast<double>(Overlap(drawn, around).area()) / static_cast<double>(drawn.area());
  const double filled = static_cast<double>(Overlap(drawn, *projected).area()) /
                        static_cast<double>(projected->area());
  if (inside >= kLeastInside && filled >= kLeastFilled)
    return ::testing::AssertionSuccess() << where << ", drawn at " << box(drawn);
  Keep(shown, name, true);
  Keep(*without, name + "_without", true);
  return ::testing::AssertionFailure()
         << where << " but drawn at " << box(drawn)
         << fmt::format(" ({:.2f} of it around the box, {} needed; {:.2f} of the box, {} needed)",
                        inside, kLeastInside, filled, kLeastFilled);
}

// How far `thing` stands ahead of the runner along its way, and how far to its side.
glm::vec2 AheadOfRunner(const app::GameSession& game, const hr::SceneObject& thing) {
  const hr::Transform& runner = game.runner().transform();
  const glm::vec3 offset = thing.transform().position() - runner.position();
  glm::vec3 forward = game.runner().MoveDirection;
  forward.y = 0.0f;
  forward = glm::length(forward) > 0.0f ? glm::normalize(forward) : glm::vec3(1, 0, 0);
  const float ahead = glm::dot(offset, forward);
  const glm::vec3 side = offset - ahead * forward;
  return {ahead, glm::length(glm::vec2(side.x, side.z))};
}

class ScreenshotTest : public QaSessionTest {
 protected:
  void SetUp() override {
    if (const std::string why = NoGlReason(); !why.empty())
      GTEST_SKIP() << "no OpenGL context can be made here: " << why;
    hr::Screen::SetSize(kWindow.x, kWindow.y);
  }

  app::GameSession& StartGame(int level = 1) {
    app::GameOptions options = Options();
    options.resourcesRoot = fs::path(HR_SOURCE_DIR) / "resources";
    session.reset();
    auto created = app::GameSession::Create(options);
    EXPECT_TRUE(created.session) << created.error;
    session = std::move(created.session);
    hr::Preferences::SetInt("Level", level);  // reaches the first reset, as a script's pref
    Frame();
    return *session;
  }
  void Frame() { session->Tick(hr::Time::kFixedStep); }
  bool Click(const hr::SceneObject* object) {
    if (!object) return false;
    const std::string why = ScriptPointer::ClickCentre(object, object->name());
    EXPECT_EQ(why, "");
    Frame();
    return why.empty();
  }
  // The picture of the moment, kept for a person to look at, and whether it shows something.
  std::shared_ptr<hr::Texture2D> Shoot(const std::string& name) {
    std::string error;
    auto picture = shots.Capture(session->engine(), {0, 0}, error);
    EXPECT_TRUE(picture) << name << ": " << error;
    if (!picture) return nullptr;
    EXPECT_EQ(picture->width(), kWindow.x);
    EXPECT_EQ(picture->height(), kWindow.y);
    const ::testing::AssertionResult shows = ShowsSomething(*picture);
    EXPECT_TRUE(shows) << name;
    Keep(*picture, name, !shows);
    return picture;
  }

  VideoDriver video_{"offscreen"};
  Screenshots shots;
};

// Nobody presses: the runner stops at the end of its first ready zone, and the rival comes by.
class RivalComesByTest : public ScreenshotTest {
 protected:
  static constexpr float kRivalAhead = 3.0f;  // units along the way

  // The start screen, then the stopped runner beside the rival, then the first frame in which
  // the rival runs ahead.
  void PlayUntilTheRivalIsAhead() {
    app::GameSession& game = StartGame();
    const hr::SceneObject& runner = game.runner().sceneObject();
    const hr::SceneObject& rival = game.rival().sceneObject();
    {
      const auto start = Shoot("start");
      ASSERT_TRUE(start);
      EXPECT_TRUE(DrawnWhereProjected(shots, game, runner, *start, "the runner"));
    }
    ASSERT_TRUE(Click(game.Find("startGameBtn")));
    ASSERT_TRUE(game.runner().IsRun);
    double stoodFor = 0.0;
    for (int frame = 0; frame < 60 * 20 && stoodFor < kStillSeconds; ++frame) {
      Frame();
      const bool stopped = game.runner().NowType == WalkType::Idle && game.runner().Speed() == 0.0f;
      stoodFor = stopped ? stoodFor + hr::Time::kFixedStep : 0.0;
    }
    ASSERT_GE(stoodFor, kStillSeconds) << "the runner never stopped";
    {
      const auto stopped = Shoot("stopped");
      ASSERT_TRUE(stopped);
      EXPECT_TRUE(DrawnWhereProjected(shots, game, runner, *stopped, "the stopped runner"));
      EXPECT_TRUE(DrawnWhereProjected(shots, game, rival, *stopped, "the rival beside it"));
    }
    const auto rivalAhead = [&] { return AheadOfRunner(game, rival).x >= kRivalAhead; };
    for (int frame = 0; frame < 60 * 30 && !rivalAhead(); ++frame) Frame();
    ASSERT_TRUE(rivalAhead()) << "the rival never came by";
    ahead_ = Shoot("rival_ahead");
    ASSERT_TRUE(ahead_);
    EXPECT_TRUE(DrawnWhereProjected(shots, game, runner, *ahead_, "the runner behind"));
  }

  std::shared_ptr<hr::Texture2D> ahead_;
};

TEST_F(RivalComesByTest, TheStartScreenAStoppedRunnerAndTheRivalAhead) {
  PlayUntilTheRivalIsAhead();
}

// Once ahead, the rival runs behind its track's walls (a crawl's pipes): they must turn
// see-through, or the player loses sight of the race.
TEST_F(RivalComesByTest, TheRivalAheadIsSeenThroughTheWalls) {
  PlayUntilTheRivalIsAhead();
  ASSERT_TRUE(ahead_);
  EXPECT_TRUE(DrawnWhereProjected(shots, *session, session->rival().sceneObject(), *ahead_,
                                  "the rival ahead"));
}

constexpr const char* kStripName = "ReadyZoneStrip";  // a child of each ready zone

// Objects of that name, live and shown.
std::vector<hr::SceneObject*> Named(app::GameSession& game, std::string_view name) {
  std::vector<hr::SceneObject*> found;
  for (hr::SceneObject* object : game.engine().Objects())
    if (object->name() == name && object->isShown() && !object->destroyPending())
      found.push_back(object);
  return found;
}

// The perfect bot plays the game's levels from the first on until the runner has been seen in
// every section kind; on each level the first ready zone's strip is looked at as the runner
// comes up to it.
TEST_F(ScreenshotTest, MidRunInEverySectionKindWithTheStripsAhead) {
  constexpr int kMostLevels = 12;
  constexpr double kIntoSection = 0.4;  // seconds in the locked stretch before the picture
  constexpr float kStripNear = 2.5f, kStripFar = 5.0f;  // units ahead of the runner
  constexpr float kStripBeside = 1.5f;                  // units to its side: its own track
  constexpr int kStripLookEvery = 6;                    // frames
  const std::map<WalkType, const char*> kinds{{WalkType::Crawl, "crawl"},
                                              {WalkType::LeftCoverSneak, "ledge"},
                                              {WalkType::Rope, "rope"},
                                              {WalkType::Climb, "stairs"},
                                              {WalkType::Sneak, "police"}};
  std::set<WalkType> seen;
  int stripsLookedAt = 0;
  for (int level = 1; level <= kMostLevels && seen.size() < kinds.size(); ++level) {
    SCOPED_TRACE(fmt::format("level {}", level));
    app::GameSession& game = StartGame(level);
    SimpleRunnerControl& runner = game.runner();
    ASSERT_TRUE(Click(game.Find("startGameBtn")));
    ASSERT_FALSE(Named(game, kStripName).empty()) << "the ready zones draw no strips";
    BotPlayer bot(BotKind::Perfect, 1);
    bool stripLookedAt = false;
    double locked = 0.0;
    for (int frame = 0; frame < 60 * 120 && runner.IsRun && seen.size() < kinds.size(); ++frame) {
      if (const auto mode = bot.Decide(runner, hr::Time::time(), hr::Time::kFixedStep))
        if (const hr::Button* button = game.level().ButtonFor(*mode))
          ScriptPointer::ClickCentre(&button->sceneObject(), button->sceneObject().name());
      Frame();
      locked = runner.IsLock ? locked + hr::Time::kFixedStep : 0.0;
      const auto kind = kinds.find(runner.NowType);
      if (kind != kinds.end() && locked >= kIntoSection && !seen.contains(kind->first)) {
        seen.insert(kind->first);
        const auto picture = Shoot(kind->second);
        ASSERT_TRUE(picture);
        EXPECT_TRUE(DrawnWhereProjected(shots, game, runner.sceneObject(), *picture,
                                        fmt::format("the runner in the {} section", kind->second)));
      }
      // A tenth of a second is less than a unit of the way: no strip slips past unseen.
      if (stripLookedAt || frame % kStripLookEvery != 0) continue;
      for (hr::SceneObject* strip : Named(game, kStripName)) {
        const glm::vec2 at = AheadOfRunner(game, *strip);
        if (at.x < kStripNear || at.x > kStripFar || at.y > kStripBeside) continue;
        stripLookedAt = true;
        ++stripsLookedAt;
        const auto picture = Shoot(fmt::format("strip_level{}", level));
        ASSERT_TRUE(picture);
        EXPECT_TRUE(DrawnWhereProjected(shots, game, *strip, *picture, "the ready zone's strip"));
        break;
      }
    }
  }
  for (const auto& [mode, name] : kinds)
    EXPECT_TRUE(seen.contains(mode))
        << "no level up to " << kMostLevels << " has a " << name << " section the runner got into";
  EXPECT_GT(stripsLookedAt, 0) << "no ready zone's strip came up in front of the runner";
}

// The script command, on the pinned content the QA scripts play.
class ScreenshotScriptTest : public QaSessionTest {
 protected:
  ScreenshotScriptTest() { hr::Screen::SetSize(kWindow.x, kWindow.y); }

  static std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The trace without the lines of the screenshot steps themselves.
  static std::string WithoutScreenshotSteps(const std::string& trace) {
    std::istringstream lines(trace);
    std::string kept, line;
    while (std::getline(lines, line))
      if (line.find("\"cmd\":\"screenshot\"") == std::string::npos) kept += line + "\n";
    return kept;
  }
};

// The working folder for as long as it lives: the script's paths are relative to it.
class WorkingFolder final {
 public:
  explicit WorkingFolder(const fs::path& folder) : previous_(fs::current_path()) {
    fs::current_path(folder);
  }
  ~WorkingFolder() { fs::current_path(previous_); }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

 private:
  fs::path previous_;
};

TEST_F(ScreenshotScriptTest, TheTourWritesItsPicturesAndPlaysAsItWouldWithoutThem) {
  const VideoDriver video("offscreen");
  if (const std::string why = NoGlReason(); !why.empty())
    GTEST_SKIP() << "no OpenGL context can be made here: " << why;
  const std::string tour =
      ReadText(fs::path(HR_SOURCE_DIR) / "tests" / "scripts" / "screenshots" / "tour.jsonl");
  ASSERT_FALSE(tour.empty());
  hr::test::TempDir work("hr_shots");
  fs::create_directories(work.path() / "build" / "shots");
  Ran with;
  int drawWith = 0;
  {
    const WorkingFolder inside(work.path());
    with = RunScript(tour);
    drawWith = hr::Random::Range(0, 1 << 30);
  }
  ASSERT_EQ(with.code, ScriptRunner::kPassed) << with.err;
  for (const char* name : {"start", "stopped", "rival_ahead", "crawl", "sneak", "fail"}) {
    SCOPED_TRACE(name);
    const auto picture = ReadPng(work.path() / "build" / "shots" / (std::string(name) + ".png"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), kWindow.x) << "the session's screen";
    EXPECT_EQ(picture->height(), kWindow.y);
    EXPECT_TRUE(ShowsSomething(*picture));
  }
  EXPECT_FALSE(fs::exists(work.path() / "build" / "shots" / "start.png.partial"));

  // The same script with comments where the pictures were: the same run, event for event, and
  // the game's random source left at the same draw.
  std::string without = tour;
  for (std::size_t at = 0; (at = without.find("{\"cmd\":\"screenshot\"", at)) != std::string::npos;)
    without.replace(at, 1, "#");
  const Ran plain = RunScript(without);
  ASSERT_EQ(plain.code, ScriptRunner::kPassed) << plain.err;
  EXPECT_EQ(WithoutScreenshotSteps(with.trace), plain.trace);
  EXPECT_EQ(drawWith, hr::Random::Range(0, 1 << 30));
}

// A picture of another size is the picture a window of that size shows: the UI and the view
// are laid out for it, and the session's screen is its own again afterwards.
TEST_F(ScreenshotScriptTest, AnAskedSizeIsLaidOutForThatSize) {
  const VideoDriver video("offscreen");
  if (const std::string why = NoGlReason(); !why.empty())
    GTEST_SKIP() << "no OpenGL context can be made here: " << why;
  hr::test::TempDir work("hr_shots");
  const std::string half = (work.path() / "half.png").string();
  const std::string full = (work.path() / "full.png").string();
  const Ran ran =
      RunScript(fmt::format("{{\"cmd\":\"frames\",\"n\":1}}\n"
                            "{{\"cmd\":\"screenshot\",\"out\":\"{}\",\"width\":{},\"height\":{}}}\n"
                            "{{\"cmd\":\"screenshot\",\"out\":\"{}\"}}\n",
                            half, kWindow.x / 2, kWindow.y / 2, full));
  ASSERT_EQ(ran.code, ScriptRunner::kPassed) << ran.err;
  EXPECT_EQ(hr::Screen::width(), kWindow.x);
  EXPECT_EQ(hr::Screen::height(), kWindow.y);
  const auto small = ReadPng(half), large = ReadPng(full);
  ASSERT_TRUE(small && large);
  ASSERT_EQ(small->width(), kWindow.x / 2);
  ASSERT_EQ(small->height(), kWindow.y / 2);
  // Each pixel of the small one against the mean of the four it stands for in the large one.
  double difference = 0.0;
  for (int y = 0; y < small->height(); ++y)
    for (int x = 0; x < small->width(); ++x) {
      const hr::Color a = small->GetPixel(x, y);
      hr::Color b{0.0f, 0.0f, 0.0f, 0.0f};
      for (int corner = 0; corner < 4; ++corner) {
        const hr::Color c = large->GetPixel(2 * x + (corner & 1), 2 * y + (corner >> 1));
        b = {b.r + c.r / 4, b.g + c.g / 4, b.b + c.b / 4, 1.0f};
      }
      difference += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }
  const double mean = 255.0 * difference / (3.0 * small->width() * small->height());
  EXPECT_LT(mean, 6.0) << "the half-size picture is not the full one made smaller";
}

struct BadTarget {
  const char* name;
  std::string out;
  const char* reason;
};

// A target refused before the first frame, like a --trace that cannot be written: the script
// is broken (exit 2), and no step of it runs.
TEST_F(ScreenshotScriptTest, ATargetThatCannotTakeAPictureStopsTheScriptBeforeItStarts) {
  hr::test::TempDir work("hr_shots");
  fs::create_directories(work.path() / "folder");
  fs::create_directories(work.path() / "locked");
  std::vector<BadTarget> targets{
      {"a folder", (work.path() / "folder").string(), "it is a folder"},
      {"in a missing folder", (work.path() / "nowhere" / "a.png").string(), "does not exist"},
      {"a device", "/dev/null", "not a plain file"},
      {"the content", (QaResources() / "Levels" / "shot.png").string(),
       "it lies in the content folder"},
      {"the save", (fs::path(hr::Screen::persistentDataPath()) / "hushrun.db").string(),
       "it is the save"},
  };
  hr::test::FileFaults faults;
  if (faults.MakeReadOnly(work.path() / "locked"))
    targets.push_back({"in a read-only folder", (work.path() / "locked" / "a.png").string(),
                       "cannot write in the folder"});
  else
    std::cout << "[ NOTE     ] no read-only folder here: " << faults.skipReason() << '\n';
  for (const BadTarget& target : targets) {
    SCOPED_TRACE(target.name);
    const Ran ran = RunScript(fmt::format(
        "{{\"cmd\":\"frames\",\"n\":1}}\n{{\"cmd\":\"screenshot\",\"out\":\"{}\"}}\n", target.out));
    EXPECT_EQ(ran.code, ScriptRunner::kBroken);
    EXPECT_THAT(ran.err, HasSubstr("test.jsonl:2: cannot write the screenshot " + target.out));
    EXPECT_THAT(ran.err, HasSubstr(target.reason));
    EXPECT_EQ(ran.trace.find("\"event\":\"script\""), std::string::npos) << "a step ran";
  }
}

TEST_F(ScreenshotScriptTest, WithoutOpenGlTheStepFailsAndTheScriptGoesOn) {
  const VideoDriver video("dummy");  // a video driver without OpenGL
  hr::test::TempDir work("hr_shots");
  const fs::path out = work.path() / "a.png";
  const Ran ran = RunScript(
      fmt::format("{{\"cmd\":\"frames\",\"n\":1}}\n{{\"cmd\":\"screenshot\",\"out\":\"{}\"}}\n"
                  "{{\"cmd\":\"dump\"}}\n",
                  out.string()));
  EXPECT_EQ(ran.code, ScriptRunner::kFailed);
  EXPECT_THAT(ran.err, HasSubstr("test.jsonl:2: no screenshot " + out.string() +
                                 ": no OpenGL context can be made here: "));
  EXPECT_THAT(ran.out, HasSubstr("\"frame\":1")) << "the dump after it ran";
  EXPECT_FALSE(fs::exists(out));
}

}  // namespace
}  // namespace qa_test
