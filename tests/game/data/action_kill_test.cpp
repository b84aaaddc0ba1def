// The game killed at random moments while it wins levels, buys skins, skips and signs in: each
// action's saved change is whole or absent, and the stored level never goes back.
//
// The booted game is the template: each round forks a player from it that reopens the store and
// plays actions until it is killed. Before an action the player reports its name, after it the
// whole store; what the store holds after the kill must be the last reported store, or (when an
// action was under way) the store that action makes from it, which a second fork of the template
// plays to its end. FLUSHLINE_KILLS sets the number of kills (default 150).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/storage/stored_settings.h"
#include "game/data/data_manager.h"
#include "game/screens/game_over_ui.h"
#include "game/screens/sign_ui.h"
#include "game/screens/skin_ui.h"
#include "game/screens/ui_manager.h"
#include "game/shell/game_manager.h"
#include "tests/support/booted_game.h"

namespace flushline {
namespace {

enum class Action { WinDrawPath, WinCut, Buy, Skip, NewDay, SignIn };
constexpr size_t kActionsPerRound = 24;
constexpr Action kActions[] = {Action::WinDrawPath, Action::Buy,    Action::WinCut,
                               Action::Skip,        Action::NewDay, Action::SignIn};

// The whole store as one line: key, type and text of every setting in key order.
std::string snapshot(const fl::StoredSettings& store) {
  std::string line;
  for (const fl::StoredSetting& s : store.all())
    line +=
        s.key + "\x1f" + std::string(fl::settingTypeName(s.type())) + "\x1f" + s.text() + "\x1e";
  return line;
}

// Writes a snapshot back into `store` as one group.
void restore(fl::StoredSettings& store, const std::string& line) {
  fl::StoredSettings::Transaction whole(store);
  store.deleteAll();
  std::istringstream in(line);
  std::string entry;
  while (std::getline(in, entry, '\x1e')) {
    size_t a = entry.find('\x1f'), b = entry.find('\x1f', a + 1);
    std::string key = entry.substr(0, a), type = entry.substr(a + 1, b - a - 1),
                text = entry.substr(b + 1);
    if (type == "int")
      store.setInt(key, std::stoi(text));
    else if (type == "float")
      store.setFloat(key, std::stof(text));
    else
      store.setString(key, text);
  }
}

int intIn(const std::string& line, const std::string& key) {
  size_t at = line.find(key + "\x1fint\x1f");
  return at == std::string::npos ? 0 : std::atoi(line.c_str() + at + key.size() + 5);
}

class KilledPlayer : public ::testing::Test, public fl::test::BootedGame {
 protected:
  KilledPlayer() : BootedGame("flushline-kill") {}

  void SetUp() override {
    fl::log::setSink([](fl::LogLevel, std::string_view) {});
    ASSERT_TRUE(startDrawPath(1));
    finger.step();
    over = static_cast<GameOverUI*>(ui->gameOverUI.get());
    shop = ui->skinUI->node()->getComponent<SkinUI>();
    sign = ui->signUI.get();
    ASSERT_TRUE(over && shop && sign);
    for (fl::Node* screen : {over->node(), shop->node(), sign->node()}) {  // woken as a visit would
      screen->setActive(true);
      screen->setActive(false);
    }
    fl::StoredSettings::closeCurrent();  // every player opens its own
  }
  void TearDown() override { fl::log::setSink({}); }

  DataManager& data() { return *gm->dataManager; }

  void play(Action a) {
    switch (a) {
      case Action::WinDrawPath:
      case Action::WinCut:
        gm->curGameMode = a == Action::WinDrawPath ? GameMode::pvp : GameMode::pve;
        over->isWin = true;
        over->node()->setActive(false);
        over->node()->setActive(true);
        break;
      case Action::Buy:
        for (const SkinData& s : data().skinDatas) {
          bool owned = std::find(data().ownSkins.begin(), data().ownSkins.end(), s.id) !=
                       data().ownSkins.end();
          if (!owned && s.costGoldCoins > 0 && s.costGoldCoins <= data().OwnGoldCoins()) {
            shop->SkinClick(s.id, s);
            break;
          }
        }
        break;
      case Action::Skip:
        gm->curGameMode = GameMode::pvp;
        over->BtnSkip();
        break;
      case Action::NewDay: {
        fl::StoredSettings::Transaction day;
        data().LastSignTime("");
        if (data().HasSignDays() >= 7) data().HasSignDays(0);
        break;
      }
      case Action::SignIn:
        sign->BtnSign();
        break;
    }
  }

  // Opens the store in `dir` for this process and reads the player's data from it.
  fl::StoredSettings& reopen(const std::string& dir) {
    fl::StoredSettings& store = fl::StoredSettings::open(dir);
    if (!store.savesToFile()) _exit(3);
    data().InitGameData();
    return store;
  }

  // The forked player: says when it is ready, then reports each action before it and the whole
  // store after it. A round is a few actions, so that the levels stay far from their wrap.
  [[noreturn]] void player(int out, unsigned seed) {
    alarm(10);
    fl::StoredSettings& store = reopen(folder.string());
    (void)!write(out, "R\n", 2);
    std::mt19937 rng(seed);
    size_t first = rng() % std::size(kActions);
    for (size_t i = first; i < first + kActionsPerRound; ++i) {
      Action a = kActions[i % std::size(kActions)];
      std::string before = "B " + std::to_string(int(a)) + "\n";
      (void)!write(out, before.data(), before.size());
      play(a);
      std::string after = "E " + snapshot(store) + "\n";
      (void)!write(out, after.data(), after.size());
    }
    for (;;) pause();
  }

  // What action `a` makes of the store `from`, played to its end by a fork of the template.
  std::string reference(const std::string& from, Action a) {
    int p[2];
    EXPECT_EQ(pipe(p), 0);
    std::string dir = folder.string() + "-reference";
    pid_t child = fork();
    if (child == 0) {
      close(p[0]);
      alarm(10);
      restore(fl::StoredSettings::open(dir), from);
      fl::StoredSettings& store = reopen(dir);
      play(a);
      std::string line = snapshot(store);
      (void)!write(p[1], line.data(), line.size());
      _exit(0);
    }
    close(p[1]);
    std::string line = readAll(p[0]);
    waitpid(child, nullptr, 0);
    std::filesystem::remove_all(dir);
    return line;
  }

  static std::string readAll(int fd) {
    std::string text;
    char buffer[65536];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, size_t(n));
    close(fd);
    return text;
  }

  // A rich player again once the levels near the end or every skin is owned.
  void refill(fl::StoredSettings& store) {
    fl::StoredSettings::Transaction fresh(store);
    store.setInt("curPvPLev", 1);
    store.setInt("curPvELev", 1);
    store.setInt("ownGoldCoins", 100000);
    store.setString("ownSkins", "");
    store.setFloat("skinProgress", 0);
  }

  GameOverUI* over = nullptr;
  SkinUI* shop = nullptr;
  SignUI* sign = nullptr;
};

TEST_F(KilledPlayer, EveryActionIsWholeOrAbsentAndTheLevelNeverGoesBack) {
  const char* env = std::getenv("FLUSHLINE_KILLS");
  const int kills = env ? std::atoi(env) : 150;
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> delayUs(0, 4000);

  std::string last;  // the store as the previous round left it
  {
    fl::StoredSettings store(folder.string());
    refill(store);
    last = snapshot(store);
  }
  int midAction = 0, actions = 0, referenced = 0;
  for (int round = 0; round < kills; ++round) {
    SCOPED_TRACE("kill " + std::to_string(round));
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(p[0]);
      player(p[1], rng());
    }
    close(p[1]);
    char ready[2] = {};
    ASSERT_EQ(read(p[0], ready, 2), 2) << "the player did not open the store";
    usleep(useconds_t(delayUs(rng)));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the player stopped by itself, status " << status;

    // The last whole store the player reported, and the action it was in when killed.
    std::string reported = last, report = readAll(p[0]);
    int pending = -1;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
      if (lines.eof()) break;  // a line cut by the kill
      if (line.rfind("B ", 0) == 0) pending = std::stoi(line.substr(2));
      if (line.rfind("E ", 0) == 0) {
        reported = line.substr(2);
        pending = -1;
        ++actions;
      }
    }

    fl::StoredSettings store(folder.string());
    ASSERT_TRUE(store.savesToFile());
    std::string now = snapshot(store);
    if (pending >= 0) ++midAction;
    if (now != reported) {
      ASSERT_GE(pending, 0) << "the store changed after the last whole action";
      ++referenced;
      ASSERT_EQ(now, reference(reported, Action(pending)))
          << "torn action " << pending << "\nreported " << reported;
    }
    for (const char* level : {"curPvPLev", "curPvELev"})
      ASSERT_GE(intIn(now, level), intIn(last, level)) << level << " went back";
    if (intIn(now, "curPvPLev") > 30 || intIn(now, "curPvELev") > 30 ||
        intIn(now, "ownGoldCoins") < 5000)
      refill(store);
    last = snapshot(store);
  }
  std::printf("%d kills, %d mid-action, %d whole actions reported, %d checked by a replay\n", kills,
              midAction, actions, referenced);
  EXPECT_GT(actions, 0) << "the player never got to act";
  EXPECT_GT(midAction, 0) << "no kill landed inside an action";
}

}  // namespace
}  // namespace flushline
