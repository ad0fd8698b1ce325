// Start-up to the first presented frame: runs `ringwash --headless --frames 1` (window, GL, art atlas,
// font, first scene, one rendered and presented frame, exit) several times and prints the median.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  const std::string bin = argc > 1 ? argv[1] : "build/bin/ringwash";
  const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + bin +
                          " --headless --frames 1 --save-dir /tmp/ringwash-bench-startup >/dev/null 2>&1";
  std::vector<double> ms;
  for (int i = 0; i < 7; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    if (std::system(cmd.c_str()) != 0) {
      std::fprintf(stderr, "startup: %s failed\n", bin.c_str());
      return 1;
    }
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  std::printf("start-up to first presented frame (process start to exit, headless): median %.1f ms, "
              "min %.1f ms, max %.1f ms\n",
              ms[ms.size() / 2], ms.front(), ms.back());
  return 0;
}
