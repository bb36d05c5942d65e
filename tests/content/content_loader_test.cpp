// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/ContentFields.h"
#include "content/ContentLoader.h"
#include "content/MaterialLibrary.h"
#include "content/SectionLoader.h"
#include "gameplay/FinalLine.h"
#include "gameplay/Gold.h"
#include "gameplay/LockZone.h"
#include "gameplay/ReadyZone.h"
#include "gameplay/SectionGround.h"
#include "gameplay/StairChange.h"
#include "platform/audio/SoundSource.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/storage/Assets.h"
#include "support/AppTestSupport.h"

namespace app_test {
namespace {

using ::testing::HasSubstr;

// GoogleTest builds a new fixture object for each test, so every test starts with its own engine
// and material library and no template or material carries over. The table-driven tests below
// inherit the same setup, which gives each broken row a clean asset library too.
class ContentLoaderTest : public ::testing::Test {
 protected:
  // The asset root is set through a static call and not handed to the loader. Tests that load a
  // copied folder pass that folder to Load and leave this root on the fixture, so the folder of
  // the JSON files and the root for assets such as the coin sound are two separate settings.
  ContentLoaderTest() {
    hr::Debug::SetConsoleEnabled(false);
    hr::Assets::SetRoot(FixtureResources());
  }

  // The loader is a temporary that is gone when Load returns. What it made stays reachable through
  // the result and through the engine and materials members, which is why tests can ask
  // engine.FindAsset and materials.Find after the call. The caller must check the result before
  // using the arrow operator, as a refused load carries an error text instead of content.
  ContentResult<GameContent> Load(const std::filesystem::path& root) {
    return ContentLoader(engine, materials).Load(root);
  }
  // generic_string writes forward slashes on every platform. The expected path must be spelled
  // this way, or the comparison with the loader's message would fail where the native separator is
  // a backslash.
  static std::string Shown(const std::filesystem::path& file) { return file.generic_string(); }

  // Members are built in this order and destroyed in reverse, so the engine exists before the
  // material library and outlives it. A test's local result is destroyed earlier still, before the
  // fixture itself.
  hr::Engine engine;
  MaterialLibrary materials;
};

// Gives null both when the child is missing and when the child lacks a T, so a test can assert
// once and then dereference. It does not check that the name is unique, so it suits children that
// a piece holds once, such as LockZone, and not the repeated "Gold" children.
template <class T>
T* Only(const hr::SceneObject& root, const std::string& childName) {
  const hr::SceneObject* child = root.FindChild(childName);
  return child ? child->Get<T>() : nullptr;
}

TEST_F(ContentLoaderTest, FixtureLoadsIntoTheAssetLibraryWithEveryPartWired) {
  // The assertion on the next line has to stop the test on failure, since everything after it
  // reads through the result. It prints the loader's own message, so a broken fixture file is
  // named in the test output.
  auto content = Load(FixtureResources());
  ASSERT_TRUE(content) << content.error();
  // Vectors compare element by element, so this fixes the order of the names as well as the set. A
  // section added to the fixture folder has to be added here in its alphabetical place.
  EXPECT_EQ(content->templates.Names(),
            (std::vector<std::string>{"Crawl_1", "Finish", "Rope_1", "Stairs_1", "Start"}));

  SectionGround& crawl = *content->templates.Find("Crawl_1");
  const hr::SceneObject& root = crawl.sceneObject();
  EXPECT_TRUE(root.isAsset());
  // Compares addresses: the engine's library must hold the very object the template catalogue
  // points to, not a second one with the same name.
  EXPECT_EQ(engine.FindAsset("Crawl_1"), &root);
  EXPECT_EQ(crawl.Type, SectionType::Plain);
  EXPECT_EQ(crawl.SectionId, 101);
  ASSERT_TRUE(crawl.EndPoint);
  EXPECT_EQ(crawl.EndPoint->name(), "EndPoint");
  // The end position is relative to the piece. TemplatesStayInertAndCopiesComeAlive relies on the
  // same 14 units when it works out where a placed copy ends.
  EXPECT_EQ(crawl.EndPoint->transform().localPosition(), glm::vec3(14, 0, 0));
  ASSERT_TRUE(crawl.StartPoint);
  EXPECT_EQ(crawl.StartPoint->transform().localPosition(), glm::vec3(0));
  ASSERT_TRUE(crawl.Background);
  EXPECT_EQ(crawl.Background->name(), "Background");
  EXPECT_EQ(crawl.Background->transform().childCount(), 1u);

  const hr::SceneObject* ready = root.FindChild("ReadyZone");
  ASSERT_NE(ready, nullptr);
  EXPECT_EQ(ready->transform().localPosition(), glm::vec3(1.5f, 0, 0));
  ASSERT_NE(ready->Get<ReadyZone>(), nullptr);
  EXPECT_EQ(ready->Get<ReadyZone>()->type, WalkType::Crawl);
  // The zone's collider has to be a volume, and its centre is separate from the child's position:
  // the object sits at x 1.5 while the box is centred one unit above it, so with height 2 the box
  // spans y 0 to 2 in the child's space.
  const hr::Collider* volume = ready->Get<hr::Collider>();
  ASSERT_NE(volume, nullptr);
  EXPECT_TRUE(volume->isVolume());
  EXPECT_EQ(volume->center, glm::vec3(0, 1, 0));
  EXPECT_EQ(volume->size, glm::vec3(3, 2, 2));
  ASSERT_NE(Only<LockZone>(root, "LockZone"), nullptr);
  EXPECT_EQ(Only<LockZone>(root, "LockZone")->type, WalkType::Crawl);

  // Coins share the name "Gold", so a lookup by name cannot tell them apart. The children are
  // walked by hand instead, which also keeps their order and makes coins[0] the first one in the
  // piece.
  std::vector<const hr::SceneObject*> coins;
  for (const auto& child : root.transform().children())
    if (child->name() == "Gold") coins.push_back(child.get());
  // This must be an assertion that ends the test, because coins[0] is read right after it and
  // would be out of range on an empty list.
  ASSERT_EQ(coins.size(), 2u);
  const hr::SceneObject& coin = *coins[0];
  EXPECT_EQ(coin.transform().localPosition(), glm::vec3(5, 0.8f, 0));
  ASSERT_NE(coin.Get<Gold>(), nullptr);
  ASSERT_NE(coin.Get<hr::Collider>(), nullptr);
  EXPECT_TRUE(coin.Get<hr::Collider>()->isVolume());
  // The one-argument vec3 repeats the value on all three axes, so the pickup volume is a cube with
  // side kCoinSize. The test reads the loader's constant, so changing the size there needs no edit
  // here.
  EXPECT_EQ(coin.Get<hr::Collider>()->size, glm::vec3(SectionLoader::kCoinSize));
  ASSERT_NE(coin.Get<hr::SoundSource>(), nullptr);
  // Loads the clip again by the same path and compares handles. This passes only if both loads
  // yield equal handles, so it checks sharing of the clip as well as the right path.
  EXPECT_EQ(coin.Get<hr::SoundSource>()->clip,
            hr::Assets::Load<hr::AudioClip>(SectionLoader::kCoinSound));
  ASSERT_NE(coin.FindChild("Coin"), nullptr);
  EXPECT_NE(coin.FindChild("Coin")->Get<hr::MeshRenderer>(), nullptr);

  const hr::SceneObject& stairs = content->templates.Find("Stairs_1")->sceneObject();
  // Collects the directions in the order the search returns the zones, and the comparison keeps
  // that order. The expected {1, 1, 0} has a length of about 1.41, so the component must hold the
  // direction without scaling it to unit length.
  std::vector<glm::vec3> directions;
  for (const StairChange* stair : stairs.FindAllInChildren<StairChange>(true))
    directions.push_back(stair->Direction);
  EXPECT_EQ(directions, (std::vector<glm::vec3>{{1, 1, 0}, {1, 0, 0}}));
  EXPECT_EQ(
      content->templates.Find("Finish")->sceneObject().FindAllInChildren<FinalLine>(true).size(),
      1u);
}

TEST_F(ContentLoaderTest, LevelTableResolvesNamesToTheLoadedTemplates) {
  auto content = Load(FixtureResources());
  ASSERT_TRUE(content) << content.error();
  // Recipes name their pieces as text in the JSON, but the loaded table holds references. The
  // checks below compare these with what the catalogue returns for the name, so an equal-looking
  // but separate template would fail.
  const auto& recipes = content->levels->Configs;
  ASSERT_EQ(recipes.size(), 2u);
  const auto& templates = content->templates;
  EXPECT_EQ(recipes[0].StartPoint, templates.Find("Start"));
  EXPECT_EQ(recipes[0].EndPoint, templates.Find("Finish"));
  EXPECT_EQ(recipes[0].CanUsePrefabs,
            (std::vector<hr::Ref<SectionGround>>{
                templates.Find("Crawl_1"), templates.Find("Rope_1"), templates.Find("Stairs_1")}));
  EXPECT_EQ(recipes[0].Length, 3);
  // An empty pool is accepted here because Length 0 asks for no random piece. With the Length key
  // left out the length becomes 8, and the same empty pool is refused, as the "empty pool, default
  // length" row shows.
  EXPECT_EQ(recipes[1].Length, 0);
  EXPECT_TRUE(recipes[1].CanUsePrefabs.empty());
  // The comparison is exact, so the f suffix matters: 0.49 as a double is not the same number as
  // 0.49f, and the check would fail without it.
  EXPECT_EQ(recipes[1].AIReactionRate, 0.49f);
  EXPECT_EQ(recipes[1].AIReactionTime, 1.96f);
}

TEST_F(ContentLoaderTest, MaterialsAreSharedByName) {
  auto content = Load(FixtureResources());
  ASSERT_TRUE(content) << content.error();
  // Walks from template to named child to its renderer and returns the shared material handle. The
  // checks compare these handles for identity, since two materials of equal colour would still be
  // repainted separately.
  auto materialOf = [&](const std::string& piece, const std::string& child) {
    return content->templates.Find(piece)
        ->sceneObject()
        .FindChild(child)
        ->Get<hr::MeshRenderer>()
        ->sharedMaterial();
  };
  // The level controller's theme repaints these two: every piece must draw with the very same.
  EXPECT_EQ(materialOf("Crawl_1", "Geometry0"), materials.ground());
  EXPECT_EQ(materialOf("Start", "Geometry0"), materials.ground());
  EXPECT_EQ(materialOf("Crawl_1", "Geometry1"), materials.wall());
  // Decor0 hangs under the Background object and not under the piece's root, so this lookup starts
  // from Background instead of using the helper above. It shows that decoration and solid geometry
  // draw from the same library.
  EXPECT_EQ(content->templates.Find("Crawl_1")
                ->Background->FindChild("Decor0")
                ->Get<hr::MeshRenderer>()
                ->sharedMaterial(),
            materials.wall());
  // "rope" is made once, with the colour of its first use; Stairs_1 gives none and shares it.
  const auto rope = materials.Find("rope");
  // Stops the test before the material is dereferenced. The colour check after it depends on
  // reading order: Rope_1 sorts before Stairs_1, so the piece that gives the colour is read first.
  ASSERT_NE(rope, nullptr);
  EXPECT_EQ(rope->GetColor("_Color"), hr::Color(0.6f, 0.45f, 0.25f, 1.0f));
  EXPECT_EQ(materialOf("Rope_1", "Geometry2"), rope);
  EXPECT_EQ(materialOf("Stairs_1", "Geometry1"), rope);
}

TEST_F(ContentLoaderTest, TemplatesStayInertAndCopiesComeAlive) {
  auto content = Load(FixtureResources());
  ASSERT_TRUE(content) << content.error();
  SectionGround& crawl = *content->templates.Find("Crawl_1");
  // Runs several frames before looking, because a template that wrongly took part in the frame
  // loop would have had time to wake and hide its background by then.
  engine.RunFrames(3);
  // A template never wakes: its decoration was not hidden by the creation hook.
  EXPECT_TRUE(crawl.Background->activeFlag());
  EXPECT_FALSE(crawl.awoken());

  // The copy is placed at x 100 so that its positions cannot be confused with the template's. The
  // checks follow one Tick, which gives the creation hooks their chance to run.
  hr::SceneObject& copy = engine.Copy(crawl.sceneObject(), glm::vec3(100, 0, 0), glm::quat());
  engine.Tick();
  SectionGround& piece = *copy.Get<SectionGround>();
  EXPECT_TRUE(piece.awoken());
  ASSERT_TRUE(piece.EndPoint);
  // References inside a piece must be redirected when it is copied. If the copy kept the
  // template's EndPoint, the object would not be under the copy and would sit at x 14; the right
  // one lies at 100 + 14 = 114.
  EXPECT_TRUE(piece.EndPoint->transform().IsChildOf(copy.transform()));
  EXPECT_EQ(piece.EndPoint->transform().position(), glm::vec3(114, 0, 0));
  ASSERT_TRUE(piece.Background);
  EXPECT_FALSE(piece.Background->activeFlag());
  // Checked again after the copy has hidden its own background. A Background reference still
  // pointing at the template would have switched this one off.
  EXPECT_TRUE(crawl.Background->activeFlag());
}

// One row of the table: a file to spoil and the message that must come back. It holds plain
// pointers and owns nothing, so the texts must outlive the tests; string literals and the
// namespace-level strings below both do.
struct BrokenFile {
  const char* label;
  const char* file;  // in the resources folder
  const char* text;
  const char* where;  // what the message says after "<file>: "
};

// A Plain template "Bad" whose `key` holds `count` copies of `element`.
std::string Repeated(const char* key, int count, const std::string& element) {
  std::string list;
  // Puts the separator before every element but the first, so the list has no trailing comma,
  // which would turn the expected limit error into a syntax error.
  for (int i = 0; i < count; ++i) list += (i ? ", " : "") + element;
  // The raw string ends with an opening quote that the next piece closes after the key. For key
  // "coins", count 2 and element [1] the tail reads "coins": [[1], [1]]}.
  return std::string(R"({"name": "Bad", "kind": "Plain", "id": 5, "end": [4, 0, 0], ")") + key +
         "\": [" + list + "]}";
}
// One more than the limit of 50, with each coin valid by itself, so the count is the one thing
// left to refuse. These strings must stay defined above kBrokenFiles, which takes their c_str
// pointers while it is being initialised, and must not be changed afterwards.
const std::string kManyCoins = Repeated("coins", 51, "[1, 0.5, 0]");
// The 17 zones pass the limit of 16 by one. Their mode is Crawl because a Plain piece demands it;
// another mode would give a mode error for a zone instead of the count error.
const std::string kManyZones =
    Repeated("zones", 17, R"({"kind": "LockZone", "mode": "Crawl", "size": [1, 1, 1]})");
const std::string kManyShapes =
    Repeated("geometry", 101, R"({"size": [1, 1, 1], "material": "ground"})");
// The brackets are balanced, so this is well-formed JSON and the refusal has to come from the
// nesting limit. At 100000 levels, code that recursed once per level without a limit could run out
// of stack.
const std::string kDeepCoins = R"({"name": "Bad", "kind": "Plain", "id": 5, "end": [4, 0, 0], )"
                               R"("coins": )" +
                               std::string(100000, '[') + std::string(100000, ']') + "}";
// Builds the path at which the limit is passed. The root object is level 1 and the coins array
// level 2, so with a limit of 16 the fifteen added indices reach level 17. The loop follows
// kMaxNesting but the 16 in the message is written out, so a new limit needs an edit here.
std::string kDeepPath = [] {
  std::string path = "coins";
  for (int i = 1; i < ContentFields::kMaxNesting; ++i) path += "[0]";
  return path + ": nested deeper than 16 levels of arrays and objects";
}();

// Each row breaks one file of an otherwise good resources folder.
const BrokenFile kBrokenFiles[] = {
    // Level table.
    {"missing pool template", "Levels/LevelsConfig.json",
     R"({"Configs": [{"StartPoint": "Start", "CanUsePrefabs": ["Crawl_1"], "EndPoint": "Finish"},
                     {"StartPoint": "Start", "CanUsePrefabs": ["Crawl_1", "Rope_9"], "EndPoint": "Finish"}]})",
     R"(Configs[1].CanUsePrefabs[1]: no section template "Rope_9")"},
    {"missing start template", "Levels/LevelsConfig.json",
     R"({"Configs": [{"StartPoint": "Nowhere", "CanUsePrefabs": [], "EndPoint": "Finish", "Length": 0}]})",
     R"(Configs[0].StartPoint: no section template "Nowhere")"},
    {"missing end key", "Levels/LevelsConfig.json",
     R"({"Configs": [{"StartPoint": "Start", "CanUsePrefabs": [], "Length": 0}]})",
     "Configs[0].EndPoint: missing"},
    {"finish without finish line", "Levels/LevelsConfig.json",
     R"({"Configs": [{"StartPoint": "Start", "CanUsePrefabs": [], "EndPoint": "Crawl_1", "Length": 0}]})",
     R"(Configs[0].EndPoint: section template "Crawl_1" has no FinalLine zone)"},
    {"empty table", "Levels/LevelsConfig.json", R"({"Configs": []})",
     "Configs: the level table holds no recipe"},
    {"no table", "Levels/LevelsConfig.json", R"({})", "Configs: missing"},
    {"table not an array", "Levels/LevelsConfig.json", R"({"Configs": {}})",
     "Configs: must be an array, not object"},
    {"document not an object", "Levels/LevelsConfig.json", R"([])",
     "must hold a JSON object, not array"},
    {"recipe not an object", "Levels/LevelsConfig.json", R"({"Configs": [42]})",
     "Configs[0]: must be an object, not number"},
    {"empty pool", "Levels/LevelsConfig.json",
     R"({"Configs": [{"StartPoint": "Start", "CanUsePrefabs": [], "EndPoint": "Finish", "Length": 8}]})",
     "Configs[0].CanUsePrefabs: is empty, but Length 8 asks for random pieces"},
    {"empty pool, default length", "Levels/LevelsConfig.json",
     R"({"Configs": [{"StartPoint": "Start", "CanUsePrefabs": [], "EndPoint": "Finish"}]})",
     "Configs[0].CanUsePrefabs: is empty, but Length 8 asks for random pieces"},
    {"pool not an array", "Levels/LevelsConfig.json",
     R"({"Configs": [{"StartPoint": "Start", "CanUsePrefabs": "Crawl_1", "EndPoint": "Finish"}]})",
     "Configs[0].CanUsePrefabs: must be an array, not string"},
    {"empty pool slot", "Levels/LevelsConfig.json",
     R"({"Configs": [{"StartPoint": "Start", "CanUsePrefabs": [null], "EndPoint": "Finish"}]})",
     "Configs[0].CanUsePrefabs[0]: must be a string, not null"},
    {"negative length", "Levels/LevelsConfig.json",
     R"({"Configs": [{"StartPoint": "Start", "CanUsePrefabs": ["Crawl_1"], "EndPoint": "Finish", "Length": -1}]})",
     "Configs[0].Length: must not be negative, not -1"},
    {"absurd length", "Levels/LevelsConfig.json",
     R"({"Configs": [{"StartPoint": "Start", "CanUsePrefabs": ["Crawl_1"], "EndPoint": "Finish", "Length": 100000}]})",
     "Configs[0].Length: 100000 is more than the 1000 pieces a level may have"},
    {"length as text", "Levels/LevelsConfig.json",
     R"({"Configs": [{"StartPoint": "Start", "CanUsePrefabs": ["Crawl_1"], "EndPoint": "Finish", "Length": "8"}]})",
     "Configs[0].Length: must be an integer, not string"},
    {"fractional length", "Levels/LevelsConfig.json",
     R"({"Configs": [{"StartPoint": "Start", "CanUsePrefabs": ["Crawl_1"], "EndPoint": "Finish", "Length": 8.5}]})",
     "Configs[0].Length: must be an integer, not 8.5"},
    {"rate as text", "Levels/LevelsConfig.json",
     R"({"Configs": [{"StartPoint": "Start", "CanUsePrefabs": ["Crawl_1"], "EndPoint": "Finish", "AIReactionRate": "fast"}]})",
     "Configs[0].AIReactionRate: must be a number, not string"},
    {"misspelt key", "Levels/LevelsConfig.json",
     R"({"Configs": [{"StartPoint": "Start", "CanUsePrefabs": ["Crawl_1"], "EndPoint": "Finish", "Lenght": 3}]})",
     "Configs[0].Lenght: unknown key"},
    {"not JSON", "Levels/LevelsConfig.json", R"({"Configs": [)", "not valid JSON: "},
    {"start is the finish", "Levels/LevelsConfig.json",
     R"({"Configs": [{"StartPoint": "Finish", "CanUsePrefabs": [], "EndPoint": "Finish", "Length": 0}]})",
     R"(Configs[0].StartPoint: section template "Finish" is a FinalLine piece, not a StartPoint piece)"},
    {"middle piece as start", "Levels/LevelsConfig.json",
     R"({"Configs": [{"StartPoint": "Crawl_1", "CanUsePrefabs": [], "EndPoint": "Finish", "Length": 0}]})",
     R"(Configs[0].StartPoint: section template "Crawl_1" is a Plain piece, not a StartPoint piece)"},
    {"finish in the pool", "Levels/LevelsConfig.json",
     R"({"Configs": [{"StartPoint": "Start", "CanUsePrefabs": ["Crawl_1", "Finish"], "EndPoint": "Finish"}]})",
     R"(Configs[0].CanUsePrefabs[1]: section template "Finish" is a FinalLine piece; the pool takes middle pieces only)"},
    {"start in the pool", "Levels/LevelsConfig.json",
     R"({"Configs": [{"StartPoint": "Start", "CanUsePrefabs": ["Start"], "EndPoint": "Finish"}]})",
     R"(Configs[0].CanUsePrefabs[0]: section template "Start" is a StartPoint piece; the pool takes middle pieces only)"},
    {"key given twice", "Levels/LevelsConfig.json",
     R"({"Configs": [{"StartPoint": "Start", "CanUsePrefabs": ["Crawl_1"], "EndPoint": "Finish", "Length": 3, "Length": 300}]})",
     "Configs[0].Length: duplicate key"},

    // Section templates; Bad.json sorts before the fixture's own files, so it is read first.
    {"missing end", "Sections/Bad.json", R"({"name": "Bad", "kind": "Plain", "id": 5})",
     "end: missing"},
    {"end of two numbers", "Sections/Bad.json",
     R"({"name": "Bad", "kind": "Plain", "id": 5, "end": [4, 0]})",
     "end: must be an array of 3 numbers, not [4,0]"},
    {"name not the file's", "Sections/Bad.json",
     R"({"name": "Other", "kind": "Plain", "id": 5, "end": [4, 0, 0]})",
     R"(name: "Other" must equal the file name "Bad")"},
    {"unknown kind", "Sections/Bad.json",
     R"({"name": "Bad", "kind": "Swamp", "id": 5, "end": [4, 0, 0]})",
     R"(kind: unknown section kind "Swamp")"},
    {"id as text", "Sections/Bad.json",
     R"({"name": "Bad", "kind": "Plain", "id": "five", "end": [4, 0, 0]})",
     "id: must be an integer, not string"},
    {"misspelt key", "Sections/Bad.json",
     R"({"name": "Bad", "kind": "Plain", "id": 5, "end": [4, 0, 0], "coin": []})",
     "coin: unknown key"},
    {"unknown mode", "Sections/Bad.json",
     R"({"name": "Bad", "kind": "Plain", "id": 5, "end": [4, 0, 0],
         "zones": [{"kind": "ReadyZone", "mode": "Fly", "size": [1, 1, 1]}]})",
     R"(zones[0].mode: unknown movement mode "Fly")"},
    {"mode of another piece", "Sections/Bad.json",
     R"({"name": "Bad", "kind": "Plain", "id": 5, "end": [4, 0, 0],
         "zones": [{"kind": "LockZone", "mode": "Crawl", "size": [1, 1, 1]},
                   {"kind": "ReadyZone", "mode": "Rope", "size": [1, 1, 1]}]})",
     "zones[1].mode: a Plain piece demands Crawl, not Rope"},
    {"lock zone without mode", "Sections/Bad.json",
     R"({"name": "Bad", "kind": "Rope", "id": 5, "end": [4, 0, 0],
         "zones": [{"kind": "LockZone", "size": [1, 1, 1]}]})",
     "zones[0].mode: missing"},
    {"unknown zone kind", "Sections/Bad.json",
     R"({"name": "Bad", "kind": "Plain", "id": 5, "end": [4, 0, 0],
         "zones": [{"kind": "Trampoline", "size": [1, 1, 1]}]})",
     R"(zones[0].kind: unknown zone kind "Trampoline")"},
    {"flat zone", "Sections/Bad.json",
     R"({"name": "Bad", "kind": "Plain", "id": 5, "end": [4, 0, 0],
         "zones": [{"kind": "ReadyZone", "mode": "Crawl", "size": [3, 0, 2]}]})",
     "zones[0].size: every side must be above zero, not [3, 0, 2]"},
    {"zone without size", "Sections/Bad.json",
     R"({"name": "Bad", "kind": "FinalLine", "id": 5, "end": [4, 0, 0],
         "zones": [{"kind": "FinalLine", "position": [1, 0, 0]}]})",
     "zones[0].size: missing"},
    {"stairs going nowhere", "Sections/Bad.json",
     R"({"name": "Bad", "kind": "Stairs", "id": 5, "end": [4, 0, 0],
         "zones": [{"kind": "StairChange", "direction": [1, 1, 0], "size": [1, 1, 1]},
                   {"kind": "StairChange", "direction": [0, 0, 0], "size": [1, 1, 1]}]})",
     "zones[1].direction: must not be zero"},
    {"zone not an object", "Sections/Bad.json",
     R"({"name": "Bad", "kind": "Plain", "id": 5, "end": [4, 0, 0], "zones": ["ReadyZone"]})",
     "zones[0]: must be an object, not string"},
    {"coin not a position", "Sections/Bad.json",
     R"({"name": "Bad", "kind": "Plain", "id": 5, "end": [4, 0, 0], "coins": [[1, 2, 3], "x"]})",
     "coins[1]: must be an array of 3 numbers, not string"},
    {"negative geometry", "Sections/Bad.json",
     R"({"name": "Bad", "kind": "Plain", "id": 5, "end": [4, 0, 0],
         "geometry": [{"size": [1, -1, 1], "material": "ground"}]})",
     "geometry[0].size: every side must be above zero"},
    {"unknown shape", "Sections/Bad.json",
     R"({"name": "Bad", "kind": "Plain", "id": 5, "end": [4, 0, 0],
         "background": [{"shape": "Cone", "size": [1, 1, 1], "material": "wall"}]})",
     R"(background[0].shape: unknown shape "Cone")"},
    {"colour out of range", "Sections/Bad.json",
     R"({"name": "Bad", "kind": "Plain", "id": 5, "end": [4, 0, 0],
         "geometry": [{"size": [1, 1, 1], "material": "lava", "color": [2, 0, 0]}]})",
     "geometry[0].color: channels run from 0 to 1, not 2"},
    {"not JSON", "Sections/Bad.json", R"({"name": "Bad",,})",
     "not valid JSON: parse error at line 1"},
    {"coordinate far away", "Sections/Bad.json",
     R"({"name": "Bad", "kind": "Plain", "id": 5, "end": [1e30, 0, 0]})",
     "end: [1e+30, 0, 0] lies beyond the 1000 units a coordinate may reach"},
    {"infinite coordinate", "Sections/Bad.json",
     R"({"name": "Bad", "kind": "Plain", "id": 5, "end": [1e400, 0, 0]})",
     "not valid JSON: number overflow parsing '1e400'"},
    {"coin far away", "Sections/Bad.json",
     R"({"name": "Bad", "kind": "Plain", "id": 5, "end": [4, 0, 0], "coins": [[1, 0, 0], [0, -1001, 0]]})",
     "coins[1]: [0, -1001, 0] lies beyond the 1000 units"},
    {"zone far away", "Sections/Bad.json",
     R"({"name": "Bad", "kind": "Plain", "id": 5, "end": [4, 0, 0],
         "zones": [{"kind": "LockZone", "mode": "Crawl", "position": [0, 0, 5000], "size": [1, 1, 1]}]})",
     "zones[0].position: [0, 0, 5000] lies beyond the 1000 units"},
    {"absurd rotation", "Sections/Bad.json",
     R"({"name": "Bad", "kind": "Plain", "id": 5, "end": [4, 0, 0], "rotation": [0, 1e30, 0]})",
     "rotation: angles run from -360 to 360 degrees, not [0, 1e+30, 0]"},
    {"vanishing zone", "Sections/Bad.json",
     R"({"name": "Bad", "kind": "Plain", "id": 5, "end": [4, 0, 0],
         "zones": [{"kind": "LockZone", "mode": "Crawl", "size": [1e-40, 1, 1]}]})",
     "zones[0].size: every side must be from 0.001 to 1000 units, not [1e-40, 1, 1]"},
    {"huge geometry", "Sections/Bad.json",
     R"({"name": "Bad", "kind": "Plain", "id": 5, "end": [4, 0, 0],
         "geometry": [{"size": [1, 1, 1001], "material": "ground"}]})",
     "geometry[0].size: every side must be from 0.001 to 1000 units, not [1, 1, 1001]"},
    {"stair direction too short to normalise", "Sections/Bad.json",
     R"({"name": "Bad", "kind": "Stairs", "id": 5, "end": [4, 0, 0],
         "zones": [{"kind": "StairChange", "direction": [1e-40, 0, 0], "size": [1, 1, 1]}]})",
     "zones[0].direction: [1e-40, 0, 0] is too short to give a direction (at least 0.001)"},
    {"finish line in a middle piece", "Sections/Bad.json",
     R"({"name": "Bad", "kind": "Plain", "id": 5, "end": [4, 0, 0],
         "zones": [{"kind": "FinalLine", "size": [1, 1, 1]}]})",
     "zones[0].kind: only a FinalLine piece may hold a FinalLine zone, not a Plain piece"},
    {"too many coins", "Sections/Bad.json", kManyCoins.c_str(),
     "coins: 51 coins are more than the 50 a template may have"},
    {"too many zones", "Sections/Bad.json", kManyZones.c_str(),
     "zones: 17 zones are more than the 16 a template may have"},
    {"too many shapes", "Sections/Bad.json", kManyShapes.c_str(),
     "geometry: 101 shapes are more than the 100 a template may have"},
    {"key given twice", "Sections/Bad.json",
     R"({"name": "Bad", "kind": "Plain", "kind": "Rope", "id": 5, "end": [4, 0, 0]})",
     "kind: duplicate key"},
    {"key given twice inside a zone", "Sections/Bad.json",
     R"({"name": "Bad", "kind": "Plain", "id": 5, "end": [4, 0, 0],
         "zones": [{"kind": "LockZone", "mode": "Crawl", "size": [1, 1, 1]},
                   {"kind": "LockZone", "mode": "Crawl", "size": [1, 1, 1], "size": [2, 2, 2]}]})",
     "zones[1].size: duplicate key"},
    {"nested without end", "Sections/Bad.json", kDeepCoins.c_str(), kDeepPath.c_str()},
};

// Joins the shared fixture with the row parameter, so each row runs as a test of its own with a
// fresh engine, and one failing row does not hide the others.
class BrokenFileTest : public ContentLoaderTest,
                       public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(BrokenFileTest, IsRefusedNamingTheFileAndTheEntry) {
  const BrokenFile& row = GetParam();
  ResourcesCopy resources;
  // Level table rows replace a file the good folder already has, while Bad.json is an extra file
  // beside the good sections. Either way the rest of the copy stays valid, so the error can be
  // pinned on this one file.
  const std::filesystem::path file = resources.root() / row.file;
  WriteFile(file, row.text);
  auto content = Load(resources.root());
  ASSERT_FALSE(content) << row.label;
  // Searches for a part of the message, so a row may give just its beginning: "not valid JSON: "
  // leaves the parser's wording open. For the first section row the text sought is the path of
  // Bad.json followed by ": end: missing".
  EXPECT_THAT(content.error(), HasSubstr(Shown(file) + ": " + row.where)) << row.label;
  // A refused template leaves nothing half made in the asset library.
  EXPECT_EQ(engine.FindAsset("Bad"), nullptr);
  // "Other" is the name written inside Bad.json in the row where name and file name differ, so a
  // half-made template could be registered under either. In level table rows neither name occurs
  // and both checks hold trivially.
  EXPECT_EQ(engine.FindAsset("Other"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, BrokenFileTest, ::testing::ValuesIn(kBrokenFiles),
                         [](const auto& info) {
                           // GoogleTest needs a unique name for each parameter. Labels such as
                           // "not JSON" and "misspelt key" occur for both kinds of file, and the
                           // prefix, chosen by the L of "Levels/", keeps them apart. Two labels of
                           // one kind must differ in more than punctuation, since every other
                           // character becomes an underscore.
                           std::string name = info.param.file[0] == 'L' ? "Table_" : "Section_";
                           // Test names may hold only letters, digits and underscores, so "end of
                           // two numbers" becomes Section_end_of_two_numbers. The cast is needed
                           // because isalnum is undefined for negative char values.
                           for (const char* c = info.param.label; *c; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

TEST_F(ContentLoaderTest, MissingFilesAndFoldersAreNamed) {
  // Both steps are plain function pointers, so the lambdas cannot capture anything and get the
  // folder as an argument. The expected text can be built after the damage is done, as it is made
  // from paths alone and does not need them to exist.
  struct Row {
    const char* label;
    void (*breakIt)(const ResourcesCopy&);
    std::string (*expected)(const ResourcesCopy&);
  };
  const Row rows[] = {
      {"no level table", [](const ResourcesCopy& r) { std::filesystem::remove(r.levelTable()); },
       [](const ResourcesCopy& r) { return r.levelTable().generic_string() + ": file not found"; }},
      {"no sections folder",
       [](const ResourcesCopy& r) { std::filesystem::remove_all(r.root() / "Sections"); },
       [](const ResourcesCopy& r) {
         return (r.root() / "Sections").generic_string() + ": no section template folder here";
       }},
      {"empty sections folder",
       [](const ResourcesCopy& r) {
         // The folder is removed and made again with a text file in it, so it exists and is not
         // empty, yet has no *.json. This separates the case from the missing folder above and
         // shows that other files do not count as templates.
         std::filesystem::remove_all(r.root() / "Sections");
         std::filesystem::create_directories(r.root() / "Sections");
         WriteFile(r.root() / "Sections" / "notes.txt", "not a template");
       },
       [](const ResourcesCopy& r) {
         return (r.root() / "Sections").generic_string() + ": holds no section template (*.json)";
       }},
      {"no resources folder", [](const ResourcesCopy& r) { std::filesystem::remove_all(r.root()); },
       [](const ResourcesCopy& r) {
         return r.root().generic_string() + ": no resources folder here";
       }},
  };
  for (const Row& row : rows) {
    // Each row gets a new copy, since the damage done by one row would otherwise mask the next.
    // The engine and the material library are shared by all four rows, unlike in the table-driven
    // test.
    ResourcesCopy resources;
    row.breakIt(resources);
    auto content = Load(resources.root());
    ASSERT_FALSE(content) << row.label;
    // Here the whole message must match, not just a part, because these errors name a file or
    // folder and have no entry path or parser text after it.
    EXPECT_EQ(content.error(), row.expected(resources)) << row.label;
  }
}

// Standard JSON has no comments, so the parser has to be told to accept them. The first check
// guards the second: if the comment were ever removed from the fixture file, a successful load
// would prove nothing.
TEST_F(ContentLoaderTest, CommentsInContentFilesAreAllowed) {
  // The fixture's Crawl_1 carries a comment, as the format's own examples do.
  EXPECT_THAT(ReadFile(FixtureResources() / "Sections" / "Crawl_1.json"), HasSubstr("//"));
  EXPECT_TRUE(Load(FixtureResources()));
}

}  // namespace
}  // namespace app_test
