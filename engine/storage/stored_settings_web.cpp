// StoredSettings in the browser: the values are held in memory, read whole from IndexedDB
// before main() (stored_settings_web.js), and every set and delete is written through at once
// as its own IndexedDB transaction with strict durability (committed to the disk, not just
// the browser's memory). A reload keeps every write whose transaction completed.
#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/storage/stored_settings.h"
#include "engine/storage/stored_value.h"

namespace fl {
namespace {
using Value = SettingValue;

// The JavaScript bodies below are kept as written (a formatter would split its operators).
// clang-format off
// The records of folder `dir` as a JSON array of [key, type, value], malloc'ed.
EM_JS(char*, flushline_settings_read, (const char* dir), {
  var s = Module['flushlineSettings'];
  var d = UTF8ToString(dir);
  var out = [];
  if (s)
    s.records.forEach(function(r) {
      if (r.dir === d) out.push([ r.key, r.type, r.value ]);
    });
  var text = JSON.stringify(out);
  var size = lengthBytesUTF8(text) + 1;
  var ptr = _malloc(size);
  stringToUTF8(text, ptr, size);
  return ptr;
});

// Writes one group of changes of folder `dir` as one transaction: a JSON array of
// [key, type, value] (put), [key] (delete) and [] (delete every key of the folder).
EM_JS(void, flushline_settings_commit, (const char* dir, const char* json), {
  var s = Module['flushlineSettings'];
  if (!s || !s.db) return;
  var d = UTF8ToString(dir);
  var ops = JSON.parse(UTF8ToString(json));
  var tx;
  try {
    tx = s.db.transaction('settings', 'readwrite', {durability: 'strict'});
  } catch (e) {
    s.failed++;
    console.error('Stored settings: cannot write to IndexedDB (' + e + ').');
    return;
  }
  var os = tx.objectStore('settings');
  ops.forEach(function(op) {
    if (op.length === 3) {
      os.put({dir: d, key: op[0], type: op[1], value: op[2]});
    } else if (op.length === 1) {
      os.delete([d, op[0]]);
    } else {
      os.delete(IDBKeyRange.bound([d, ""], [d, []]));
    }
  });
  s.pending++;
  tx.oncomplete = function() { s.pending--; };
  tx.onerror = tx.onabort = function() {
    s.pending--;
    s.failed++;
    console.error('Stored settings: a write to IndexedDB failed.');
  };
});

// Whether the settings reach IndexedDB (false: they live in this page's memory only).
EM_JS(int, flushline_settings_persistent, (), {
  var s = Module['flushlineSettings'];
  return s && s.db ? 1 : 0;
});
// clang-format on

// A record's value in its stored form (stored_value.h).
std::optional<Value> decode(const nlohmann::json& type, const nlohmann::json& value,
                            const std::string& key) {
  StoredRead stored;
  if (value.is_string())
    stored = std::string_view(value.get_ref<const std::string&>());
  else if (value.is_number_integer())
    stored = value.get<int64_t>();
  return settingValueOf(type.is_string() ? type.get_ref<const std::string&>() : std::string(),
                        stored, key);
}
}  // namespace

struct StoredSettings::Impl {
  std::string dir;
  std::string path;
  std::map<std::string, Value, std::less<>> values;

  int depth = 0;  // open transactions
  nlohmann::json group = nlohmann::json::array();

  void write(nlohmann::json op) {
    group.push_back(std::move(op));
    if (depth == 0) commit();
  }
  void commit() {
    if (group.empty()) return;
    std::string text = group.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    group = nlohmann::json::array();
    flushline_settings_commit(dir.c_str(), text.c_str());
  }
  void put(std::string_view key, const Value& value) {
    values.insert_or_assign(std::string(key), value);
    StoredForm form = storedFormOf(value);
    nlohmann::json v;
    if (const int64_t* i = std::get_if<int64_t>(&form.value))
      v = *i;
    else
      v = std::move(std::get<std::string>(form.value));
    write({std::string(key), form.type, std::move(v)});
  }
};

StoredSettings::StoredSettings(const std::string& dir) : impl_(std::make_unique<Impl>()) {
  impl_->dir = dir;
  impl_->path = "indexeddb:flushline/settings" + (dir.empty() ? std::string() : ":" + dir);
  char* text = flushline_settings_read(dir.c_str());
  auto records = nlohmann::json::parse(text, nullptr, false);
  std::free(text);
  if (!records.is_array()) return;
  for (const auto& r : records) {
    if (!r.is_array() || r.size() != 3 || !r[0].is_string()) continue;
    std::string key = r[0].get<std::string>();
    if (auto v = decode(r[1], r[2], key)) impl_->values.insert_or_assign(key, std::move(*v));
  }
}

StoredSettings::~StoredSettings() = default;

int StoredSettings::getInt(std::string_view key, int defaultValue) const {
  auto it = impl_->values.find(key);
  const int* i = it != impl_->values.end() ? std::get_if<int>(&it->second) : nullptr;
  return i ? *i : defaultValue;
}

float StoredSettings::getFloat(std::string_view key, float defaultValue) const {
  auto it = impl_->values.find(key);
  const float* f = it != impl_->values.end() ? std::get_if<float>(&it->second) : nullptr;
  return f ? *f : defaultValue;
}

std::string StoredSettings::getString(std::string_view key, std::string_view defaultValue) const {
  auto it = impl_->values.find(key);
  const std::string* s =
      it != impl_->values.end() ? std::get_if<std::string>(&it->second) : nullptr;
  return s ? *s : std::string(defaultValue);
}

void StoredSettings::setInt(std::string_view key, int value) {
  impl_->put(key, value);
}

void StoredSettings::setFloat(std::string_view key, float value) {
  impl_->put(key, value);
}

void StoredSettings::setString(std::string_view key, std::string_view value) {
  impl_->put(key, std::string(value));
}

bool StoredSettings::hasKey(std::string_view key) const {
  return impl_->values.find(key) != impl_->values.end();
}

void StoredSettings::deleteKey(std::string_view key) {
  auto it = impl_->values.find(key);
  if (it == impl_->values.end()) return;
  impl_->values.erase(it);
  impl_->write(nlohmann::json::array({std::string(key)}));
}

void StoredSettings::deleteAll() {
  impl_->values.clear();
  impl_->write(nlohmann::json::array());
}

bool StoredSettings::save() {
  // Every write is already its own strictly durable transaction.
  return true;
}

std::vector<StoredSetting> StoredSettings::all() const {
  std::vector<StoredSetting> out;
  for (const auto& [key, value] : impl_->values) out.push_back({key, value});
  return out;
}

const std::string& StoredSettings::path() const {
  return impl_->path;
}

bool StoredSettings::savesToFile() const {
  return flushline_settings_persistent() != 0;
}

// A group goes out as one IndexedDB transaction: a closed page keeps all of it or none.
StoredSettings::Transaction::Transaction(StoredSettings& store) : store_(store) {
  ++store_.impl_->depth;
}

StoredSettings::Transaction::~Transaction() {
  if (--store_.impl_->depth == 0) store_.impl_->commit();
}

}  // namespace fl
