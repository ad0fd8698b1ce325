// Scene objects and components: hook order (each hook reaching only the components that override
// it), deferred destruction (also when the world goes first), activation, handles, scenes, world
// placement through parents.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Time.h"
#include "engine/World.h"

namespace rw {
namespace {

// Steps a World frame by frame and compares what its components logged with an exact expected
// sequence, so a missing, extra or misplaced hook fails the test. The small component classes
// append to this one global log, which the fixture empties before each test. Many tests empty it
// again halfway, so that the comparison covers only the phase of interest. Scene loading and
// parent transforms are checked through the world's state and positions instead.
std::vector<std::string> g_calls;

class Recorder : public Component {
 public:
  explicit Recorder(std::string name) : _name(std::move(name)) {}
  // Not owned. The object to destroy from inside the next update, or null for none.
  SceneObject* victim = nullptr;

 protected:
  void OnCreate() override { g_calls.push_back(_name + ".create"); }
  void OnEnable() override { g_calls.push_back(_name + ".enable"); }
  void OnDisable() override { g_calls.push_back(_name + ".disable"); }
  void OnStart() override { g_calls.push_back(_name + ".start"); }
  void OnUpdate() override {
    g_calls.push_back(_name + ".update");
    // Cleared after one use: the victim is gone after this frame, so a pointer kept here would
    // dangle at the next update.
    if (victim) {
      victim->Destroy();
      victim = nullptr;
    }
  }
  void OnLateUpdate() override { g_calls.push_back(_name + ".late"); }
  void OnDestroy() override { g_calls.push_back(_name + ".destroy"); }

 private:
  std::string _name;
};

// The world is a member, so it is torn down after the test body. Hooks logged during that teardown
// come after the test's checks, and the next SetUp clears them.
class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_calls.clear();
    Time::Reset();
  }
  World world;
};

TEST_F(LifecycleTest, HooksRunInOrderAndStartWaitsForTheNextFrame) {
  SceneObject& o = world.CreateObject("a");
  o.AddComponent<Recorder>("a");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.create", "a.enable"}));
  world.Step();
  world.Step();
  o.Destroy();
  world.Step();
  // Create and enable were logged inside AddComponent, start only in the first Step. The third
  // update and late pair belongs to the frame after Destroy was called: the object still takes its
  // full turn, then gets disable before destroy.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.create", "a.enable", "a.start", "a.update", "a.late",
                                               "a.update", "a.late", "a.update", "a.late", "a.disable",
                                               "a.destroy"}));
}

TEST_F(LifecycleTest, BatchDelaysCreateUntilTheTreeIsBuilt) {
  {
    // The hooks held back run when the batch leaves its scope, so the check has to stand after the
    // closing brace. Without the batch, "a.create" would be logged ahead of "configured".
    World::CreationBatch batch(world);
    SceneObject& o = world.CreateObject("a");
    o.AddComponent<Recorder>("a");
    g_calls.push_back("configured");
  }
  EXPECT_EQ(g_calls, (std::vector<std::string>{"configured", "a.create", "a.enable"}));
}

TEST_F(LifecycleTest, DestroyingAnotherObjectDuringUpdateIsDeferredAndSafe) {
  SceneObject& killer = world.CreateObject("killer");
  SceneObject& victim = world.CreateObject("victim");
  auto& k = killer.AddComponent<Recorder>("k");
  victim.AddComponent<Recorder>("v");
  // Turns false once the object is gone. The plain reference cannot tell, and must not be used
  // after the Step that destroys it.
  Handle<SceneObject> victimHandle(&victim);
  world.Step();
  g_calls.clear();
  // Set only after a first Step, so that create, enable and start are already out of the log. The
  // killer was created first and updates first, so "v.update" following "k.update" proves that the
  // destroy waited.
  k.victim = &victim;
  world.Step();
  // The victim still finishes the frame, then goes.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"k.update", "v.update", "k.late", "v.late", "v.disable",
                                               "v.destroy"}));
  EXPECT_FALSE(victimHandle);
  EXPECT_EQ(world.ObjectCount(), 1u);
}

TEST_F(LifecycleTest, AWorldTornDownWithADestroyStillQueuedDisablesEveryComponent) {
  {
    // A world of its own rather than the fixture's, because its destructor has to run before the
    // check below.
    World shortLived;
    SceneObject& queued = shortLived.CreateObject("queued");
    queued.AddComponent<Recorder>("q");
    shortLived.CreateObject("kept").AddComponent<Recorder>("k");
    queued.Destroy();  // waits for the end of a frame that never comes
    g_calls.clear();
  }
  // Drawables and colliders leave their lists in OnDisable; a skipped one would dangle.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"q.disable", "q.destroy", "k.disable", "k.destroy"}));
}

TEST_F(LifecycleTest, InactiveParentSilencesChildrenAndWakesThemLater) {
  SceneObject& parent = world.CreateObject("p");
  parent.SetActive(false);
  SceneObject& child = world.CreateObject("c", &parent.GetTransform());
  // Under an inactive parent even create is held back, not just enable. The log stays empty
  // through a whole Step, and all the opening hooks come once the parent is active.
  child.AddComponent<Recorder>("c");
  world.Step();
  EXPECT_TRUE(g_calls.empty());
  parent.SetActive(true);
  world.Step();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.create", "c.enable", "c.start", "c.update", "c.late"}));
  g_calls.clear();
  parent.SetActive(false);
  // No Step in between: disabling reaches the child inside SetActive itself.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.disable"}));
}

TEST_F(LifecycleTest, SceneLoadKeepsOnlySurvivors) {
  World::RegisterScene("Lifecycle.One", [](World& w) {
    w.CreateObject("keeper").KeepAcrossScenes();
    w.CreateObject("local");
  });
  World::RegisterScene("Lifecycle.Two", [](World& w) { w.CreateObject("fresh"); });
  std::vector<std::string> loaded;
  world.AddSceneLoadedListener([&](const std::string& n) { loaded.push_back(n); });
  // Builds the scene at once, which is why "local" can be found below before any Step. LoadScene
  // only queues the change.
  world.LoadSceneNow("Lifecycle.One");
  world.LoadScene("Lifecycle.Two");
  EXPECT_NE(world.FindObject("local"), nullptr);  // not before the frame ends
  world.Step();
  EXPECT_NE(world.FindObject("keeper"), nullptr);
  EXPECT_EQ(world.FindObject("local"), nullptr);
  EXPECT_NE(world.FindObject("fresh"), nullptr);
  EXPECT_EQ(loaded, (std::vector<std::string>{"Lifecycle.One", "Lifecycle.Two"}));
  EXPECT_EQ(world.ActiveSceneName(), "Lifecycle.Two");
}

TEST_F(LifecycleTest, UnknownSceneChangesNothing) {
  World::RegisterScene("Lifecycle.Only", [](World& w) { w.CreateObject("x"); });
  world.LoadSceneNow("Lifecycle.Only");
  // A name nobody registered. The Step gives the queued load its chance to happen, and the old
  // scene with its objects must still be there afterwards.
  world.LoadScene("Lifecycle.Missing");
  world.Step();
  EXPECT_EQ(world.ActiveSceneName(), "Lifecycle.Only");
  EXPECT_NE(world.FindObject("x"), nullptr);
}

class OnlyUpdate : public Component {
 public:
  explicit OnlyUpdate(std::string name) : _name(std::move(name)) {}

 protected:
  void OnUpdate() override { g_calls.push_back(_name + ".update"); }

 private:
  std::string _name;
};
class OnlyLate : public Component {
 protected:
  void OnLateUpdate() override { g_calls.push_back("late"); }
};

TEST_F(LifecycleTest, EachHookReachesOnlyItsOverridersInCreationOrderFrameAfterFrame) {
  SceneObject& o = world.CreateObject("o");
  o.AddComponent<OnlyUpdate>("first");
  o.AddComponent<Component>();  // overrides nothing
  o.AddComponent<OnlyLate>();
  o.AddComponent<OnlyUpdate>("second");
  world.Step();
  o.AddComponent<OnlyUpdate>("third");  // joins after the engine has dropped the idle ones
  world.Step();
  world.Step();
  // All updates come before any late update: "late" follows "second.update" although OnlyLate was
  // added before "second". The first frame has no "third", which then takes its place by creation
  // order.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"first.update", "second.update", "late",                   //
                                               "first.update", "second.update", "third.update", "late",  //
                                               "first.update", "second.update", "third.update", "late"}));
}

// Updates once, then does what a case asks (once) from inside its update.
class Actor : public Component {
 public:
  explicit Actor(std::string name) : _name(std::move(name)) {}
  std::function<void()> act;

 protected:
  void OnUpdate() override {
    g_calls.push_back(_name);
    // The exchange empties act before the call, so it runs once, and the local copy keeps the
    // function alive while it runs.
    if (auto run = std::exchange(act, nullptr)) run();
  }

 private:
  std::string _name;
};

TEST_F(LifecycleTest, ObjectsSentAwayAndBackDuringAnUpdateKeepTheCreationOrder) {
  // Five started objects a..e; some go idle before the frame, then c acts in its update.
  struct Case {
    const char* name;
    // One letter per object to deactivate before the frame: 'd' - 'a' = 3 picks objects[3]. It
    // must not contain 'c', whose update runs the action.
    std::string idle;
    std::function<void(std::vector<SceneObject*>&)> act;
    // The updates expected in the frame where c acts, and in the one after, when the order has
    // settled.
    std::vector<std::string> frame, next;
  };
  using Objects = std::vector<SceneObject*>;
  const std::vector<std::string> all{"a", "b", "c", "d", "e"};
  // What c does to an object counts this frame only if that object's turn is still ahead. With b
  // idle, a and c run, c wakes b, but b's turn has passed: the frame is a, c, d, e and the next
  // one is complete. An object sent away after its own turn, c included, is still in this frame's
  // log.
  const Case cases[] = {
      {"nothing", "", [](Objects&) {}, all, all},
      {"idle ones cost no turn", "bd", [](Objects&) {}, {"a", "c", "e"}, {"a", "c", "e"}},
      {"wakes a later one: it runs now", "d", [](Objects& o) { o[3]->SetActive(true); }, all, all},
      {"wakes an earlier one: it runs next frame", "b", [](Objects& o) { o[1]->SetActive(true); },
       {"a", "c", "d", "e"}, all},
      {"wakes both sides", "bd", [](Objects& o) { o[1]->SetActive(true), o[3]->SetActive(true); },
       {"a", "c", "d", "e"}, all},
      {"sends itself away", "", [](Objects& o) { o[2]->SetActive(false); }, all, {"a", "b", "d", "e"}},
      {"sends a later one away", "", [](Objects& o) { o[3]->SetActive(false); }, {"a", "b", "c", "e"},
       {"a", "b", "c", "e"}},
      {"sends earlier ones away", "", [](Objects& o) { o[0]->SetActive(false), o[1]->SetActive(false); }, all,
       {"c", "d", "e"}},
      {"sends an earlier one away and back", "", [](Objects& o) { o[0]->SetActive(false), o[0]->SetActive(true); },
       all, all},
      {"disables a later one and enables it again", "",
       [](Objects& o) {
         Component& d = *o[3]->Components()[0];
         d.SetEnabled(false), d.SetEnabled(true);
       },
       all, all},
      {"disables itself", "", [](Objects& o) { o[2]->Components()[0]->SetEnabled(false); }, all,
       {"a", "b", "d", "e"}},
      {"destroys the next one: it goes at the frame's end", "", [](Objects& o) { o[3]->Destroy(); }, all,
       {"a", "b", "c", "e"}},
  };
  for (const Case& c : cases) {
    World w;
    Objects objects;
    for (const std::string& name : all) {
      objects.push_back(&w.CreateObject(name));
      objects.back()->AddComponent<Actor>(name);
    }
    // Starts all five, so that the acting frame deals with components already in the update order
    // and not with new ones.
    w.Step();
    for (char idle : c.idle) objects[static_cast<size_t>(idle - 'a')]->SetActive(false);
    // The cast is unchecked and relies on Actor being the first component of each object. The
    // lambda refers to c and objects, which both outlive the Steps below.
    static_cast<Actor&>(*objects[2]->Components()[0]).act = [&] { c.act(objects); };
    g_calls.clear();
    w.Step();
    EXPECT_EQ(g_calls, c.frame) << c.name;
    g_calls.clear();
    w.Step();
    EXPECT_EQ(g_calls, c.next) << c.name;
  }
}

// Each parent change is followed by a read of the child, so a child position remembered from the
// read before would show. With the parent at (0, 3), turned by 90 degrees, the child's (1, 0)
// becomes (0, 1) and lands at y = 4; scale 2 makes that y = 5; moving the parent to the origin
// leaves y = 2.
TEST_F(LifecycleTest, WorldPlacesFollowEveryChangeOfAParent) {
  SceneObject& p = world.CreateObject("p");
  SceneObject& c = world.CreateObject("c", &p.GetTransform());
  c.GetTransform().SetLocalPosition({1, 0, 0});
  EXPECT_NEAR(c.GetTransform().Position().x, 1, 1e-5);
  p.GetTransform().SetLocalPosition({0, 3, 0});
  EXPECT_NEAR(c.GetTransform().Position().y, 3, 1e-5);
  p.GetTransform().SetRotationZ(90);
  EXPECT_NEAR(c.GetTransform().Position().x, 0, 1e-5);
  EXPECT_NEAR(c.GetTransform().Position().y, 4, 1e-5);
  p.GetTransform().SetLocalScale({2, 2, 1});
  EXPECT_NEAR(c.GetTransform().Position().y, 5, 1e-5);
  p.GetTransform().SetPosition({0, 0, 0});
  EXPECT_NEAR(c.GetTransform().Position().y, 2, 1e-5);
  c.GetTransform().SetPosition({7, 7, 0});
  EXPECT_NEAR(c.GetTransform().Position().x, 7, 1e-5);
}

TEST_F(LifecycleTest, TransformsComposeThroughParents) {
  SceneObject& p = world.CreateObject("p");
  p.GetTransform().SetLocalPosition({1, 2, 0});
  p.GetTransform().SetLocalEulerAngles({0, 0, 90});
  p.GetTransform().SetLocalScale({2, 2, 1});
  SceneObject& c = world.CreateObject("c", &p.GetTransform());
  c.GetTransform().SetLocalPosition({1, 0, 0});
  // Scale, then rotation, then translation: (1, 0) grows to (2, 0), turns to (0, 2) and moves by
  // (1, 2) to (1, 4).
  const Vec3 w = c.GetTransform().Position();
  EXPECT_NEAR(w.x, 1, 1e-5);
  EXPECT_NEAR(w.y, 4, 1e-5);
  c.GetTransform().SetPosition({0, 0, 0});
  EXPECT_NEAR(c.GetTransform().Position().x, 0, 1e-5);
  EXPECT_NEAR(c.GetTransform().Position().y, 0, 1e-5);
  // Detaching keeps the world placement and rewrites the local one. At the world origin the
  // child's local position under the parent was (-1, 0.5); without a parent it is (0, 0), and the
  // 90 degrees it had from the parent become its own.
  c.GetTransform().SetParent(nullptr);
  EXPECT_NEAR(c.GetTransform().LocalPosition().x, 0, 1e-5);
  EXPECT_NEAR(c.GetTransform().RotationZ(), 90, 1e-4);
}

}  // namespace
}  // namespace rw
