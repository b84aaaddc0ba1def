// levelprove: plays shipped levels headless and checks that each is a puzzle.
// Usage: levelprove [--mode pvp|pve|all] [--levels 3-20] [--jobs N] [--pending FILE]
//                   [--table FILE] [--quiet]
//   --mode     which mode's levels (default all); --levels a number or a range (default all of
//              the mode); --jobs how many processes share the levels (default 1);
//   --pending  the list of levels still waiting for their redesign (they keep only the basic
//              rules: the hint wins, air swipes lose);
//   --table    writes the difficulty table (markdown) of the proved levels there;
//   --quiet    prints only the levels with problems and the summary.
// Exit code 0 when no level breaks a rule, 1 when one does, 2 on bad arguments.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_data.h"
#include "engine/core/log.h"
#include "game/shell/const.h"
#include "tools/levelprove/cut_prover.h"
#include "tools/levelprove/difficulty_summary.h"
#include "tools/levelprove/drawpath_prover.h"
#include "tools/levelprove/gadget_order.h"
#include "tools/levelprove/level_set.h"

namespace lp = flushline::levelprove;
using json = nlohmann::json;

namespace {

// One level to prove; prove() sends every mode but "pvp" to the cut prover.
struct Job {
  std::string mode;
  int level;
};

// Carries every field of a report from a worker to the parent. A field added to LevelReport has to
// be added here and in fromJson under the same key, or it arrives with its default value when the
// levels are shared among workers.
json toJson(const lp::LevelReport& r) {
  json parts = json::array();
  for (const lp::LayoutPart& p : r.layout) parts.push_back({p.kind, p.at.x, p.at.y});
  return {{"mode", r.mode},
          {"level", r.level},
          {"design", r.design},
          {"gadgets", r.gadgets},
          {"gadgetKinds", r.gadgetKinds},
          {"clearance", r.clearance},
          {"attacksTried", r.attacksTried},
          {"attacksLost", r.attacksLost},
          {"hintWins", r.hintWins},
          {"characters", r.characters},
          {"bends", r.bends},
          {"straightTouch", r.straightTouch},
          {"hazards", r.hazards},
          {"hazardsCrossing", r.hazardsCrossing},
          {"straightWins", r.straightWins},
          {"bendWins", r.bendWins},
          {"cuts", r.cuts},
          {"swipeWins", r.swipeWins},
          {"swipeWinsAll", r.swipeWinsAll},
          {"swipePositions", r.swipePositions},
          {"layout", parts},
          {"problems", r.problems},
          {"basics", r.basics},
          {"notes", r.notes}};
}

// A missing key gives the default named here, but a value of the wrong type throws. Layout parts
// are read by position, as toJson writes them: kind, x, y.
lp::LevelReport fromJson(const json& j) {
  lp::LevelReport r;
  r.mode = j.value("mode", "");
  r.level = j.value("level", 0);
  r.design = j.value("design", 0);
  r.gadgets = j.value("gadgets", 0);
  r.gadgetKinds = j.value("gadgetKinds", std::vector<std::string>());
  r.clearance = j.value("clearance", 0.0f);
  r.attacksTried = j.value("attacksTried", 0);
  r.attacksLost = j.value("attacksLost", 0);
  r.hintWins = j.value("hintWins", false);
  r.characters = j.value("characters", 0);
  r.bends = j.value("bends", 0);
  r.straightTouch = j.value("straightTouch", 0);
  r.hazards = j.value("hazards", 0);
  r.hazardsCrossing = j.value("hazardsCrossing", 0);
  r.straightWins = j.value("straightWins", 0);
  r.bendWins = j.value("bendWins", 0);
  r.cuts = j.value("cuts", 0);
  r.swipeWins = j.value("swipeWins", 0);
  r.swipeWinsAll = j.value("swipeWinsAll", 0);
  r.swipePositions = j.value("swipePositions", 0);
  for (const json& p : j.value("layout", json::array()))
    r.layout.push_back({p[0].get<std::string>(), {p[1].get<float>(), p[2].get<float>()}});
  r.problems = j.value("problems", std::vector<std::string>());
  r.basics = j.value("basics", std::vector<std::string>());
  r.notes = j.value("notes", std::vector<std::string>());
  return r;
}

lp::LevelReport prove(const Job& job) {
  return job.mode == "pvp" ? lp::ProveDrawPathLevel(job.level) : lp::ProveCutLevel(job.level);
}

/// Proves the jobs in `workers` processes, each taking every workers-th job; the reports come
/// back through pipes as JSON lines. A worker that dies leaves its levels reported as broken.
std::vector<lp::LevelReport> proveAll(const std::vector<Job>& jobs, int workers) {
  // With one worker the levels run in this process, without JSON or pipes, so there is no fallback
  // report for a level that brings the process down.
  if (workers <= 1) {
    std::vector<lp::LevelReport> out;
    for (const Job& j : jobs) out.push_back(prove(j));
    return out;
  }
  std::vector<std::pair<pid_t, int>> children;
  for (int w = 0; w < workers; ++w) {
    int fds[2];
    // When a pipe or a fork fails, the workers already started still do their own share; the jobs
    // of the others end up with the fallback report below.
    if (pipe(fds) != 0) break;
    pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      FILE* out = fdopen(fds[1], "w");
      // With 3 workers, worker 1 takes jobs 1, 4, 7 and so on, counted from 0. dump() without an
      // indent escapes line breaks inside strings, so each report stays on one line, as the
      // parent's getline needs.
      for (size_t i = w; i < jobs.size(); i += workers)
        std::fprintf(out, "%s\n", toJson(prove(jobs[i])).dump().c_str());
      // _exit does not flush stdio, so fclose has to send the buffered lines first.
      std::fclose(out);
      _exit(0);
    }
    // Closed before the next fork, so that no later worker inherits this write end; a copy left
    // open would hide the end of the pipe from the parent.
    close(fds[1]);
    if (pid < 0) {
      close(fds[0]);
      break;
    }
    children.push_back({pid, fds[0]});
  }
  // Both modes number their levels from 1, so the key needs the mode as well.
  std::map<std::pair<std::string, int>, lp::LevelReport> got;
  // The pipes are emptied one after another. A worker whose pipe is full waits in its write until
  // its turn comes, and it is reaped only after its pipe has ended, so the two sides do not wait
  // for each other.
  for (auto [pid, fd] : children) {
    std::string text;
    char buf[65536];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) text.append(buf, size_t(n));
    close(fd);
    int status = 0;
    waitpid(pid, &status, 0);
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
      // Parsing runs with exceptions off: a last line cut short by a dying worker is discarded,
      // and its level then counts as missing.
      json j = json::parse(line, nullptr, false);
      if (j.is_discarded()) continue;
      lp::LevelReport r = fromJson(j);
      got[{r.mode, r.level}] = r;
    }
  }
  // Going through `jobs` restores their order whichever worker sent a report, which keeps the
  // levels of each mode ascending.
  std::vector<lp::LevelReport> out;
  for (const Job& j : jobs) {
    auto it = got.find({j.mode, j.level});
    if (it != got.end()) {
      out.push_back(it->second);
      continue;
    }
    lp::LevelReport r;
    r.mode = j.mode;
    r.level = j.level;
    // Recorded as basic, so the level counts as broken even when it is on the pending list.
    r.basic("the prover's worker for this level stopped without a report");
    out.push_back(r);
  }
  return out;
}

// Returns the exit code for bad arguments, so that main can leave with one return statement.
int usage(const std::string& why) {
  std::cerr << "levelprove: " << why << "\n"
            << "usage: levelprove [--mode pvp|pve|all] [--levels 3-20] [--jobs N] "
               "[--pending FILE] [--table FILE] [--quiet]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = "all", levels, pendingFile, tableFile;
  int workers = 1;
  bool quiet = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the argument after the current one and moves `i` onto it, so the loop does not read it
    // as an option; false, with `i` unmoved, when there is none.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string jobs;
    if (a == "--quiet") {
      quiet = true;
    } else if (a == "--mode") {
      if (!value(mode) || (mode != "pvp" && mode != "pve" && mode != "all"))
        return usage("--mode takes pvp, pve or all");
    } else if (a == "--levels") {
      if (!value(levels)) return usage("--levels takes a number or a range");
    } else if (a == "--pending") {
      if (!value(pendingFile)) return usage("--pending takes a file");
    } else if (a == "--table") {
      if (!value(tableFile)) return usage("--table takes a file");
    } else if (a == "--jobs") {
      // The length and the digits are checked before stoi runs, so it can neither throw nor
      // overflow.
      if (!value(jobs) || jobs.empty() || jobs.size() > 2 ||
          jobs.find_first_not_of("0123456789") != std::string::npos || std::stoi(jobs) < 1)
        return usage("--jobs takes a number from 1 to 99");
      workers = std::stoi(jobs);
    } else {
      return usage("unknown argument \"" + a + "\"");
    }
  }
  std::map<std::string, std::set<int>> pending;
  if (!pendingFile.empty()) {
    std::ifstream in(pendingFile);
    if (!in) return usage("cannot read " + pendingFile);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string error;
    pending = lp::ParsePending(ss.str(), error);
    // An empty list is valid, so the error text, not an empty map, tells that parsing failed.
    if (!error.empty()) return usage(pendingFile + ": " + error);
  }
  std::vector<std::string> modes;
  if (mode != "pve") modes.push_back("pvp");
  if (mode != "pvp") modes.push_back("pve");
  std::vector<Job> jobs;
  for (const std::string& m : modes) {
    int count = m == "pvp" ? flushline::Const::MaxPvPLevel : flushline::Const::MaxPvELevel;
    std::vector<int> numbers;
    if (levels.empty()) {
      for (int n = 1; n <= count; ++n) numbers.push_back(n);
    } else {
      std::string error;
      numbers = lp::ParseRange(levels, error);
      if (numbers.empty()) return usage(error);
    }
    // One --levels range serves both modes, so numbers past a mode's last level are dropped here.
    for (int n : numbers)
      if (n <= count) jobs.push_back({m, n});
  }
  // The game's data: the build folder the prover was built in.
  fl::app::useGameData(FLUSHLINE_BINARY_DIR);
  // The game's own log lines are not the prover's output.
  fl::log::setSink([](fl::LogLevel, std::string_view) {});

  // The workers are forked in here, so the data folder and the silent log sink have to be set
  // before this call for them to inherit both.
  std::vector<lp::LevelReport> all = proveAll(jobs, workers);
  int broken = 0;
  std::ostringstream table;
  for (const std::string& m : modes) {
    std::vector<lp::LevelReport> reports;
    for (const lp::LevelReport& r : all)
      if (r.mode == m) reports.push_back(r);
    if (reports.empty()) continue;
    // CheckGadgetOrder relies on the ascending levels of one mode. ExcusePending comes last, so
    // that it can also move what the two checks added for pending levels to the notes.
    lp::CheckAcrossLevels(reports, pending[m]);
    lp::CheckGadgetOrder(reports);
    lp::ExcusePending(reports, pending[m]);
    int tried = 0, lost = 0;
    table << "\n"
          << (m == "pvp" ? "Draw-path" : "Cut") << " levels, by tens:\n\n"
          << lp::DifficultyByTens(reports) << "\n"
          << (m == "pvp" ? "Draw-path" : "Cut") << " levels:\n\n"
          << lp::LevelReport::tableHeader(m);
    for (const lp::LevelReport& r : reports) {
      tried += r.attacksTried;
      lost += r.attacksLost;
      // Adds 1 for a level that still has a problem after the excuses, so problems turned into
      // notes do not affect the exit code.
      broken += !r.problems.empty();
      table << r.tableRow();
      if (!quiet || !r.problems.empty()) std::cout << r.text();
    }
    // The pending count covers the whole list for the mode, also when --levels picks only some of
    // it.
    std::cout << m << ": " << reports.size() << " levels, " << lost << " of " << tried
              << " naive attempts lost, " << pending[m].size() << " levels pending redesign\n";
  }
  if (!tableFile.empty()) std::ofstream(tableFile) << table.str();
  if (broken) {
    std::cout << broken << " levels break a rule\n";
    return 1;
  }
  std::cout << "every level keeps the rules\n";
  return 0;
}
