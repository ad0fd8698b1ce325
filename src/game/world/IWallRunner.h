// The runner as the wall cells see it: whose facing a cell's decay mark follows, whose cue player
// sounds the cell, and who dies on a decayed cell. The player implements it, above this layer.
#pragma once

namespace rw {

class CuePlayer;
class OuterWallCell;
class Transform;

class IWallRunner {
 public:
  virtual ~IWallRunner() = default;
  virtual Transform& RunnerTransform() = 0;
  virtual CuePlayer& GetCuePlayer() = 0;
  virtual void DeadByWallDecayed(OuterWallCell* deadWall) = 0;
};

}  // namespace rw
