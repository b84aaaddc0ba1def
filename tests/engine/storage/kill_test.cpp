// A writer killed at random moments must never leave a torn store behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>

#include "engine/storage/stored_settings.h"
#include "store_fixture.h"

namespace fl::test {
namespace {

// The long text written for counter n: "n;" repeated past a few pages' size, so that a
// half-written value would show as a wrong text. Counter 0 (never written) has no text.
std::string textFor(int n) {
  if (n == 0) return "";
  std::string unit = std::to_string(n) + ";";
  std::string text;
  while (text.size() < 30000) text += unit;
  return text;
}

// Runs in the forked child until killed: writes each count to three keys in the order count,
// text, half, starting with the stored count so that a count the last writer left half done
// is finished before the next one begins. `grouped`: the three writes of a count are one
// transaction.
[[noreturn]] void writeForever(const std::string& dir, bool grouped, int ready) {
  log::setSink([](LogLevel, std::string_view) {});
  StoredSettings store(dir);
  if (!store.savesToFile()) _exit(3);
  (void)!write(ready, "R", 1);  // the random delay starts once the store is open
  for (int n = store.getInt("count");; ++n) {
    std::optional<StoredSettings::Transaction> group;
    if (grouped) group.emplace(store);
    store.setInt("count", n);
    store.setString("text", textFor(n));
    store.setFloat("half", n * 0.5f);
  }
}

class KilledWriter : public ::testing::TestWithParam<bool> {};

TEST_P(KilledWriter, NeverLeavesATornStoreAndTheCounterNeverGoesBack) {
  const bool grouped = GetParam();
  TempFolder dir;
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> delayUs(300, 8000);

  int last = 0;
  int advanced = 0;
  int stalled = 0;  // rounds in a row that wrote nothing: a busy machine needs longer delays
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) writeForever(dir.path(), grouped, ready[1]);
    close(ready[1]);
    char r = 0;
    EXPECT_EQ(read(ready[0], &r, 1), 1) << "the writer could not open the store";
    close(ready[0]);
    usleep(static_cast<useconds_t>(delayUs(rng) * (1 + std::min(stalled, 20))));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;

    ErrorLog errors;
    StoredSettings store(dir.path());
    ASSERT_EQ(store.path(), dir / "settings.db");
    int count = store.getInt("count");
    std::string text = store.getString("text");
    int textCount = text.empty() ? 0 : std::stoi(text);
    int halfCount = static_cast<int>(store.getFloat("half") * 2);
    ASSERT_TRUE(errors.lines.empty()) << errors.lines.front();
    ASSERT_EQ(text, textFor(textCount)) << "half-written text";
    // Written in the order count, text, half: a kill between them leaves each at most one
    // count behind the key written before it; a group lands whole.
    if (grouped)
      EXPECT_TRUE(count == textCount && textCount == halfCount)
          << "torn group: count " << count << ", text " << textCount << ", half " << halfCount;
    else
      EXPECT_TRUE(count >= textCount && textCount >= halfCount && halfCount >= count - 1)
          << "count " << count << ", text " << textCount << ", half " << halfCount;
    ASSERT_GE(count, last) << "the counter went back";
    if (count > last) ++advanced;
    stalled = count > last ? 0 : stalled + 1;
    last = count;
  }
  EXPECT_GT(advanced, 0) << "the writer never got to write";
}

INSTANTIATE_TEST_SUITE_P(Writes, KilledWriter, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Grouped" : "OneByOne"; });

}  // namespace
}  // namespace fl::test
