#pragma once
// StoredSettings: the player's settings, a persistent store of int, float and string values by
// key, kept in <data folder>/settings.db (SQLite).
//
// Durability: every set and delete is written through at once as its own SQLite transaction in
// WAL mode with synchronous=NORMAL. A committed write survives the process being killed at any
// moment (it is in the OS before the setter returns), and the file is never torn or half-written:
// a write is either wholly there or not at all. Only a power loss can drop the latest writes
// (never corrupt the file); save() syncs everything to the disk when that matters. One frame's
// writes cost one small append to the log each, no disk sync, so setters are cheap enough to
// call from game code at any time.
//
// A player action that changes several keys groups them in a Transaction, so that a kill
// keeps all of its writes or none.
//
// One process at a time: the store takes a lock on its folder (settings.lock). A second process
// that opens the same folder reads the data as it stands, says with one error line that its
// progress is not saved, and keeps its writes in memory; stores of one process share the lock.
// When the file cannot be written (read-only, disk full) the store reads what the file holds,
// says so once, keeps the writes in memory and writes everything to the file as soon as a later
// commit can. Stored files are never opened through a symbolic link.
//
// Traps: keys are case-sensitive. Reading a key stored with another type gives the default.
// Not thread-safe: use it from the game thread only. A store file that is not a readable
// settings database is moved aside (settings.db.corrupt-<time>) with one error line and the
// store starts empty; when no file can be used at all the store lives in memory only.
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace fl {

enum class SettingType { Int, Float, String };

/// "int", "float" or "string".
std::string_view settingTypeName(SettingType type);

/// One stored key with its value, as the listing gives it.
struct StoredSetting {
  std::string key;
  std::variant<int, float, std::string> value;

  SettingType type() const { return static_cast<SettingType>(value.index()); }
  /// The value as plain text: ints in decimal, floats in their shortest round-trip form
  /// ("0.8", "-1", "315"), strings as they are.
  std::string text() const;
};

class StoredSettings {
 public:
  /// Opens (creating 0700 folders and a 0600 file as needed) the store in folder `dir`.
  explicit StoredSettings(const std::string& dir);
  ~StoredSettings();
  StoredSettings(const StoredSettings&) = delete;
  StoredSettings& operator=(const StoredSettings&) = delete;

  /// The process-wide store that game code uses; opened in dataFolder() on first use.
  static StoredSettings& current();
  /// Opens the process-wide store in `dir`, closing the one open before, and returns it.
  static StoredSettings& open(const std::string& dir);
  /// Closes the process-wide store; the next current() opens it again.
  static void closeCurrent();

  int getInt(std::string_view key, int defaultValue = 0) const;
  /// Floats come back with exactly the 32-bit value stored (the bits are kept).
  float getFloat(std::string_view key, float defaultValue = 0.f) const;
  std::string getString(std::string_view key, std::string_view defaultValue = {}) const;

  /// Each setter replaces the key's value, whatever type it had.
  void setInt(std::string_view key, int value);
  void setFloat(std::string_view key, float value);
  void setString(std::string_view key, std::string_view value);

  bool hasKey(std::string_view key) const;
  void deleteKey(std::string_view key);
  void deleteAll();

  /// Syncs every write so far to the disk (survives a power loss). Costs disk syncs: call it
  /// at moments that matter, not per frame. False when it fails (logged) or the store lives in
  /// memory only.
  bool save();

  /// Every key with its type and value, ordered by key (byte order).
  std::vector<StoredSetting> all() const;

  /// The store's file, or empty when it lives in memory only.
  const std::string& path() const;
  /// Whether writes reach the file now (false while they are kept in memory).
  bool savesToFile() const;

  /// Groups every set and delete made while it lives into one commit of the whole group (a
  /// kill or a failed write keeps all of them or none). Reads inside see the group's writes.
  /// Nests: only the outermost one commits. Keep it on the stack of one game-thread call.
  class Transaction {
   public:
    explicit Transaction(StoredSettings& store = StoredSettings::current());
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

   private:
    StoredSettings& store_;
  };

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace fl
