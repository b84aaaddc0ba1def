#include "engine/storage/stored_settings.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <utility>

#include "engine/core/log.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/folder_lock.h"
#include "engine/storage/stored_value.h"

namespace fl {
namespace {
namespace fs = std::filesystem;
using Value = SettingValue;

constexpr const char* kFileName = "settings.db";
constexpr const char* kLockName = "settings.lock";
// value holds a value's stored form (stored_value.h): a whole number as INTEGER (a float's 32
// bits too: SQLite would turn a NaN REAL into NULL), a text as TEXT.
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
  StoredRead stored;
  switch (sqlite3_column_type(st, valueColumn)) {
    case SQLITE_INTEGER:
      stored = int64_t{sqlite3_column_int64(st, valueColumn)};
      break;
    case SQLITE_TEXT:
      stored = std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(st, valueColumn)),
                                static_cast<size_t>(sqlite3_column_bytes(st, valueColumn)));
      break;
    default:
      break;
  }
  return settingValueOf(typeText ? typeText : "", stored, key);
}

// Creates the file owner-only before SQLite sees it (SQLite gives its -wal and -shm files the
// main file's mode), and takes group and other access away from files made before. A symbolic
// link in the file's place is refused.
bool makePrivateFile(const std::string& file, std::string& why) {
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    why =
        errno == ELOOP ? std::string("a symbolic link stands in its place") : std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) == 0 && (st.st_mode & 0777) != 0600) ::fchmod(fd, 0600);
  ::close(fd);
  for (const char* suffix : {"-wal", "-shm"}) {
    int side = ::open((file + suffix).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (side < 0) continue;
    if (::fstat(side, &st) == 0 && (st.st_mode & 0777) != 0600) ::fchmod(side, 0600);
    ::close(side);
  }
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

// "file:" URI of a path, with the characters a URI gives meaning to escaped.
std::string fileUri(const std::string& path) {
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (c == '%' || c == '?' || c == '#' || c < 0x21 || c >= 0x7f) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      uri += hex;
    } else {
      uri += static_cast<char>(c);
    }
  }
  return uri;
}

// One write as the store's journal of the open transaction keeps it, so that the writes can be
// made again in memory when the file refuses them.
struct Write {
  enum class Kind { Put, Remove, RemoveAll } kind;
  std::string key;
  StoredForm form{nullptr, int64_t{0}};
};
}  // namespace

namespace {
// One SQLite connection to a store (a file or memory) with its prepared statements.
struct Connection {
  sqlite3* db = nullptr;
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;
  sqlite3_stmt* list = nullptr;

  Connection() = default;
  Connection(Connection&& o) noexcept { *this = std::move(o); }
  Connection& operator=(Connection&& o) noexcept {
    if (this != &o) {
      close();
      db = std::exchange(o.db, nullptr);
      get = std::exchange(o.get, nullptr);
      put = std::exchange(o.put, nullptr);
      remove = std::exchange(o.remove, nullptr);
      removeAll = std::exchange(o.removeAll, nullptr);
      list = std::exchange(o.list, nullptr);
    }
    return *this;
  }
  ~Connection() { close(); }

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

  bool exec(const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
  }

  // Opens `file` for reading and writing; `check` runs the quick check of the file first.
  OpenResult open(const char* file, bool check, std::string& why) {
    int rc = sqlite3_open_v2(
        file, &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) return fail(classify(rc, OpenResult::Failed), why);
    sqlite3_busy_timeout(db, 2000);
    // Nothing is written before the file is known to be ours: a bad file is moved aside as it
    // was. (The table is only created in a file that has none.)
    if (check)
      if (OpenResult r = quickCheck(why); r != OpenResult::Ok) return r;
    if (OpenResult r = prepare(why); r != OpenResult::Ok) return r;
    // WAL: a commit appends to the log, so a killed writer leaves the file as it was. NORMAL:
    // no disk sync per commit (only at checkpoints); still atomic, and safe against a crash of
    // the process, which is what a game has to survive.
    if (!exec("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL"))
      return fail(classify(sqlite3_errcode(db), OpenResult::Failed), why);
    return OpenResult::Ok;
  }

  // Creates the table when the store has none and prepares the statements.
  OpenResult prepare(std::string& why) {
    int rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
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

  // A memory store holding a copy of `source` (empty when `source` is null or cannot be read).
  static Connection copyInMemory(sqlite3* source, std::string& why) {
    Connection mem;
    if (sqlite3_open_v2(":memory:", &mem.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      mem.fail(OpenResult::Failed, why);
      return mem;
    }
    if (source) {
      sqlite3_backup* backup = sqlite3_backup_init(mem.db, "main", source, "main");
      int rc = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(mem.db);
      sqlite3_backup_finish(backup);
      if (rc != SQLITE_DONE) why = sqlite3_errstr(rc);
    }
    if (mem.prepare(why) != OpenResult::Ok) {
      // A copy that does not fit starts over empty.
      if (sqlite3_open_v2(":memory:", &mem.db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
        mem.prepare(why);
    }
    return mem;
  }

  // Steps a bound statement once; false (with `why`) when it fails.
  bool step(sqlite3_stmt* st, std::string& why) {
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rc == SQLITE_DONE) return true;
    why = sqlite3_errmsg(db);
    return false;
  }

  bool apply(const Write& w, std::string& why) {
    if (!put) return false;
    switch (w.kind) {
      case Write::Kind::Put:
        bindText(put, 1, w.key);
        sqlite3_bind_text(put, 2, w.form.type, -1, SQLITE_STATIC);
        if (const auto* i = std::get_if<int64_t>(&w.form.value))
          sqlite3_bind_int64(put, 3, *i);
        else
          bindText(put, 3, std::get<std::string>(w.form.value));
        return step(put, why);
      case Write::Kind::Remove:
        bindText(remove, 1, w.key);
        return step(remove, why);
      case Write::Kind::RemoveAll:
        return step(removeAll, why);
    }
    return false;
  }

  // Replaces everything in this store by the rows of `from`, in one transaction.
  bool copyRowsFrom(Connection& from, std::string& why) {
    if (!exec("BEGIN IMMEDIATE")) {
      why = sqlite3_errmsg(db);
      return false;
    }
    bool ok = step(removeAll, why);
    sqlite3_stmt* rows = from.list;
    while (ok && sqlite3_step(rows) == SQLITE_ROW) {
      sqlite3_bind_value(put, 1, sqlite3_column_value(rows, 0));
      sqlite3_bind_value(put, 2, sqlite3_column_value(rows, 1));
      sqlite3_bind_value(put, 3, sqlite3_column_value(rows, 2));
      ok = step(put, why);
    }
    sqlite3_reset(rows);
    if (ok && !exec("COMMIT")) {
      why = sqlite3_errmsg(db);
      ok = false;
    }
    if (!ok && !sqlite3_get_autocommit(db)) exec("ROLLBACK");
    return ok;
  }
};

// Reads the store file `file` without writing to it into a memory store; empty when it cannot.
Connection snapshotOf(const std::string& file, std::string& why) {
  for (bool immutable : {false, true}) {
    sqlite3* db = nullptr;
    // immutable: a file whose folder or log cannot be written is still readable that way.
    std::string name = immutable ? fileUri(file) + "?immutable=1" : file;
    int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW | (immutable ? SQLITE_OPEN_URI : 0);
    if (sqlite3_open_v2(name.c_str(), &db, flags, nullptr) == SQLITE_OK) {
      sqlite3_busy_timeout(db, 2000);
      std::string copyWhy;
      Connection copy = Connection::copyInMemory(db, copyWhy);
      sqlite3_close_v2(db);
      if (copyWhy.empty()) return copy;
      why = copyWhy;
    } else {
      sqlite3_close_v2(db);
    }
  }
  std::string none;
  return Connection::copyInMemory(nullptr, none);
}
}  // namespace

struct StoredSettings::Impl {
  // File: writes go to the file. Unsaved: the file holds what it held when writing failed;
  // writes stay in memory and every outermost commit tries to write all of them to the file.
  // Shared: another process owns the folder; writes stay in memory for good. Memory: no file.
  enum class Mode { File, Unsaved, Shared, Memory };

  Connection live;   // the connection reads and writes use
  std::string path;  // empty when in memory only
  Mode mode = Mode::Memory;
  std::shared_ptr<FolderLock> lock;
  int depth = 0;               // open transactions (nested)
  std::vector<Write> journal;  // the outermost transaction's writes so far
  bool unsavedReported = false;

  OpenResult openFile(const std::string& file, std::string& why) {
    if (!makePrivateFile(file, why)) return OpenResult::Failed;
    OpenResult r = live.open(file.c_str(), true, why);
    if (r == OpenResult::Ok) {
      path = file;
      mode = Mode::File;
    }
    return r;
  }

  void openMemory() {
    std::string why;
    live = Connection::copyInMemory(nullptr, why);
    if (!live.put) log::error("Cannot keep stored settings even in memory (" + why + ").");
    mode = Mode::Memory;
  }

  // The file cannot be written: reads what it holds, keeps writes in memory from now on.
  void keepUnsaved(const std::string& file, const std::string& why) {
    std::string readWhy;
    live = snapshotOf(file, readWhy);
    path = file;
    mode = Mode::Unsaved;
    reportUnsaved(why);
  }

  void reportUnsaved(const std::string& why) {
    if (unsavedReported) return;
    unsavedReported = true;
    log::error("Progress cannot be saved to " + path + " (" + why +
               "); this run keeps it in memory and saves it once the file can be written.");
  }

  std::optional<Value> read(std::string_view key) const {
    if (!live.get) return std::nullopt;
    sqlite3_stmt* get = live.get;
    bindText(get, 1, key);
    std::optional<Value> value;
    int rc = sqlite3_step(get);
    if (rc == SQLITE_ROW)
      value = decode(get, 0, 1, key);
    else if (rc != SQLITE_DONE)
      log::error("Cannot read stored setting \"" + std::string(key) +
                 "\": " + sqlite3_errmsg(live.db) + ".");
    sqlite3_reset(get);
    sqlite3_clear_bindings(get);
    return value;
  }

  void begin() {
    if (depth++ > 0 || !live.db) return;
    journal.clear();
    if (!live.exec("BEGIN IMMEDIATE")) failOver(sqlite3_errmsg(live.db));
  }

  void commit() {
    if (depth == 0) return;
    if (depth > 1 || !live.db) {
      --depth;
      return;
    }
    if (!sqlite3_get_autocommit(live.db) && !live.exec("COMMIT")) {
      // Still inside the transaction: the fail-over makes its writes again in memory.
      failOver(sqlite3_errmsg(live.db));
      if (!sqlite3_get_autocommit(live.db)) live.exec("COMMIT");
    }
    depth = 0;
    journal.clear();
    if (mode == Mode::Unsaved) trySaving();
  }

  void write(Write w) {
    if (!live.put) return;
    begin();
    std::string why;
    if (!live.apply(w, why)) {
      failOver(why);
      live.apply(w, why);
    }
    journal.push_back(std::move(w));
    commit();
  }

  // The file refused a write of the open transaction: moves to a memory copy of what the file
  // holds and makes the transaction's writes so far again there.
  void failOver(const std::string& why) {
    if (mode != Mode::File) {
      log::error("Cannot write the stored settings: " + why + ".");
      return;
    }
    if (!sqlite3_get_autocommit(live.db)) live.exec("ROLLBACK");
    std::string copyWhy;
    Connection mem = Connection::copyInMemory(live.db, copyWhy);
    live = std::move(mem);
    mode = Mode::Unsaved;
    reportUnsaved(why);
    if (depth > 0) {
      live.exec("BEGIN");
      std::string again;
      for (const Write& w : journal) live.apply(w, again);
    }
  }

  // Writes the memory store to the file; on success the file takes over again.
  void trySaving() {
    Connection file;
    std::string why;
    if (!makePrivateFile(path, why) || file.open(path.c_str(), false, why) != OpenResult::Ok)
      return;
    if (!file.copyRowsFrom(live, why)) return;
    live = std::move(file);
    mode = Mode::File;
    unsavedReported = false;
    log::info("Stored settings are saved to " + path + " again.");
  }
};

StoredSettings::StoredSettings(const std::string& dir) : impl_(std::make_unique<Impl>()) {
  if (!makePrivateFolder(dir)) {
    log::error("Stored settings are kept in memory only: no data folder.");
    impl_->openMemory();
    return;
  }
  std::string file = (fs::path(dir) / kFileName).string();
  bool busy = false;
  std::string why;
  impl_->lock = FolderLock::take(dir, kLockName, busy, why);
  if (busy) {
    impl_->live = snapshotOf(file, why);
    impl_->path = file;
    impl_->mode = Impl::Mode::Shared;
    log::error("Data folder " + dir +
               " is in use by another running game; this run's progress is not saved.");
    return;
  }
  // Without a lock file (a read-only folder) the store goes on unlocked: nothing else could
  // write there either.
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
    if (fs::is_symlink(file)) {
      log::error("Cannot open stored settings file " + file + " (" + why +
                 "); settings are kept in memory only.");
      impl_->openMemory();
      return;
    }
    impl_->keepUnsaved(file, why);
  }
}

StoredSettings::~StoredSettings() = default;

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
  impl_->write({Write::Kind::Put, std::string(key), storedFormOf(value)});
}

void StoredSettings::setFloat(std::string_view key, float value) {
  impl_->write({Write::Kind::Put, std::string(key), storedFormOf(value)});
}

void StoredSettings::setString(std::string_view key, std::string_view value) {
  impl_->write({Write::Kind::Put, std::string(key), storedFormOf(std::string(value))});
}

bool StoredSettings::hasKey(std::string_view key) const {
  sqlite3_stmt* st = impl_->live.get;
  if (!st) return false;
  bindText(st, 1, key);
  bool found = sqlite3_step(st) == SQLITE_ROW;
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
  return found;
}

void StoredSettings::deleteKey(std::string_view key) {
  impl_->write({Write::Kind::Remove, std::string(key)});
}

void StoredSettings::deleteAll() {
  impl_->write({Write::Kind::RemoveAll, {}});
}

bool StoredSettings::save() {
  if (impl_->mode == Impl::Mode::Unsaved && impl_->depth == 0) impl_->trySaving();
  if (impl_->mode != Impl::Mode::File) return false;
  // With synchronous=NORMAL a checkpoint syncs the log, copies it into the file, syncs the file.
  int rc =
      sqlite3_wal_checkpoint_v2(impl_->live.db, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    log::error("Cannot sync stored settings file " + impl_->path + ": " +
               sqlite3_errmsg(impl_->live.db) + ".");
    return false;
  }
  return true;
}

std::vector<StoredSetting> StoredSettings::all() const {
  std::vector<StoredSetting> out;
  sqlite3_stmt* st = impl_->live.list;
  if (!st) return out;
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    std::string k(key ? key : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
    if (auto v = decode(st, 1, 2, k)) out.push_back({std::move(k), std::move(*v)});
  }
  if (rc != SQLITE_DONE)
    log::error(std::string("Cannot list the stored settings: ") + sqlite3_errmsg(impl_->live.db) +
               ".");
  sqlite3_reset(st);
  return out;
}

const std::string& StoredSettings::path() const {
  return impl_->path;
}

bool StoredSettings::savesToFile() const {
  return impl_->mode == Impl::Mode::File;
}

StoredSettings::Transaction::Transaction(StoredSettings& store) : store_(store) {
  store_.impl_->begin();
}

StoredSettings::Transaction::~Transaction() {
  store_.impl_->commit();
}

}  // namespace fl
