// The balance player bot's presses, shared by the tests that follow a real player's kind of run
// through the binary.
#pragma once

#include <string>

#include "ScenarioRunner.h"

namespace rw::test {

// The first 130 s of the balance player bot's challenge on seed 5 (bench_balance --job player -1 5
// --script-out): touch-began frame, frames held, side. Its catches come fast enough, late on, to
// outrun a display that climbs a few points per frame.
struct Press {
  int began, held;
  char side;
};
inline constexpr char R = 'R', L = 'L';
inline constexpr Press kPlayerPresses[] = {
    {244, 456, R}, {701, 619, L}, {1321, 79, R}, {1401, 19, L}, {1421, 91, R}, {1513, 31, L}, {1545, 1211, R},
    {2760, 192, R}, {2953, 43, L}, {2997, 311, R}, {3309, 179, L}, {3489, 67, R}, {3557, 7, L}, {3565, 55, R},
    {3621, 11, L}, {3633, 59, R}, {3693, 195, L}, {3889, 211, R}, {4101, 11, L}, {4113, 19, R}, {4133, 207, L},
    {4341, 3, R}, {4345, 91, L}, {4437, 55, R}, {4493, 87, L}, {4581, 223, R}, {4805, 43, L}, {4849, 75, R},
    {4925, 23, L}, {4949, 191, R}, {5141, 55, L}, {5197, 39, R}, {5237, 3, L}, {5241, 3, R}, {5248, 1, L},
    {5252, 36, L}, {5289, 87, R}, {5380, 4, R}, {5388, 36, R}, {5425, 43, L}, {5469, 11, R}, {5492, 60, L},
    {5553, 147, R}, {5701, 1, L}, {5704, 32, R}, {5740, 96, R}, {5837, 19, L}, {5857, 3, R}, {5861, 3, L},
    {5865, 55, R}, {5921, 175, L}, {6097, 15, R}, {6113, 3, L}, {6117, 15, R}, {6133, 27, L}, {6161, 35, R},
    {6197, 167, L}, {6368, 88, L}, {6457, 23, R}, {6481, 59, L}, {6541, 251, R}, {6793, 7, L}, {6801, 3, R},
    {6805, 43, L}, {6868, 4, L}, {6873, 19, R}, {6893, 195, L}, {7089, 11, R}, {7101, 3, L}, {7105, 15, R},
    {7121, 139, L}, {7261, 23, R}, {7285, 23, L}, {7309, 1, R}, {7316, 4, L}, {7321, 1, R}, {7328, 16, R},
    {7345, 291, L}, {7637, 19, R}, {7657, 19, L}, {7677, 123, R}};

// The presses as script lines (x 0.75 on the right, 0.25 on the left, y 0.45), seed 5's run.
inline std::string PlayerBotScript() {
  std::string s;
  for (const Press& p : kPlayerPresses) s += Touch(p.began, p.side == R ? 0.75f : 0.25f, 0.45f, p.held);
  return s;
}

}  // namespace rw::test
