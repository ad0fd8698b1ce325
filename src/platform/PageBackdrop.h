// The colour the platform shows around the game's drawable: in a phone's browser, the safe-area
// bands (notch, home bar) beside the canvas. Each screen hands over its backdrop so the bands carry
// the picture on; a desktop window is all drawable and shows none.
#pragma once

namespace rw {

class PageBackdrop {
 public:
  // An opaque colour, components from 0 to 1; setting the one already shown costs nothing.
  static void Set(float r, float g, float b);
};

}  // namespace rw
