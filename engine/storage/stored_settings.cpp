#include "engine/storage/stored_settings.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <optional>

#include "engine/core/log.h"
#include "engine/storage/data_folder.h"

namespace fl {
namespace {
namespace fs = std::filesystem;
using Value = std::variant<int, float, std::string>;

constexpr const char* kFileName = "settings.db";
// value holds an int as INTEGER, a float as its 32 bits in an INTEGER (exact for every float,
// NaN included, which SQLite would turn into NULL as a REAL) and a string as TEXT.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings ("
    "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL) WITHOUT ROWID";
constexpr const char* kGet = "SELECT type, value FROM settings WHERE key = ?1";
constexpr const char* kPut =
    "INSERT OR REPLACE INTO settings (key, type, value) VALUES (?1, ?2, ?3)";
constexpr const char* kRemove = "DELETE FROM settings WHERE key = ?1";
constexpr const char* kRemoveAll = "DELETE FROM settings";
constexpr const char* kList = "SELECT key, type, value FROM settings ORDER BY key";

// How an open failed: Unreadable when the file itself is bad (not a database, damaged, not our
// table), so it is moved aside; Failed when something else is wrong (locked, read-only, no
// space), so the file is left alone.
enum class OpenResult { Ok, Unreadable, Failed };

void bindText(sqlite3_stmt* st, int index, std::string_view text) {
  // A null pointer would bind SQL NULL, not an empty text.
  sqlite3_bind_text64(st, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC,
                      SQLITE_UTF8);
}

std::optional<Value> decode(sqlite3_stmt* st, int typeColumn, int valueColumn,
                            std::string_view key) {
  const auto* typeText = reinterpret_cast<const char*>(sqlite3_column_text(st, typeColumn));
  std::string_view type = typeText ? typeText : "";
  int storage = sqlite3_column_type(st, valueColumn);
  if (type == "string" && storage == SQLITE_TEXT) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, valueColumn));
    return std::optional<Value>(std::in_place, std::in_place_type<std::string>, text,
                                static_cast<size_t>(sqlite3_column_bytes(st, valueColumn)));
  }
  if (storage == SQLITE_INTEGER) {
    sqlite3_int64 v = sqlite3_column_int64(st, valueColumn);
    if (type == "int" && v >= std::numeric_limits<int>::min() &&
        v <= std::numeric_limits<int>::max())
      return std::optional<Value>(std::in_place, std::in_place_type<int>, static_cast<int>(v));
    if (type == "float" && v >= 0 && v <= std::numeric_limits<uint32_t>::max())
      return std::optional<Value>(std::in_place, std::in_place_type<float>,
                                  std::bit_cast<float>(static_cast<uint32_t>(v)));
  }
  log::error("Stored setting \"" + std::string(key) + "\" holds a malformed " +
             (type.empty() ? std::string("entry") : std::string(type) + " value") +
             "; it reads as missing.");
  return std::nullopt;
}

// Creates the file owner-only before SQLite sees it (SQLite gives its -wal and -shm files the
// main file's mode), and takes group and other access away from files made before.
bool makePrivateFile(const std::string& file, std::string& why) {
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) == 0 && (st.st_mode & 0777) != 0600) ::fchmod(fd, 0600);
  ::close(fd);
  for (const char* suffix : {"-wal", "-shm"}) ::chmod((file + suffix).c_str(), 0600);
  return true;
}

// Renames a bad store file (and its log) to <file>.corrupt-<unix time>; empty when it cannot.
std::string moveAside(const std::string& file) {
  std::error_code ec;
  std::string base = file + ".corrupt-" + std::to_string(std::time(nullptr));
  std::string aside = base;
  for (int n = 2; fs::exists(aside, ec); ++n) aside = base + "-" + std::to_string(n);
  fs::rename(file, aside, ec);
  if (ec) return {};
  if (fs::exists(file + "-wal", ec)) fs::rename(file + "-wal", aside + "-wal", ec);
  fs::remove(file + "-shm", ec);  // an index of the log, rebuilt from the log when needed
  return aside;
}
}  // namespace

std::string_view settingTypeName(SettingType type) {
  switch (type) {
    case SettingType::Int:
      return "int";
    case SettingType::Float:
      return "float";
    case SettingType::String:
      return "string";
  }
  return "unknown";
}

std::string StoredSetting::text() const {
  if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
  if (const float* f = std::get_if<float>(&value)) {
    char buffer[32];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, *f).ptr;
    return std::string(buffer, end);
  }
  return std::get<std::string>(value);
}

struct StoredSettings::Impl {
  sqlite3* db = nullptr;
  std::string path;  // empty when in memory
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;
  sqlite3_stmt* list = nullptr;

  ~Impl() { close(); }

  void close() {
    for (sqlite3_stmt** st : {&get, &put, &remove, &removeAll, &list}) {
      sqlite3_finalize(*st);
      *st = nullptr;
    }
    sqlite3_close_v2(db);  // the last close folds the log into the file
    db = nullptr;
  }

  OpenResult fail(OpenResult result, std::string& why) {
    why = db ? sqlite3_errmsg(db) : "out of memory";
    close();
    return result;
  }

  // `result` unless the error code says the file's content is at fault.
  static OpenResult classify(int rc, OpenResult otherwise) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? OpenResult::Unreadable
                                                                 : otherwise;
  }

  OpenResult openAt(const char* file, std::string& why) {
    int rc = sqlite3_open_v2(file, &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(classify(rc, OpenResult::Failed), why);
    sqlite3_busy_timeout(db, 2000);
    // Nothing is written before the file is known to be ours: a bad file is moved aside as it
    // was. (The table is only created in a file that has none.)
    if (OpenResult r = quickCheck(why); r != OpenResult::Ok) return r;
    rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
    // A settings table of another shape, or another object of that name, is SQLITE_ERROR.
    if (rc != SQLITE_OK)
      return fail(
          (rc & 0xff) == SQLITE_ERROR ? OpenResult::Unreadable : classify(rc, OpenResult::Failed),
          why);
    const std::pair<const char*, sqlite3_stmt**> statements[] = {
        {kGet, &get}, {kPut, &put}, {kRemove, &remove}, {kRemoveAll, &removeAll}, {kList, &list}};
    for (auto [sql, st] : statements) {
      rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr);
      if (rc != SQLITE_OK)
        return fail(
            (rc & 0xff) == SQLITE_ERROR ? OpenResult::Unreadable : classify(rc, OpenResult::Failed),
            why);
    }
    // WAL: a commit appends to the log, so a killed writer leaves the file as it was. NORMAL:
    // no disk sync per commit (only at checkpoints); still atomic, and safe against a crash of
    // the process, which is what a game has to survive.
    rc = sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL", nullptr,
                      nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(classify(rc, OpenResult::Failed), why);
    return OpenResult::Ok;
  }

  OpenResult quickCheck(std::string& why) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
    if (rc != SQLITE_OK) return fail(classify(rc, OpenResult::Failed), why);
    rc = sqlite3_step(st);
    std::string verdict;
    if (const unsigned char* text = rc == SQLITE_ROW ? sqlite3_column_text(st, 0) : nullptr)
      verdict = reinterpret_cast<const char*>(text);
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW) return fail(classify(rc, OpenResult::Failed), why);
    if (verdict != "ok") {
      close();
      why = "damaged: " + verdict;
      return OpenResult::Unreadable;
    }
    return OpenResult::Ok;
  }

  OpenResult openFile(const std::string& file, std::string& why) {
    if (!makePrivateFile(file, why)) return OpenResult::Failed;
    OpenResult r = openAt(file.c_str(), why);
    if (r == OpenResult::Ok) path = file;
    return r;
  }

  void openMemory() {
    std::string why;
    if (openAt(":memory:", why) != OpenResult::Ok)
      log::error("Cannot keep stored settings even in memory (" + why + ").");
  }

  std::optional<Value> read(std::string_view key) const {
    if (!get) return std::nullopt;
    bindText(get, 1, key);
    std::optional<Value> value;
    int rc = sqlite3_step(get);
    if (rc == SQLITE_ROW)
      value = decode(get, 0, 1, key);
    else if (rc != SQLITE_DONE)
      log::error("Cannot read stored setting \"" + std::string(key) + "\": " + sqlite3_errmsg(db) +
                 ".");
    sqlite3_reset(get);
    sqlite3_clear_bindings(get);
    return value;
  }

  // Steps a bound write statement; logs what failed.
  void write(sqlite3_stmt* st, std::string_view what, std::string_view key) {
    int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE)
      log::error("Cannot " + std::string(what) + " stored setting \"" + std::string(key) +
                 "\": " + sqlite3_errmsg(db) + ".");
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
  }

  void store(std::string_view key, const char* type, const auto& bindValue) {
    if (!put) return;
    bindText(put, 1, key);
    sqlite3_bind_text(put, 2, type, -1, SQLITE_STATIC);
    bindValue(put);
    write(put, "write", key);
  }
};

StoredSettings::StoredSettings(const std::string& dir) : impl_(std::make_unique<Impl>()) {
  if (!makePrivateFolder(dir)) {
    log::error("Stored settings are kept in memory only: no data folder.");
    impl_->openMemory();
    return;
  }
  std::string file = (fs::path(dir) / kFileName).string();
  std::string why;
  OpenResult result = impl_->openFile(file, why);
  if (result == OpenResult::Unreadable) {
    std::string aside = moveAside(file);
    if (aside.empty()) {
      log::error("Stored settings file " + file + " is unreadable (" + why +
                 ") and cannot be moved aside; settings are kept in memory only.");
      impl_->openMemory();
      return;
    }
    log::error("Stored settings file " + file + " is unreadable (" + why + "); moved it to " +
               aside + " and starting empty.");
    result = impl_->openFile(file, why);
  }
  if (result != OpenResult::Ok) {
    log::error("Cannot open stored settings file " + file + " (" + why +
               "); settings are kept in memory only.");
    impl_->openMemory();
  }
}

StoredSettings::~StoredSettings() = default;

namespace {
std::unique_ptr<StoredSettings>& currentStore() {
  static std::unique_ptr<StoredSettings> store;
  return store;
}
}  // namespace

StoredSettings& StoredSettings::current() {
  auto& store = currentStore();
  if (!store) store = std::make_unique<StoredSettings>(dataFolder());
  return *store;
}

StoredSettings& StoredSettings::open(const std::string& dir) {
  auto& store = currentStore();
  store.reset();  // one connection to a file at a time
  store = std::make_unique<StoredSettings>(dir);
  return *store;
}

void StoredSettings::closeCurrent() {
  currentStore().reset();
}

int StoredSettings::getInt(std::string_view key, int defaultValue) const {
  auto v = impl_->read(key);
  const int* i = v ? std::get_if<int>(&*v) : nullptr;
  return i ? *i : defaultValue;
}

float StoredSettings::getFloat(std::string_view key, float defaultValue) const {
  auto v = impl_->read(key);
  const float* f = v ? std::get_if<float>(&*v) : nullptr;
  return f ? *f : defaultValue;
}

std::string StoredSettings::getString(std::string_view key, std::string_view defaultValue) const {
  auto v = impl_->read(key);
  const std::string* s = v ? std::get_if<std::string>(&*v) : nullptr;
  return s ? *s : std::string(defaultValue);
}

void StoredSettings::setInt(std::string_view key, int value) {
  impl_->store(key, "int", [&](sqlite3_stmt* st) { sqlite3_bind_int64(st, 3, value); });
}

void StoredSettings::setFloat(std::string_view key, float value) {
  auto bits = static_cast<sqlite3_int64>(std::bit_cast<uint32_t>(value));
  impl_->store(key, "float", [&](sqlite3_stmt* st) { sqlite3_bind_int64(st, 3, bits); });
}

void StoredSettings::setString(std::string_view key, std::string_view value) {
  impl_->store(key, "string", [&](sqlite3_stmt* st) { bindText(st, 3, value); });
}

bool StoredSettings::hasKey(std::string_view key) const {
  sqlite3_stmt* st = impl_->get;
  if (!st) return false;
  bindText(st, 1, key);
  bool found = sqlite3_step(st) == SQLITE_ROW;
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
  return found;
}

void StoredSettings::deleteKey(std::string_view key) {
  if (!impl_->remove) return;
  bindText(impl_->remove, 1, key);
  impl_->write(impl_->remove, "delete", key);
}

void StoredSettings::deleteAll() {
  if (!impl_->removeAll) return;
  int rc = sqlite3_step(impl_->removeAll);
  if (rc != SQLITE_DONE)
    log::error(std::string("Cannot delete the stored settings: ") + sqlite3_errmsg(impl_->db) +
               ".");
  sqlite3_reset(impl_->removeAll);
}

bool StoredSettings::save() {
  if (impl_->path.empty()) return false;
  // With synchronous=NORMAL a checkpoint syncs the log, copies it into the file, syncs the file.
  int rc = sqlite3_wal_checkpoint_v2(impl_->db, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    log::error("Cannot sync stored settings file " + impl_->path + ": " +
               sqlite3_errmsg(impl_->db) + ".");
    return false;
  }
  return true;
}

std::vector<StoredSetting> StoredSettings::all() const {
  std::vector<StoredSetting> out;
  sqlite3_stmt* st = impl_->list;
  if (!st) return out;
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    std::string k(key ? key : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
    if (auto v = decode(st, 1, 2, k)) out.push_back({std::move(k), std::move(*v)});
  }
  if (rc != SQLITE_DONE)
    log::error(std::string("Cannot list the stored settings: ") + sqlite3_errmsg(impl_->db) + ".");
  sqlite3_reset(st);
  return out;
}

const std::string& StoredSettings::path() const {
  return impl_->path;
}

}  // namespace fl
