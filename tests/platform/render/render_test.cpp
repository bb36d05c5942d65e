// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/DrawList.h"
#include "platform/render/Material.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderers.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture2D.h"

namespace hr {
namespace {

// Checks textures, materials, cameras, headless rendering and the scene's draw list through their
// public calls. The material tests build renderers in a fixture engine around one green shared
// material, and the clone tests inherit that setup for two renderer kinds. The camera tests add a
// tagged camera to their own engine; the one that renders also installs a RenderSystem and lets
// Tick draw into a small target it reads back. The skybox, the screen size, the main camera and
// the draw list are reached through static calls rather than through an engine, so a test must not
// leave its changes there for the next.
constexpr float kByte = 1.0f / 255.0f;

// The default tolerance is one step of an 8-bit channel. Rounding to 8 bits moves a value by at
// most half a step: 0.5 is 127.5 / 255, so it may come back as 127 or 128, and both pass.
void ExpectColorNear(Color actual, Color expected, float tolerance = kByte) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "channel " << i;
}

std::vector<std::uint8_t> Bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

// --- Textures -------------------------------------------------------------------------------

TEST(Texture2DTest, PngRoundTripKeepsEveryPixelAndAlpha) {
  // An odd width shows row-stride mistakes; translucent pixels show premultiplication.
  Texture2D original(5, 3, "Pattern");
  // Alpha runs from 1/15 at (0, 0) to 15/15 at (4, 2), a different value at each pixel. None is
  // fully clear, so premultiplying never wipes out a colour completely, and two swapped pixels
  // cannot look alike.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x)
      original.SetPixel(x, y, Color(x * 0.25f, y * 0.5f, 1.0f - x * 0.2f, (1 + x + 5 * y) / 15.0f));
  const std::vector<std::uint8_t> png = original.EncodeToPNG();
  // The PNG signature is 8 bytes long. The assertion ends the test on a shorter result, before the
  // iterators below could run past its end.
  ASSERT_GT(png.size(), 8u);
  // Byte 0 of the signature is not a letter, so the readable part is bytes 1 to 3.
  EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");

  const auto decoded = Texture2D::Decode(png, "Pattern");
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(decoded->width(), 5);
  EXPECT_EQ(decoded->height(), 3);
  // Compared byte for byte, without a tolerance: the original already holds its rounded values and
  // PNG is lossless, so nothing may change on the way.
  EXPECT_EQ(decoded->pixels(), original.pixels());
}

TEST(Texture2DTest, SvgIsRasterisedAtItsDeclaredSize) {
  const auto svg = Bytes(R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">
      <rect x="0" y="0" width="20" height="20" fill="#ff0000"/>
      <circle cx="30" cy="10" r="6" fill="#0000ff"/></svg>)");
  const auto texture = Texture2D::Decode(svg, "Shapes");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width(), 40);
  EXPECT_EQ(texture->height(), 20);
  // The sample points keep away from the shapes' edges, where antialiasing would blend colours:
  // (5, 5) is well inside the square and (30, 10) is the circle's centre.
  ExpectColorNear(texture->GetPixel(5, 5), {1, 0, 0, 1});
  ExpectColorNear(texture->GetPixel(30, 10), {0, 0, 1, 1});
  // This point is 8 across and 9 up from the circle's centre, about 12 away against a radius of 6.
  // Alpha alone is checked, since the colour of a clear pixel does not show.
  EXPECT_NEAR(texture->GetPixel(38, 1).a, 0.0f, kByte) << "outside the shapes stays clear";
}

TEST(Texture2DTest, DecodeRefusesWhatIsNotAnImage) {
  Texture2D small(4, 4);
  small.Fill(colors::kWhite);
  const std::vector<std::uint8_t> png = small.EncodeToPNG();
  // Empty input, input without an image signature, and a PNG cut in half. The last one begins like
  // a real image, so looking at the first bytes is not enough to refuse it.
  const std::vector<std::vector<std::uint8_t>> cases = {
      {},
      Bytes("plain text, no picture"),
      {png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2)},
  };
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(Texture2D::Decode(cases[i]), nullptr) << "case " << i;
}

TEST(Texture2DTest, AccessOutsideTheImageNeitherWrapsNorWrites) {
  Texture2D texture(3, 2);
  texture.Fill(colors::kBlack);
  const std::vector<std::uint8_t> before = texture.pixels();
  // With rows of 3 pixels stored one after another, an unchecked (3, 0) would be index 3, which is
  // pixel (0, 1), and (-1, 1) would be index 2, which is (2, 0). The other points fall outside the
  // 6 pixels altogether.
  for (auto [x, y] : {std::pair{3, 0}, {-1, 1}, {0, 2}, {0, -1}, {100, 100}})
    texture.SetPixel(x, y, colors::kWhite);
  EXPECT_EQ(texture.pixels(), before) << "a write past the row end must not land in the next row";

  // This is the far corner, so the read at (7, 9) below has to clamp on both axes to find the red.
  texture.SetPixel(2, 1, {1, 0, 0, 1});
  ExpectColorNear(texture.GetPixel(7, 9), {1, 0, 0, 1});  // reads clamp to the edge
  // An empty image has no edge to clamp to, so the read must give clear without touching storage.
  ExpectColorNear(Texture2D(0, 0).GetPixel(0, 0), colors::kClear);
}

// --- Materials ------------------------------------------------------------------------------

std::shared_ptr<Material> MakeShared(Color color) {
  // The instance test expects this name with " (Instance)" added, so change both together.
  auto material = std::make_shared<Material>("Body");
  material->setColor(color);
  return material;
}

TEST(MaterialTest, AMissingColourReadsWhite) {
  Material material;
  EXPECT_FALSE(material.HasColor("_Color"));
  ExpectColorNear(material.color(), colors::kWhite);
}

// The shared material starts green and the tests write other colours to the instances, so a write
// that leaks through to it shows up as a colour that is no longer green.
class MaterialInstanceTest : public ::testing::Test {
 protected:
  Engine engine;
  std::shared_ptr<Material> shared = MakeShared({0, 1, 0, 1});
};

TEST_F(MaterialInstanceTest, OwnInstanceLeavesTheSharedMaterialAndOtherRenderersAlone) {
  auto& a = engine.CreateSceneObject("A").Add<MeshRenderer>();
  auto& b = engine.CreateSceneObject("B").Add<MeshRenderer>();
  a.setSharedMaterial(shared);
  b.setSharedMaterial(shared);

  // The first call makes the instance and puts it in the renderer's slot, which is why
  // sharedMaterial() returns it too from then on.
  Material& own = a.material();
  own.setColor({1, 0, 0, 1});
  EXPECT_EQ(&a.material(), &own) << "the instance is made once";
  EXPECT_EQ(a.sharedMaterial().get(), &own);
  EXPECT_EQ(own.name(), "Body (Instance)");
  ExpectColorNear(shared->color(), {0, 1, 0, 1});
  EXPECT_EQ(b.sharedMaterial(), shared);

  // A new shared material replaces the instance; asking again instances the new one.
  auto replacement = MakeShared({0, 0, 1, 1});
  // The test holds the old instance by reference alone, so own must not be used after this line.
  a.setSharedMaterial(replacement);
  a.material().setColor({1, 1, 0, 1});
  ExpectColorNear(replacement->color(), {0, 0, 1, 1});
}

TEST_F(MaterialInstanceTest, MaterialsInstancesEverySlotOnce) {
  auto& renderer = engine.CreateSceneObject("A").Add<MeshRenderer>();
  renderer.sharedMaterials = {shared, MakeShared({0, 0, 1, 1})};
  auto& first = renderer.materials();
  // A copy, because materials() returns a reference. Comparing the second call with first could
  // set the list against itself and miss instances made anew.
  const std::vector<std::shared_ptr<Material>> instances = first;
  EXPECT_NE(instances[0], shared);
  EXPECT_EQ(renderer.materials(), instances);
  // The single and the plural call must agree on slot 0 rather than keep an instance each.
  EXPECT_EQ(&renderer.material(), instances[0].get());
}

TEST_F(MaterialInstanceTest, ARendererWithoutMaterialsGetsAPlainOne) {
  auto& renderer = engine.CreateSceneObject("A").Add<MeshRenderer>();
  // With no slot to instance from, the call has to add one, and the renderer owns what it put
  // there.
  renderer.material().setColor({0.5f, 0.5f, 0.5f, 1});
  ASSERT_EQ(renderer.sharedMaterials.size(), 1u);
  EXPECT_TRUE(renderer.OwnsMaterial(0));
}

// Runs the tests below once for each renderer kind. Their base class depends on TypeParam, so the
// fixture's members are found only through this->.
template <class R>
class ClonedRendererTest : public MaterialInstanceTest {};
using RendererKinds = ::testing::Types<MeshRenderer, SkinnedMeshRenderer>;
TYPED_TEST_SUITE(ClonedRendererTest, RendererKinds);

TYPED_TEST(ClonedRendererTest, ACloneGetsItsOwnInstanceNotTheOriginals) {
  SceneObject& body = this->engine.CreateSceneObject("Runner");
  auto& original = body.template Add<TypeParam>();
  original.setSharedMaterial(this->shared);
  original.material().setColor({1, 0, 0, 1});
  original.material().setMainTexture(std::make_shared<Texture2D>(2, 2, "Skin_1"));

  // Copied after the original made its instance, so the clone has to take over the instance's red
  // and texture, not the green of the shared material.
  SceneObject& copy = this->engine.Copy(body);
  auto* cloned = copy.template Get<TypeParam>();
  ASSERT_NE(cloned, nullptr);
  EXPECT_NE(cloned->sharedMaterial(), original.sharedMaterial());
  ExpectColorNear(cloned->sharedMaterial()->color(), {1, 0, 0, 1});
  // The material is duplicated but its texture is not: both materials point to the same one.
  EXPECT_EQ(cloned->sharedMaterial()->mainTexture(), original.material().mainTexture());

  // Writes go in both directions after the copy, since a link between the two could show from one
  // side only.
  original.material().setColor({0, 0, 1, 1});
  ExpectColorNear(cloned->sharedMaterial()->color(), {1, 0, 0, 1});
  cloned->material().setColor({1, 1, 1, 1});
  ExpectColorNear(original.material().color(), {0, 0, 1, 1});
  ExpectColorNear(this->shared->color(), {0, 1, 0, 1});
}

TYPED_TEST(ClonedRendererTest, ACloneOfASharingRendererSharesUntilItAsks) {
  SceneObject& body = this->engine.CreateSceneObject("Runner");
  body.template Add<TypeParam>().setSharedMaterial(this->shared);
  auto* cloned = this->engine.Copy(body).template Get<TypeParam>();
  ASSERT_NE(cloned, nullptr);
  // The same pointer, so copying alone makes no instance; the call to material() below does.
  EXPECT_EQ(cloned->sharedMaterial(), this->shared);
  cloned->material().setColor({1, 0, 1, 1});
  ExpectColorNear(this->shared->color(), {0, 1, 0, 1});
}

// --- Cameras --------------------------------------------------------------------------------

class CameraTest : public ::testing::Test {
 protected:
  // The skybox and the screen size are static and outlive the fixture's engine. Left alone, a 960
  // by 540 screen would break the next test that expects the starting aspect.
  void TearDown() override {
    RenderSettings::setSkybox(nullptr);
    Screen::Reset();
  }

  // The tag is set before the camera is added, so the camera never exists under another tag.
  Camera& MakeCamera(const std::string& name, const std::string& tag = "MainCamera") {
    SceneObject& object = engine.CreateSceneObject(name);
    object.setTag(tag);
    return object.Add<Camera>();
  }

  Engine engine;
};

TEST_F(CameraTest, PointsProjectWhereTheCameraLooks) {
  Camera& camera = MakeCamera("Eye");
  camera.targetTexture = std::make_shared<RenderTexture>(100, 200);
  Transform& pose = camera.transform();
  pose.setPosition({3, 2, -5});
  // Turned about two axes and moved off the origin, so that a swapped axis or a missing
  // translation changes the results.
  pose.setEulerAngles({10, 30, 0});
  const glm::vec3 eye = pose.position();
  // The viewport's centre is (0.5, 0.5), and z is the distance along the camera's forward
  // direction, negative behind it. The checks after the loop pick rows 1 and 2 by index, so keep
  // the order.
  const struct {
    const char* label;
    glm::vec3 world;
    float x, y, z;  // viewport; NAN: only the side matters, checked below
  } rows[] = {
      {"ahead", eye + pose.forward() * 10.0f, 0.5f, 0.5f, 10.0f},
      {"right", eye + pose.forward() * 10.0f + pose.right(), NAN, 0.5f, 10.0f},
      {"up", eye + pose.forward() * 10.0f + pose.up(), 0.5f, NAN, 10.0f},
      {"behind", eye - pose.forward() * 4.0f, NAN, NAN, -4.0f},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.label);
    const glm::vec3 v = camera.WorldToViewportPoint(row.world);
    // NAN marks a value to skip. It compares unequal even to itself, so it has to be asked for
    // with isnan.
    if (!std::isnan(row.x)) {
      EXPECT_NEAR(v.x, row.x, 1e-4f);
    }
    if (!std::isnan(row.y)) {
      EXPECT_NEAR(v.y, row.y, 1e-4f);
    }
    EXPECT_NEAR(v.z, row.z, 1e-3f);
  }
  EXPECT_GT(camera.WorldToViewportPoint(rows[1].world).x, 0.5f) << "right is not mirrored";
  EXPECT_GT(camera.WorldToViewportPoint(rows[2].world).y, 0.5f) << "up is not flipped";

  // The near and far planes bound the depth range of the projection.
  const glm::mat4 clipFromWorld = camera.ProjectionMatrix() * camera.ViewMatrix();
  const auto depth = [&](float distance) {
    const glm::vec4 clip = clipFromWorld * glm::vec4(eye + pose.forward() * distance, 1.0f);
    return clip.z / clip.w;
  };
  // After the divide by w, depth runs from -1 at the near plane to 1 at the far one. A projection
  // made for a range of 0 to 1 would fail here.
  EXPECT_NEAR(depth(camera.nearClip), -1.0f, 1e-4f);
  EXPECT_NEAR(depth(camera.farClip), 1.0f, 1e-3f);
  EXPECT_FLOAT_EQ(camera.aspect(), 0.5f);
}

TEST_F(CameraTest, AspectFollowsTheScreenWithoutATarget) {
  Camera& camera = MakeCamera("Eye");
  EXPECT_FLOAT_EQ(camera.aspect(), 1080.0f / 1920.0f);
  Screen::SetSize(960, 540);
  Screen::SetSize(0, 100);  // refused
  EXPECT_FLOAT_EQ(camera.aspect(), 960.0f / 540.0f);
}

TEST_F(CameraTest, MainIsTheOldestActiveEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  MakeCamera("Untagged", "Untagged");
  Camera& disabled = MakeCamera("Disabled");
  // This camera is the oldest with the right tag, yet it must be passed over until it is enabled
  // at the end, when it comes before Second.
  disabled.setEnabled(false);
  SceneObject& lateObject = engine.CreateSceneObject("Late");
  lateObject.setTag("MainCamera");
  lateObject.SetActive(false);
  Camera& late = lateObject.Add<Camera>();
  Camera& first = MakeCamera("First");
  Camera& second = MakeCamera("Second");
  lateObject.SetActive(true);  // wakes after First, but is older
  EXPECT_EQ(Camera::main(), &late);
  lateObject.SetActive(false);
  EXPECT_EQ(Camera::main(), &first);
  engine.DestroyNow(first.sceneObject());
  EXPECT_EQ(Camera::main(), &second);
  disabled.setEnabled(true);
  EXPECT_EQ(Camera::main(), &disabled);
}

// --- Rendering through the null backend ----------------------------------------------------

TEST_F(CameraTest, ATargetShowsTheSkyOrTheBackgroundAndReadBackIsASnapshot) {
  auto& render = engine.Install<RenderSystem>();
  Camera& camera = MakeCamera("Eye");
  camera.backgroundColor = {0.2f, 0.4f, 0.6f, 1.0f};
  camera.targetTexture = std::make_shared<RenderTexture>(8, 4);
  auto sky = std::make_shared<Material>("Evening", "Skybox");
  sky->setColor({0.8f, 0.4f, 0.2f, 1.0f});

  // The sky's colour shows only when the flags ask for it and a skybox is set. Either condition
  // missing gives the background colour.
  const struct {
    const char* label;
    std::shared_ptr<Material> skybox;
    CameraClearFlags flags;
    Color expected;
  } rows[] = {
      {"sky", sky, CameraClearFlags::Skybox, sky->color()},
      {"no sky set", nullptr, CameraClearFlags::Skybox, camera.backgroundColor},
      {"solid colour", sky, CameraClearFlags::SolidColor, camera.backgroundColor},
  };
  std::vector<std::shared_ptr<Texture2D>> snapshots;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.label);
    RenderSettings::setSkybox(row.skybox);
    camera.clearFlags = row.flags;
    // One tick draws one frame, so the three rows account for the three frames counted at the end.
    engine.Tick();
    snapshots.push_back(camera.targetTexture->ReadPixels());
    ASSERT_EQ(snapshots.back()->width(), 8);
    ASSERT_EQ(snapshots.back()->height(), 4);
    ExpectColorNear(snapshots.back()->GetPixel(0, 0), row.expected);
    ExpectColorNear(snapshots.back()->GetPixel(7, 3), row.expected);
  }
  // Two later frames have since filled the target with the background, so a snapshot that still
  // looked into the target would no longer show the sky.
  ExpectColorNear(snapshots.front()->GetPixel(3, 2), sky->color());
  // The cast is unchecked and holds only while RenderSystem runs on the null backend in this test.
  auto& backend = static_cast<NullRenderBackend&>(render.backend());
  EXPECT_EQ(backend.framesRendered(), 3);
  EXPECT_EQ(backend.camerasLastFrame(), 1);
}

// --- The scene's draw list -----------------------------------------------------------------

std::vector<std::string> DrawnNames() {
  std::vector<std::string> names;
  // The list can contain holes, entries whose renderer is gone, and these are skipped. What
  // remains keeps the list's order, which the test below depends on.
  for (const DrawList::Entry& entry : DrawList::Scene().entries())
    if (const MeshRenderer* renderer = entry.renderer.get())
      names.push_back(renderer->sceneObject().name());
  return names;
}

TEST(DrawListTest, RenderersStandInCreationOrderHoweverLateTheirObjectsWake) {
  Engine engine;
  SceneObject& late = engine.CreateSceneObject("late");
  late.SetActive(false);
  late.Add<MeshRenderer>();
  engine.CreateSceneObject("early").Add<MeshRenderer>();
  SceneObject& gone = engine.CreateSceneObject("gone");
  gone.Add<MeshRenderer>();
  EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"early", "gone"})) << "asleep: not listed";
  late.SetActive(true);
  // No tick follows, so the entry has to be gone as soon as the call returns.
  engine.DestroyNow(gone);
  EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"late", "early"}));
}

TEST(DrawListTest, ATornDownSceneGivesItsRoomBack) {
  Engine engine;
  SceneObject& track = engine.CreateSceneObject("track");
  for (int i = 0; i < 1000; ++i)
    engine.CreateSceneObject("piece", &track.transform()).Add<MeshRenderer>();
  // Created last and outside track, so its entry stands behind the thousand that go and must
  // survive the tidying.
  engine.CreateSceneObject("kept").Add<MeshRenderer>();
  engine.Destroy(track);
  engine.Tick();  // nothing draws headless: the list must keep itself small on its own
  EXPECT_EQ(DrawList::Scene().size(), 1u);
  // size() counts live renderers while entries() includes holes. Of 1001 entries one stays live,
  // so without tidying a thousand holes would remain; the bound allows kSpareHoles and one more.
  EXPECT_LE(DrawList::Scene().entries().size(), 2 + DrawList::kSpareHoles);
}

}  // namespace
}  // namespace hr
