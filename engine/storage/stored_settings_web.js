// The web build's stored settings live in IndexedDB (database "flushline", store "settings",
// one record {dir, key, type, value} per setting). They are all read before main() starts, so
// the game reads them at once; every write goes out at once as its own durable transaction.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  var store = {db: null, records: [], pending: 0, failed: 0};
  Module['flushlineSettings'] = store;
  if (typeof indexedDB === 'undefined') return;
  addRunDependency('flushline-settings');
  var done = function() { removeRunDependency('flushline-settings'); };
  var open;
  try {
    open = indexedDB.open('flushline', 1);
  } catch (e) {
    console.error('Stored settings: IndexedDB cannot be opened (' + e + '); they live in memory only.');
    done();
    return;
  }
  open.onupgradeneeded = function() {
    open.result.createObjectStore('settings', {keyPath: ['dir', 'key']});
  };
  open.onerror = function() {
    console.error('Stored settings: IndexedDB cannot be opened; they live in memory only.');
    done();
  };
  open.onsuccess = function() {
    store.db = open.result;
    var read = store.db.transaction('settings', 'readonly').objectStore('settings').getAll();
    read.onsuccess = function() { store.records = read.result || []; done(); };
    read.onerror = function() {
      console.error('Stored settings: IndexedDB cannot be read; the store starts empty.');
      done();
    };
  };
});

// Writes still on their way to the disk (a page may reload once this is 0).
Module['flushlinePendingWrites'] = function() {
  var s = Module['flushlineSettings'];
  return s ? s.pending : 0;
};
