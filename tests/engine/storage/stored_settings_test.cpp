/*
 * Checks that the settings store gives back what was put in, within a run and after the store is
 * closed and opened again on the same folder. The fixture supplies a new folder, a capture of
 * error lines and an open store for each test, and its reopen() stands for the next run. Tables of
 * types and of bad rows drive the tests on type changes and malformed data; the bad rows go in
 * through SQLite directly while the store is closed. The last test closes the fixture's store and
 * uses the process-wide one on the same folder.
 */
#include "engine/storage/stored_settings.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>

#include "engine/platform/application.h"
#include "store_fixture.h"

namespace fl::test {
namespace {

class Settings : public ::testing::Test {
 protected:
  StoredSettings& store() { return *store_; }
  /// Closes the store and opens the same folder again, as the next run of the game would.
  StoredSettings& reopen() {
    store_.reset();
    store_.emplace(dir.path());
    return *store_;
  }
  std::string file() const { return dir / "settings.db"; }

  // The order of these three members matters. The store needs the folder's path when it is built,
  // and the capture must already be in place to catch lines from its opening. Destruction runs the
  // other way: the store closes first, then the old log sink returns, then the folder is removed.
  TempFolder dir;
  ErrorLog errors;
  std::optional<StoredSettings> store_{std::in_place, dir.path()};
};

// --- values come back as stored, in this run and the next ---------------------------------

TEST_F(Settings, IntsRoundTrip) {
  const int values[] = {
      0, 1, -1, 42, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
  for (int v : values) {
    store().setInt("k" + std::to_string(v), v);
    // The default 7 is not among the values, so a lost key cannot pass for a stored one.
    EXPECT_EQ(store().getInt("k" + std::to_string(v), 7), v);
  }
  // Opens the store anew for each value, so the later ones have to survive several closings.
  for (int v : values) EXPECT_EQ(reopen().getInt("k" + std::to_string(v), 7), v);
  EXPECT_TRUE(errors.lines.empty());
}

TEST_F(Settings, FloatsKeepTheirExactBits) {
  const float values[] = {0.f,
                          -0.f,
                          0.1f,
                          1.f / 3.f,
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::lowest(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN()};
  // Names the key by the float's bits, since printed text would not tell the values apart:
  // std::to_string gives "0.000000" for both 0 and the smallest denormal. With the bits, 0.f
  // becomes "f0" and -0.f becomes "f2147483648".
  auto key = [](float v) { return "f" + std::to_string(std::bit_cast<uint32_t>(v)); };
  for (float v : values) {
    store().setFloat(key(v), v);
    // Compares bits because == is wrong here both ways: NaN never equals itself, and -0.f equals
    // 0.f.
    EXPECT_EQ(std::bit_cast<uint32_t>(store().getFloat(key(v), 7.f)), std::bit_cast<uint32_t>(v))
        << v;
  }
  reopen();
  for (float v : values)
    EXPECT_EQ(std::bit_cast<uint32_t>(store().getFloat(key(v), 7.f)), std::bit_cast<uint32_t>(v))
        << v;
}

TEST_F(Settings, FiveAdditionsOfAFifthReadBackAsTheirFloatSum) {
  float sum = 0.f;
  for (int i = 0; i < 5; ++i) {
    sum += 0.2f;
    // Each pass reads the stored value, adds to it and stores it again; the first finds no key and
    // starts from the default 0. Any rounding in the store would pile up over the five passes and
    // part from `sum`.
    store().setFloat("progress", store().getFloat("progress") + 0.2f);
  }
  EXPECT_EQ(store().getFloat("progress"), sum);
  EXPECT_EQ(reopen().getFloat("progress"), sum);
  EXPECT_EQ(store().getFloat("progress"), 1.0f);
}

TEST_F(Settings, StringsRoundTripByteForByte) {
  // Covers bytes that careless handling would alter: multi-byte UTF-8, quotes that would end an
  // SQL literal, and a zero byte. That last one needs its explicit length of 10, or the string
  // would stop after "nul".
  const std::string values[] = {"",
                                "plain",
                                "1_4_7",
                                "\xe4\xb8\xad\xe6\x96\x87 and English",
                                std::string("nul\0inside", 10),
                                "'); DROP TABLE settings; --",
                                std::string(100000, 'x')};
  for (size_t i = 0; i < std::size(values); ++i) {
    store().setString("s" + std::to_string(i), values[i]);
    EXPECT_EQ(store().getString("s" + std::to_string(i), "default"), values[i]);
  }
  reopen();
  for (size_t i = 0; i < std::size(values); ++i)
    EXPECT_EQ(store().getString("s" + std::to_string(i), "default"), values[i]) << i;
}

TEST_F(Settings, MissingKeysGiveTheDefault) {
  store().setInt("other", 5);
  EXPECT_EQ(store().getInt("missing", 12), 12);
  EXPECT_EQ(store().getInt("missing"), 0);
  EXPECT_EQ(store().getFloat("missing", 2.5f), 2.5f);
  EXPECT_EQ(store().getFloat("missing"), 0.f);
  EXPECT_EQ(store().getString("missing", "none"), "none");
  EXPECT_EQ(store().getString("missing"), "");
  EXPECT_FALSE(store().hasKey("missing"));
  EXPECT_FALSE(store().hasKey("Other")) << "keys are case-sensitive";
  EXPECT_TRUE(errors.lines.empty());
}

TEST_F(Settings, TheEmptyKeyIsAKeyLikeAnyOther) {
  EXPECT_FALSE(store().hasKey(""));
  store().setString("", "empty key");
  EXPECT_TRUE(store().hasKey(""));
  EXPECT_EQ(reopen().getString(""), "empty key");
}

// --- a key has one type at a time -----------------------------------------------------------

struct Typed {
  const char* name;
  std::function<void(StoredSettings&, const std::string&)> set;
  std::function<bool(StoredSettings&, const std::string&)> readsAsSet;  // the value set above
  // True when this type's getter returns its default, which differs from the value `set` stores.
  std::function<bool(StoredSettings&, const std::string&)> readsAsDefault;
  SettingType type;
};

// The int 31 and the string "31" match on purpose: a store that converted between types would
// return 31 from getInt() on the string, where the test expects the default -5.
const Typed kTypes[] = {
    {"int", [](StoredSettings& s, const std::string& k) { s.setInt(k, 31); },
     [](StoredSettings& s, const std::string& k) { return s.getInt(k, -5) == 31; },
     [](StoredSettings& s, const std::string& k) { return s.getInt(k, -5) == -5; },
     SettingType::Int},
    {"float", [](StoredSettings& s, const std::string& k) { s.setFloat(k, 0.75f); },
     [](StoredSettings& s, const std::string& k) { return s.getFloat(k, -5.f) == 0.75f; },
     [](StoredSettings& s, const std::string& k) { return s.getFloat(k, -5.f) == -5.f; },
     SettingType::Float},
    {"string", [](StoredSettings& s, const std::string& k) { s.setString(k, "31"); },
     [](StoredSettings& s, const std::string& k) { return s.getString(k, "def") == "31"; },
     [](StoredSettings& s, const std::string& k) { return s.getString(k, "def") == "def"; },
     SettingType::String},
};

TEST_F(Settings, SettingAnotherTypeReplacesTheKey) {
  for (const Typed& first : kTypes) {
    for (const Typed& second : kTypes) {
      SCOPED_TRACE(std::string(first.name) + " then " + second.name);
      // Each of the nine pairs has its own key, such as "int-float", so no pair sees what another
      // left behind. Pairs of the same type are included and must simply overwrite.
      std::string key = std::string(first.name) + "-" + second.name;
      first.set(store(), key);
      second.set(store(), key);
      for (StoredSettings* s : {&store(), &reopen()}) {
        EXPECT_TRUE(second.readsAsSet(*s, key));
        for (const Typed& other : kTypes) {
          // Compares addresses, which works because both loops walk kTypes by reference.
          if (&other != &second) {
            EXPECT_TRUE(other.readsAsDefault(*s, key)) << other.name;
          }
        }
        auto all = s->all();
        auto it = std::find_if(all.begin(), all.end(), [&](auto& e) { return e.key == key; });
        // Has to stop the test here, since the next check dereferences the iterator.
        ASSERT_NE(it, all.end());
        EXPECT_EQ(it->type(), second.type);
      }
    }
  }
  EXPECT_TRUE(errors.lines.empty()) << "reading as another type is not an error";
}

// --- has, delete, delete all ----------------------------------------------------------------

TEST_F(Settings, DeleteKeyRemovesOnlyThatKeyForGood) {
  store().setInt("a", 1);
  store().setFloat("b", 2.f);
  store().setString("c", "3");
  EXPECT_TRUE(store().hasKey("a") && store().hasKey("b") && store().hasKey("c"));
  store().deleteKey("b");
  // Deleting a key that was never set must pass quietly; the error check at the end covers it.
  store().deleteKey("never-set");
  EXPECT_FALSE(store().hasKey("b"));
  EXPECT_EQ(store().getFloat("b", 9.f), 9.f);
  reopen();
  EXPECT_FALSE(store().hasKey("b"));
  EXPECT_EQ(store().getInt("a"), 1);
  EXPECT_EQ(store().getString("c"), "3");
  EXPECT_TRUE(errors.lines.empty());
}

TEST_F(Settings, DeleteAllEmptiesTheStoreForGood) {
  store().setInt("a", 1);
  store().setString("c", "3");
  store().deleteAll();
  EXPECT_FALSE(store().hasKey("a"));
  EXPECT_TRUE(store().all().empty());
  EXPECT_TRUE(reopen().all().empty());
  store().setInt("a", 4);
  EXPECT_EQ(store().getInt("a"), 4) << "the store stays usable";
}

TEST_F(Settings, SaveSucceedsAndKeepsTheValues) {
  store().setInt("coins", 300);
  EXPECT_TRUE(store().save());
  EXPECT_EQ(reopen().getInt("coins"), 300);
}

// --- the listing ----------------------------------------------------------------------------

TEST_F(Settings, ListingGivesEveryKeyInKeyOrderWithTypeAndText) {
  store().setString("ownSkins", "1_3");
  store().setFloat("skinProgress", 0.8f);
  store().setInt("curPvPLev", 12);
  store().setFloat("angle", 315.f);
  store().setInt("coins", -1);
  store().setFloat("neg", -1.f);
  struct Expected {
    const char* key;
    const char* type;
    const char* text;
  };
  // The text is the short form of the number: 0.8f is listed as "0.8", without the digits of its
  // float rounding, and 315.f as "315". "coins" and "neg" both read "-1", so only the type tells
  // them apart.
  const Expected expected[] = {{"angle", "float", "315"},     {"coins", "int", "-1"},
                               {"curPvPLev", "int", "12"},    {"neg", "float", "-1"},
                               {"ownSkins", "string", "1_3"}, {"skinProgress", "float", "0.8"}};
  auto all = reopen().all();
  // Must hold before the loop, which indexes `expected` by the size of `all`.
  ASSERT_EQ(all.size(), std::size(expected));
  for (size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(all[i].key, expected[i].key);
    EXPECT_EQ(settingTypeName(all[i].type()), expected[i].type) << all[i].key;
    EXPECT_EQ(all[i].text(), expected[i].text) << all[i].key;
  }
}

// --- rows changed behind the store's back ----------------------------------------------------

struct BadRow {
  // Serves as the row's key as well as its label in failure messages.
  const char* name;
  const char* type;
  const char* valueSql;  // an SQL literal
};

// An int must be an integer in the 32-bit range, and a float an integer holding its bits, from 0
// to 4294967295. So 1099511627776 (2 to the 40th) and 8589934592 (2 to the 33rd) are too large,
// and 0.5 is refused although it looks like a float.
const BadRow kBadRows[] = {
    {"int holding text", "int", "'12'"},
    {"int holding a real", "int", "3.5"},
    {"int beyond 32 bits", "int", "1099511627776"},
    {"float with negative bits", "float", "-1"},
    {"float beyond 32 bits", "float", "8589934592"},
    {"float holding a real", "float", "0.5"},
    {"string holding an integer", "string", "7"},
    {"string holding a blob", "string", "x'00ff'"},
    {"unknown type", "bool", "1"},
};

TEST_F(Settings, MalformedRowsReadAsMissingWithOneErrorLineEach) {
  store().setInt("good", 1);
  // Closed so that the rows go in while the store does not have the file open. The INSERT below
  // relies on the table the store has already made, with key, type and value in that order.
  store_.reset();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
  for (const BadRow& row : kBadRows) {
    std::string sql = std::string("INSERT INTO settings VALUES ('") + row.name + "', '" + row.type +
                      "', " + row.valueSql + ")";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  }
  sqlite3_close(db);

  reopen();
  for (const BadRow& row : kBadRows) {
    SCOPED_TRACE(row.name);
    // Starts the count afresh for each row, so the 3 below means one line for each of the three
    // getters, whichever type the row claims.
    errors.lines.clear();
    EXPECT_EQ(store().getInt(row.name, -3), -3);
    EXPECT_EQ(store().getFloat(row.name, -3.f), -3.f);
    EXPECT_EQ(store().getString(row.name, "d"), "d");
    ASSERT_EQ(errors.lines.size(), 3u);
    EXPECT_NE(errors.lines[0].find(row.name), std::string::npos) << errors.lines[0];
  }
  errors.lines.clear();
  auto all = store().all();
  ASSERT_EQ(all.size(), 1u) << "the listing skips malformed rows";
  EXPECT_EQ(all[0].key, "good");
  // The listing also reports each row it skips, so nine bad rows give nine lines.
  EXPECT_EQ(errors.lines.size(), std::size(kBadRows));

  store().setInt(kBadRows[0].name, 8);
  EXPECT_EQ(store().getInt(kBadRows[0].name), 8) << "setting the key again repairs it";
}

// --- the process-wide store -----------------------------------------------------------------

TEST_F(Settings, ProcessWideStoreOpensWhereAsked) {
  // Frees the folder, so that the process-wide store is the one that holds it.
  store_.reset();
  StoredSettings& opened = StoredSettings::open(dir.path());
  EXPECT_EQ(&opened, &StoredSettings::current());
  StoredSettings::current().setInt("coins", 500);
  EXPECT_EQ(StoredSettings::current().path(), file());
  StoredSettings::closeCurrent();

  // With no store open, the first use opens the app's data folder.
  TempFolder other;
  // Takes effect only because no store is open: the next current() opens one and reads the folder
  // at that point.
  application::setDataDir(other.path());
  EXPECT_EQ(StoredSettings::current().path(), other / "settings.db");
  EXPECT_FALSE(StoredSettings::current().hasKey("coins"));
  StoredSettings::closeCurrent();
  application::setDataDir("");

  EXPECT_EQ(StoredSettings::open(dir.path()).getInt("coins"), 500);
  // The process-wide store would outlive the test, so it is closed before the fixture removes the
  // folder.
  StoredSettings::closeCurrent();
}

}  // namespace
}  // namespace fl::test
