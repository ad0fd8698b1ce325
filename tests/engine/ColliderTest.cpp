// Colliders on scene objects: begins reach both objects once per overlap start, and only while game
// time runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Collider2D.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace rw {
namespace {

class ContactLog : public Component {
 public:
  std::vector<std::string> others;

 protected:
  void OnContactBegin(SceneObject& other) override { others.push_back(other.Name() + "/" + other.Layer()); }
};

TEST(ColliderTest, BeginsReachBothSidesOncePerOverlapAndWaitForGameTime) {
  Time::Reset();
  World world;
  SceneObject& wall = world.CreateObject("cell");
  wall.SetLayer("Wall");
  wall.AddComponent<Collider2D>().radius = 0.5f;
  auto& wallLog = wall.AddComponent<ContactLog>();
  SceneObject& virus = world.CreateObject("virus");
  virus.GetTransform().SetPosition({3, 0, 0});
  auto& box = virus.AddComponent<Collider2D>();
  box.shape = Collider2D::Shape::Box;
  box.halfSize = {0.25f, 0.25f};
  auto& virusLog = virus.AddComponent<ContactLog>();

  world.Step();
  EXPECT_TRUE(wallLog.others.empty());
  virus.GetTransform().SetPosition({0.5f, 0, 0});
  Time::timeScale = 0;  // frozen: no contacts yet
  world.Step();
  EXPECT_TRUE(wallLog.others.empty());
  Time::timeScale = 1;
  for (int i = 0; i < 5; ++i) world.Step();  // staying inside begins once
  EXPECT_EQ(wallLog.others, (std::vector<std::string>{"virus/Default"}));
  EXPECT_EQ(virusLog.others, (std::vector<std::string>{"cell/Wall"}));

  virus.GetTransform().SetPosition({3, 0, 0});
  world.Step();
  virus.GetTransform().SetPosition({0, 0, 0});
  world.Step();
  EXPECT_EQ(wallLog.others.size(), 2u);  // left and came back

  virus.SetActive(false);  // an inactive object has no contacts
  world.Step();
  virus.SetActive(true);
  world.Step();
  EXPECT_EQ(wallLog.others.size(), 3u);
  virus.Destroy();
  world.Step();
  world.Step();
  EXPECT_EQ(wallLog.others.size(), 3u);
}

}  // namespace
}  // namespace rw
