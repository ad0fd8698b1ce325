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
    {244, 352, R}, {597, 83, L}, {681, 11, R}, {693, 275, L}, {969, 367, R}, {1337, 63, L}, {1401, 19, R},
    {1421, 123, L}, {1545, 19, R}, {1565, 223, L}, {1789, 439, R}, {2229, 23, L}, {2253, 159, R}, {2416, 20, R},
    {2437, 211, L}, {2649, 19, R}, {2669, 99, L}, {2769, 3, R}, {2773, 55, L}, {2829, 115, R}, {2945, 359, L},
    {3305, 267, R}, {3573, 51, L}, {3625, 3, R}, {3629, 59, L}, {3689, 11, R}, {3701, 235, L}, {3937, 3, R},
    {3941, 59, L}, {4001, 19, R}, {4021, 63, L}, {4085, 259, R}, {4345, 1, L}, {4356, 8, L}, {4365, 1, R},
    {4388, 20, R}, {4409, 3, L}, {4413, 27, R}, {4441, 51, L}, {4493, 27, R}, {4521, 23, L}, {4552, 24, L},
    {4577, 239, R}, {4817, 35, L}, {4853, 43, R}, {4897, 3, L}, {4901, 27, R}, {4929, 11, L}, {4941, 163, R},
    {5105, 19, L}, {5125, 47, R}, {5173, 15, L}, {5189, 7, R}, {5197, 19, L}, {5217, 11, R}, {5229, 7, L},
    {5237, 15, R}, {5253, 23, L}, {5277, 3, R}, {5281, 3, L}, {5285, 119, R}, {5405, 47, L}, {5484, 8, L},
    {5493, 19, R}, {5513, 39, L}, {5553, 163, R}, {5728, 92, R}, {5821, 35, L}, {5857, 307, R}, {6165, 1, L},
    {6204, 264, L}, {6469, 39, R}, {6512, 24, R}, {6537, 7, L}, {6545, 11, R}, {6557, 255, L}, {6813, 187, R},
    {7001, 3, L}, {7005, 83, R}, {7089, 7, L}, {7100, 48, L}, {7149, 327, R}, {7504, 164, R}, {7669, 19, L},
    {7689, 55, R}, {7745, 71, L}};

// The presses as script lines (x 0.75 on the right, 0.25 on the left, y 0.45), seed 5's run.
inline std::string PlayerBotScript() {
  std::string s;
  for (const Press& p : kPlayerPresses) s += Touch(p.began, p.side == R ? 0.75f : 0.25f, 0.45f, p.held);
  return s;
}

}  // namespace rw::test
