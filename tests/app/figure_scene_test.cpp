// SPDX-License-Identifier: MIT
// The runners' figures in the game scene: what they wear and what they show.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "SessionFixture.h"
#include "common/UserDataPrefs.h"
#include "gameplay/SimpleRunnerControl.h"
#include "gameplay/figure/StopCue.h"
#include "platform/render/Renderers.h"

namespace app_test {
namespace {

using Tandel::Client::Game::Common::UserDataPrefs;

// Starts sessions on the game's real resources and checks the figures by walking the scene: which
// texture each part wears, and when the stop mark is shown. Worn gathers the renderers below a
// named body and turns them into texture names, so that an outfit can be compared as one list. The
// cue test plays frame by frame until the runner stops, then gives the order that sets it going
// again.
class FigureSceneTest : public SessionTest {
 protected:
  // The game's own resources: the skins and the rival's outfit as they ship.
  app::GameSession& StartOnGameResources() {
    app::GameOptions options = Options();
    options.resourcesRoot = std::filesystem::path(HR_SOURCE_DIR) / "resources";
    return Start(options);
  }
  // Every renderer under an object, the object's own included.
  static void Renderers(hr::SceneObject& object, std::vector<hr::MeshRenderer*>& out) {
    // An object's own renderers go in before its children's, and out is only appended to, so the
    // caller passes an empty list.
    for (hr::MeshRenderer* r : object.GetAll<hr::MeshRenderer>()) out.push_back(r);
    for (const auto& child : object.transform().children())
      if (hr::SceneObject* c = child.get()) Renderers(*c, out);
  }
  // The names of the textures the figure under `body` wears, one per part but the face.
  std::vector<std::string> Worn(const std::string& body) {
    std::vector<hr::MeshRenderer*> parts;
    Renderers(Named(body), parts);
    std::vector<std::string> names;
    for (const hr::MeshRenderer* part : parts) {
      // The face is told by its name: "BodyFace" under "Body", "RivalBodyFace" under "RivalBody".
      if (part->sceneObject().name() == body + "Face") continue;
      const auto& texture = part->sharedMaterial()->mainTexture();
      names.push_back(texture ? texture->name() : "none");
    }
    return names;
  }
};

TEST_F(FigureSceneTest, TheWholeFigureWearsTheEquippedSkinAndTheRivalItsOwnOutfit) {
  app::GameSession& game = StartOnGameResources();
  game.RunFrames(1);
  SimpleRunnerControl& runner = game.runner();
  ASSERT_NE(runner.meshRenderer.get(), nullptr);
  EXPECT_TRUE(runner.meshRenderer->sceneObject().transform().IsChildOf(Named("Body").transform()));
  // Thirteen equal names check the number of parts as well as their texture.
  EXPECT_EQ(Worn("Body"), std::vector<std::string>(13, "Skin_1"));

  UserDataPrefs::UnlockItem(205);
  UserDataPrefs::SetNowEquipItemId(205);
  EXPECT_EQ(Worn("Body"), std::vector<std::string>(13, "Skin_205")) << "at once, every part";

  EXPECT_EQ(Worn("RivalBody"), std::vector<std::string>(13, "Rival"));
  EXPECT_NE(game.Find("RivalMarker"), nullptr);
  EXPECT_TRUE(Named("RivalMarker").transform().IsChildOf(game.rival().transform()));
}

TEST_F(FigureSceneTest, AStoppedRunnerShowsTheCueUntilTheRightPress) {
  app::GameSession& game = StartOnGameResources();
  game.RunFrames(1);
  SimpleRunnerControl& runner = game.runner();
  hr::SceneObject& mark = Named("StopMark");
  EXPECT_FALSE(mark.isShown()) << "waiting at the start is not a stop";
  runner.StartRun();
  int frames = 0;
  // At most 3600 frames, so a runner that never stops fails the assertion below instead of looping
  // forever.
  for (; frames < 60 * 60 && runner.NowType != WalkType::Idle; ++frames) {
    game.RunFrames(1);
    // Asked again because the frame just played may be the one that stopped the runner.
    if (runner.NowType != WalkType::Idle) {
      EXPECT_FALSE(mark.isShown());
    }
  }
  ASSERT_EQ(runner.NowType, WalkType::Idle) << "nobody pressed: the first ready zone stops it";
  game.RunFrames(1);
  EXPECT_TRUE(mark.isShown());
  runner.OrderChangeToType(static_cast<int>(runner.AimType));
  game.RunFrames(1);
  EXPECT_NE(runner.NowType, WalkType::Idle);
  EXPECT_FALSE(mark.isShown());
}

}  // namespace
}  // namespace app_test
