// The legacy command title "Title": new game, continue from the checkpoint (after a video when one
// is due) and a checkpoint reset. The main flow opens on "Title02"; a run starts here with
// --scene Title.
#pragma once

namespace rw {

class World;

class TitleSceneBuilder {
 public:
  static void Build(World& world);
};

}  // namespace rw
