// Grouped writes, two processes on one data folder, a file that cannot be written, links.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/storage/stored_settings.h"
#include "store_fixture.h"

namespace fl::test {
namespace {
namespace fs = std::filesystem;

// --- grouped writes -------------------------------------------------------------------------

TEST(Transaction, ReadsInsideSeeTheGroupAndTheNextRunSeesAllOfIt) {
  TempFolder dir;
  ErrorLog errors;
  {
    StoredSettings store(dir.path());
    // Declared after the store and so destroyed before it: the group ends while the store is still
    // open, and only then does the store close.
    StoredSettings::Transaction outer(store);
    store.setInt("coins", 400);
    {
      StoredSettings::Transaction inner(store);
      store.setString("ownSkins", "1_2_3");
      EXPECT_EQ(store.getString("ownSkins"), "1_2_3");
    }
    store.deleteKey("coins");
    store.setInt("coins", 500);
    EXPECT_EQ(store.getInt("coins"), 500);
  }
  StoredSettings again(dir.path());
  EXPECT_EQ(again.getInt("coins"), 500);
  EXPECT_EQ(again.getString("ownSkins"), "1_2_3");
  EXPECT_TRUE(errors.lines.empty()) << errors.lines.front();
}

TEST(Transaction, AnOpenGroupIsInvisibleToAnotherReaderUntilItsOutermostEnd) {
  TempFolder dir;
  StoredSettings store(dir.path());
  StoredSettings reader(dir.path());  // one process: the two share the folder
  store.setInt("level", 3);
  {
    StoredSettings::Transaction outer(store);
    store.setInt("level", 4);
    {
      StoredSettings::Transaction inner(store);
      store.setInt("coins", 100);
    }
    EXPECT_EQ(reader.getInt("level"), 3) << "an inner end does not commit";
    EXPECT_FALSE(reader.hasKey("coins"));
  }
  EXPECT_EQ(reader.getInt("level"), 4);
  EXPECT_EQ(reader.getInt("coins"), 100);
}

// --- two processes on one folder ------------------------------------------------------------

// A child process that opens the folder's store, writes level 41 and holds the store open
// until the parent writes to `release` (or 10 s pass).
class OtherProcess {
 public:
  // Returns in the parent only after the child has sent its byte, so by then the child has opened
  // the store and made its first write. The byte also carries the child's savesToFile() answer, as
  // y or n.
  explicit OtherProcess(const std::string& dir) {
    int ready[2], release[2];
    EXPECT_EQ(pipe(ready), 0);
    EXPECT_EQ(pipe(release), 0);
    pid_ = fork();
    if (pid_ == 0) {
      log::setSink([](LogLevel, std::string_view) {});
      // Each process closes the pipe ends it does not use. If the child kept its copy of
      // release[1], its read below could not see end of file when the parent goes away.
      close(ready[0]);
      close(release[1]);
      {
        StoredSettings store(dir);
        store.setInt("curPvPLev", 41);
        char c = store.savesToFile() ? 'y' : 'n';
        (void)!write(ready[1], &c, 1);
        // SIGALRM ends the child by default, so it cannot wait forever for its release. A child
        // ended this way fails the exit check in finish().
        alarm(10);
        (void)!read(release[0], &c, 1);
        // By now the test's second store has come and gone; this value shows that the holder can
        // still save.
        store.setInt("afterRelease", 1);
      }
      // _exit runs no destructors, which is why the store sits in its own block; it also skips the
      // exit handlers and buffered output copied from the test process.
      _exit(0);
    }
    // With the parent's copy closed, the read below returns 0 instead of blocking if the child
    // ends before it writes.
    close(ready[1]);
    close(release[0]);
    release_ = release[1];
    char c = 0;
    EXPECT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
    EXPECT_EQ(c, 'y') << "the first process saves to its file";
  }
  ~OtherProcess() { finish(); }
  void finish() {
    // Makes a second call do nothing: a test may call finish() early, and the destructor calls it
    // again.
    if (pid_ <= 0) return;
    (void)!write(release_, "x", 1);
    close(release_);
    int status = 0;
    // Once this returns, the child has closed its store, so the caller can open the folder and
    // expect to save to it.
    waitpid(pid_, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
};

TEST(TwoProcesses, TheSecondReadsTheProgressSaysItIsNotSavedAndOverwritesNothing) {
  TempFolder dir;
  OtherProcess first(dir.path());
  {
    ErrorLog errors;
    StoredSettings second(dir.path());
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("in use by another running game"), std::string::npos)
        << errors.lines[0];
    EXPECT_FALSE(second.savesToFile());
    EXPECT_EQ(second.getInt("curPvPLev"), 41) << "the second sees the progress as it stands";
    second.setInt("curPvPLev", 2);
    EXPECT_EQ(second.getInt("curPvPLev"), 2);
    EXPECT_EQ(errors.lines.size(), 1u) << "said once";
  }
  first.finish();
  StoredSettings next(dir.path());
  EXPECT_TRUE(next.savesToFile()) << "the folder is free once the first process ends";
  EXPECT_EQ(next.getInt("curPvPLev"), 41) << "the second process overwrote the first";
  EXPECT_EQ(next.getInt("afterRelease"), 1);
}

TEST(TwoProcesses, AKilledHolderFreesTheFolder) {
  TempFolder dir;
  int written[2];
  ASSERT_EQ(pipe(written), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    log::setSink([](LogLevel, std::string_view) {});
    StoredSettings store(dir.path());
    // Outside a group, so the value has to be in the file once the call returns; the kill leaves
    // no chance for a later save.
    store.setInt("curPvPLev", 7);
    (void)!write(written[1], "W", 1);
    alarm(10);
    for (;;) pause();
  }
  // Wait until the child's write has returned, then kill it while it holds the folder.
  close(written[1]);
  char w = 0;
  EXPECT_EQ(read(written[0], &w, 1), 1) << "the child could not write";
  close(written[0]);
  ASSERT_EQ(kill(child, SIGKILL), 0);
  // kill() only sends the signal. Once waitpid() returns the child is gone, and with it its hold
  // on the folder.
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  ErrorLog errors;
  StoredSettings store(dir.path());
  EXPECT_TRUE(store.savesToFile());
  EXPECT_EQ(store.getInt("curPvPLev"), 7);
  EXPECT_TRUE(errors.lines.empty()) << errors.lines.front();
}

// --- a file that cannot be written ----------------------------------------------------------

// While alive, no file of this process can grow (as on a full disk); writes past the end fail
// with EFBIG instead of raising SIGXFSZ.
class DiskFull {
 public:
  DiskFull() {
    previous_ = signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &saved_);
    // Only the soft limit drops to 0; the hard limit keeps its value, so the process may raise the
    // soft one again in end().
    rlimit none = saved_;
    none.rlim_cur = 0;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
  }
  ~DiskFull() { end(); }
  void end() {
    if (ended_) return;
    ended_ = true;
    // The limit is lifted before the old signal handling returns, so no write can meet a limit of
    // 0 while SIGXFSZ may still end the process.
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, previous_);
  }

 private:
  rlimit saved_{};
  sighandler_t previous_;
  bool ended_ = false;
};

TEST(UnwritableStore, AFullDiskAtStartKeepsTheProgressAndSavesOnceSpaceReturns) {
  TempFolder dir;
  {
    StoredSettings store(dir.path());
    store.setInt("curPvPLev", 34);
    store.setString("ownSkins", std::string(20000, '1'));
  }
  ErrorLog errors;
  {
    DiskFull full;
    StoredSettings store(dir.path());
    EXPECT_EQ(store.getInt("curPvPLev"), 34) << "started as a fresh player";
    EXPECT_EQ(store.getString("ownSkins").size(), 20000u);
    EXPECT_FALSE(store.savesToFile());
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("cannot be saved"), std::string::npos) << errors.lines[0];
    store.setInt("curPvPLev", 35);
    store.setString("bigger", std::string(50000, 'b'));
    EXPECT_EQ(store.getInt("curPvPLev"), 35);
    EXPECT_EQ(errors.lines.size(), 1u) << "said once, not at every write";
    full.end();
    store.setInt("ownGoldCoins", 300);  // space is back: this commit saves everything
    EXPECT_TRUE(store.savesToFile());
  }
  StoredSettings next(dir.path());
  EXPECT_EQ(next.getInt("curPvPLev"), 35);
  EXPECT_EQ(next.getInt("ownGoldCoins"), 300);
  EXPECT_EQ(next.getString("bigger").size(), 50000u);
  EXPECT_EQ(next.getString("ownSkins").size(), 20000u);
}

TEST(UnwritableStore, ADiskFillingUpMidGroupKeepsTheWholeGroupAndSavesItLater) {
  TempFolder dir;
  ErrorLog errors;
  {
    StoredSettings store(dir.path());
    store.setInt("ownGoldCoins", 500);
    // Puts 500 in the file before the limit drops; the peek below relies on finding it there.
    ASSERT_TRUE(store.save());
    DiskFull full;
    {
      StoredSettings::Transaction purchase(store);
      store.setInt("ownGoldCoins", 0);
      store.setString("ownSkins", "1_2_" + std::string(100000, '3'));
    }
    EXPECT_EQ(errors.lines.size(), 1u);
    EXPECT_EQ(store.getInt("ownGoldCoins"), 0);
    // The four characters of "1_2_" plus 100000 more make 100004.
    EXPECT_EQ(store.getString("ownSkins").size(), 100004u) << "the group stays whole in memory";
    {
      // A second store on the folder shows what the file holds, while `store` answers with the
      // group it could not write.
      StoredSettings peek(dir.path());
      EXPECT_EQ(peek.getInt("ownGoldCoins"), 500) << "the file holds no part of the group";
      EXPECT_FALSE(peek.hasKey("ownSkins"));
    }
    full.end();
    EXPECT_TRUE(store.save());
  }
  StoredSettings next(dir.path());
  EXPECT_EQ(next.getInt("ownGoldCoins"), 0);
  EXPECT_EQ(next.getString("ownSkins").size(), 100004u);
}

// --- links ----------------------------------------------------------------------------------

TEST(StoreLinks, AStoreFileThatIsALinkIsNotFollowed) {
  TempFolder dir, elsewhere;
  { StoredSettings(elsewhere.path()).setInt("coins", 5); }
  fs::create_directory(dir / "data");
  fs::create_symlink(elsewhere / "settings.db", dir / "data/settings.db");
  {
    ErrorLog errors;
    StoredSettings store(dir / "data");
    EXPECT_FALSE(errors.lines.empty());
    EXPECT_FALSE(store.savesToFile());
    // If the link were followed, this 9 would replace the 5 in the other folder. The link itself
    // must also survive and not give way to a new file.
    store.setInt("coins", 9);
  }
  EXPECT_TRUE(fs::is_symlink(dir / "data/settings.db"));
  EXPECT_EQ(StoredSettings(elsewhere.path()).getInt("coins"), 5) << "written through the link";
}

}  // namespace
}  // namespace fl::test
