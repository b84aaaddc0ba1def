// The process-wide store, the same for both stores (SQLite on the desktop, IndexedDB in the
// browser).
#include "engine/storage/data_folder.h"
#include "engine/storage/stored_settings.h"

namespace fl {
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

}  // namespace fl
