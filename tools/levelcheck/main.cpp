// levelcheck: checks every draw-path level file of a folder and prints its problems by level.
// Usage: levelcheck <folder> [count]   (count: levels Level1..Level<count>, the game's number of
// draw-path levels unless given)
// Exit code 0 when every level is clean, 1 when any has a problem, 2 on bad arguments.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "engine/core/number_text.h"
#include "game/shell/const.h"
#include "tools/levelcheck/level_check.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: levelcheck <folder> [count]\n";
    return 2;
  }
  int count = flushline::Const::MaxPvPLevel;
  if (argc == 3) {
    count = fl::parseWhole(argv[2]).value_or(0);
    if (count <= 0) {
      std::cerr << "levelcheck: count must be a positive number, not \"" << argv[2] << "\"\n";
      return 2;
    }
  }
  int bad = 0;
  for (int n = 1; n <= count; ++n) {
    std::string file = std::string(argv[1]) + "/Level" + std::to_string(n) + ".json";
    std::ifstream in(file);
    std::vector<std::string> problems;
    if (!in) {
      problems.push_back("missing file " + file);
    } else {
      std::stringstream ss;
      ss << in.rdbuf();
      problems = flushline::levelcheck::CheckLevel(ss.str(), n);
    }
    for (const std::string& p : problems) std::cout << "Level" << n << ": " << p << "\n";
    if (!problems.empty()) ++bad;
  }
  if (bad) {
    std::cout << bad << " of " << count << " levels have problems\n";
    return 1;
  }
  std::cout << "all " << count << " levels follow the layout\n";
  return 0;
}
