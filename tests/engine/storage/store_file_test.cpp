/*
 * Checks where saved settings land on disk, who may read them, and what happens when the file
 * found there is unusable. The folder tests compare path strings only; the others build a real
 * store in a temporary folder, close it by leaving its scope, and open it again to see what
 * persisted. Damaged files come from a table of makers, each paired with whether the store must
 * set the file aside. The error log is read alongside the files, so an unexpected message fails a
 * case just as a wrong value does.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "engine/platform/application.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/stored_settings.h"
#include "store_fixture.h"

namespace fl::test {
namespace {
namespace fs = std::filesystem;

// Masks off the file type bits but keeps setuid, setgid and sticky, so comparing with 0600 also
// rules those out. A failed stat records a failure and returns 0, since the struct starts zeroed.
mode_t modeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

// A file that can't be opened reads as an empty string, the same as an empty file.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream closes at the end of the statement, so the bytes are on file before the
// caller's next step.
void writeAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Sorted because directory iteration has no defined order.
std::vector<std::string> asideFiles(const std::string& dir) {
  std::vector<std::string> found;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().find(".corrupt-") != std::string::npos)
      found.push_back(e.path().string());
  std::sort(found.begin(), found.end());
  return found;
}

// --- where the data folder is ---------------------------------------------------------------

struct FolderCase {
  // Null stands for an unset variable, "" for one set to nothing.
  const char* xdg;
  const char* home;
  const char* expected;
};

TEST(DataFolder, FollowsXdgDataHomeElseHome) {
  const FolderCase cases[] = {
      {"/x/data", "/home/u", "/x/data/flushline"},
      {"/x/data/", "/home/u", "/x/data/flushline"},
      {nullptr, "/home/u", "/home/u/.local/share/flushline"},
      {"", "/home/u", "/home/u/.local/share/flushline"},
      {"relative/data", "/home/u", "/home/u/.local/share/flushline"},
      {nullptr, "/home/u/", "/home/u/.local/share/flushline"},
      {nullptr, "/", "/.local/share/flushline"},
      {"/x/data", nullptr, "/x/data/flushline"},
      {nullptr, nullptr, ""},
      {nullptr, "", ""},
  };
  for (const FolderCase& c : cases)
    EXPECT_EQ(defaultDataFolder(c.xdg, c.home, "flushline"), c.expected)
        << (c.xdg ? c.xdg : "(unset)") << " | " << (c.home ? c.home : "(unset)");
}

TEST(DataFolder, NeedsTheProductsFolderName) {
  EXPECT_EQ(defaultDataFolder("/x/data", "/home/u", ""), "");
}

TEST(DataFolder, TheAppsDataDirWinsElseTheProductsFolder) {
  application::setProductFolder("someproduct");
  application::setDataDir("/given/by/the/app");
  EXPECT_EQ(dataFolder(), "/given/by/the/app");
  application::setDataDir("");
  // The fallback depends on the environment of the run, so only the product's folder name in it
  // can be checked.
  EXPECT_NE(dataFolder(), "/given/by/the/app");
  EXPECT_NE(dataFolder().find("someproduct"), std::string::npos);
  application::setProductFolder("");
}

// --- owner-only folder and file -------------------------------------------------------------

class StoreFile : public ::testing::Test {
 protected:
  TempFolder dir;
  ErrorLog errors;
};

TEST_F(StoreFile, NewFoldersAreOwnerOnlyAndTheFileIsOwnerOnlyWhateverTheUmask) {
  // With no bits masked, the modes seen below are the ones the store itself asks for. The umask
  // belongs to the whole process, so it is put back afterwards.
  mode_t old = ::umask(0);  // the most permissive umask a user could have
  {
    StoredSettings store(dir / "a/b");
    store.setInt("coins", 1);  // the write-ahead log exists while the store is open
    EXPECT_EQ(modeOf(dir / "a"), 0700u);
    EXPECT_EQ(modeOf(dir / "a/b"), 0700u);
    EXPECT_EQ(modeOf(dir / "a/b/settings.db"), 0600u);
    EXPECT_EQ(modeOf(dir / "a/b/settings.db-wal"), 0600u);
  }
  ::umask(old);
  EXPECT_TRUE(errors.lines.empty());
}

TEST_F(StoreFile, AnExistingFileReadableByOthersIsMadeOwnerOnly) {
  { StoredSettings(dir.path()).setInt("coins", 3); }
  ASSERT_EQ(::chmod((dir / "settings.db").c_str(), 0644), 0);
  StoredSettings store(dir.path());
  EXPECT_EQ(modeOf(dir / "settings.db"), 0600u);
  EXPECT_EQ(store.getInt("coins"), 3);
}

TEST_F(StoreFile, AFolderThatCannotBeMadeKeepsSettingsInMemory) {
  // A regular file in the middle of the path makes folder creation fail even for root, which a
  // permission bit would not.
  writeAll(dir / "file", "a regular file where a folder should be");
  StoredSettings store(dir / "file/sub");
  EXPECT_FALSE(errors.lines.empty());
  EXPECT_EQ(store.path(), "");
  store.setInt("coins", 5);
  EXPECT_EQ(store.getInt("coins"), 5);
  EXPECT_FALSE(store.save());
}

// --- bad files on disk ----------------------------------------------------------------------

// Fills a store with enough rows to span many pages, then closes it.
void writeGoodStore(const std::string& dir) {
  StoredSettings store(dir);
  // About 100,000 bytes of values, so cutting or scrambling the file hits stored rows.
  for (int i = 0; i < 200; ++i) store.setString("key" + std::to_string(i), std::string(500, 'v'));
  store.setInt("coins", 77);
}

struct BadFile {
  const char* name;
  std::function<void(const TempFolder&)> make;
  bool movedAside;  // false: the file is usable as it is
};

const BadFile kBadFiles[] = {
    {"text instead of a database",
     [](const TempFolder& d) { writeAll(d / "settings.db", std::string(4000, '#') + "\n"); }, true},
    {"a database header and nothing else",
     [](const TempFolder& d) { writeAll(d / "settings.db", std::string("SQLite format 3\0", 16)); },
     true},
    {"a store cut in half",
     [](const TempFolder& d) {
       writeGoodStore(d.path());
       fs::resize_file(d / "settings.db", fs::file_size(d / "settings.db") / 2);
     },
     true},
    {"a store with scrambled pages",
     [](const TempFolder& d) {
       writeGoodStore(d.path());
       std::string bytes = readAll(d / "settings.db");
       // Leaves the first 4096 bytes intact and overwrites every seventh byte after them with the
       // low byte of i * 131: 0 at 4096, 149 at 4103.
       for (size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(i * 131);
       writeAll(d / "settings.db", bytes);
     },
     true},
    {"a database whose settings table has other columns",
     [](const TempFolder& d) {
       sqlite3* db = nullptr;
       sqlite3_open((d / "settings.db").c_str(), &db);
       // A valid database that opens normally; only its columns give it away.
       sqlite3_exec(db, "CREATE TABLE settings (name, data)", nullptr, nullptr, nullptr);
       sqlite3_close(db);
     },
     true},
    {"an empty file", [](const TempFolder& d) { writeAll(d / "settings.db", ""); }, false},
    {"a garbage log beside a good store",
     [](const TempFolder& d) {
       writeGoodStore(d.path());
       writeAll(d / "settings.db-wal", std::string(10000, '\x5a'));
     },
     false},
};

TEST_F(StoreFile, AnUnreadableFileIsMovedAsideWithOneErrorAndTheStoreStartsEmpty) {
  for (const BadFile& bad : kBadFiles) {
    SCOPED_TRACE(bad.name);
    TempFolder d;
    bad.make(d);
    // Read before the store opens, because opening may move this file and put a new one under the
    // same name.
    std::string before = readAll(d / "settings.db");
    errors.lines.clear();
    {
      StoredSettings store(d.path());
      EXPECT_EQ(store.path(), d / "settings.db");
      if (bad.movedAside) {
        EXPECT_EQ(errors.lines.size(), 1u);
        auto aside = asideFiles(d.path());
        // Guards the aside[0] below; a failure here ends the whole test, not just this case.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(readAll(aside[0]) == before) << "the bad file is kept as it was";
        EXPECT_TRUE(store.all().empty());
      } else {
        EXPECT_TRUE(errors.lines.empty()) << errors.lines.front();
        EXPECT_TRUE(asideFiles(d.path()).empty());
      }
      store.setInt("after", 9);
    }
    StoredSettings again(d.path());
    EXPECT_EQ(again.getInt("after"), 9) << "the new store persists";
    // The empty file is also kept in place but never held coins, so it is left out.
    if (!bad.movedAside && !before.empty()) {
      EXPECT_EQ(again.getInt("coins"), 77) << "a good store keeps its values";
    }
    // Reopening must not set anything else aside.
    EXPECT_EQ(asideFiles(d.path()).size(), bad.movedAside ? 1u : 0u);
  }
}

TEST_F(StoreFile, ASecondBadFileIsMovedAsideBesideTheFirst) {
  // The second round overwrites the fresh store left by the first. Both files must survive, so the
  // two aside names have to differ even when made moments apart.
  for (int i = 0; i < 2; ++i) {
    writeAll(dir / "settings.db",
             "not a database, take " + std::to_string(i) + std::string(200, '#'));
    StoredSettings store(dir.path());
  }
  EXPECT_EQ(asideFiles(dir.path()).size(), 2u);
  EXPECT_EQ(errors.lines.size(), 2u);
}

}  // namespace
}  // namespace fl::test
