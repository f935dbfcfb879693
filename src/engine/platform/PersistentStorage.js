// The web build's persistent storage, in two parts.
//
// The data folder (the preferences database, the log, the city's navigation cache) is IndexedDB
// mounted through Emscripten's IDBFS: read in before main runs, and copied back whenever the
// game has flushed its saves, when the page is hidden and when it is closed. That copy takes a
// scan of the folder, a read and a write transaction, frames after the save it follows.
//
// The saved records also go to a database of their own, "horde-records", one IndexedDB entry
// per preferences key, in one transaction per commit of the store, created and committed
// before the commit returns to the game. A page ended at any moment after that (a phone
// reclaiming a background tab, a crash) still has the commit. At start the kept records are
// read with the folder, and the game brings the database file up to them.
//
// Storage that fails (a full quota, a private window without IndexedDB) is reported to the page
// once; the game keeps playing from memory.
addToLibrary({
  $HordeStorage__deps: ['$FS', '$IDBFS'],
  $HordeStorage: {
    folder: '/data',
    recordsName: 'horde-records',
    mounted: false,
    writing: false,
    again: false,
    reported: false,
    // A write that carries the player's saves is waiting or under way; the page hears once
    // that one has landed.
    saves: false,
    savesKept: false,
    // The kept-records database once open; what it held at start, until the game took it.
    recordsDb: null,
    kept: { complete: false, keys: [], values: [] },
    batch: null,
    // The player reads `what`; the console gets the browser's reason too.
    report(what, error) {
      if (HordeStorage.reported) return;
      HordeStorage.reported = true;
      console.warn(`[storage] ${what}: ${error && error.message ? error.message : error}`);
      if (typeof Module.onStorageFailure === 'function') Module.onStorageFailure(what);
    },
    mount() {
      try {
        FS.mkdirTree(HordeStorage.folder);
        FS.mount(IDBFS, {}, HordeStorage.folder);
      } catch (error) {
        HordeStorage.report('Progress cannot be kept in this browser', error);
        return;
      }
      addRunDependency('horde-storage');
      FS.syncfs(true, (error) => {
        if (error) HordeStorage.report('Saved progress cannot be read in this browser', error);
        else HordeStorage.mounted = true;
        removeRunDependency('horde-storage');
      });
      HordeStorage.openRecords();
      addEventListener('pagehide', () => HordeStorage.write());
      document.addEventListener('visibilitychange', () => {
        if (document.visibilityState === 'hidden') HordeStorage.write();
      });
    },
    // Opens the kept-records database and reads all of it before main runs.
    openRecords() {
      addRunDependency('horde-records');
      const finish = () => removeRunDependency('horde-records');
      let request;
      try {
        request = indexedDB.open(HordeStorage.recordsName, 1);
      } catch (error) {
        HordeStorage.report('Progress cannot be kept in this browser', error);
        finish();
        return;
      }
      request.onupgradeneeded = () => {
        const db = request.result;
        // `records`: preferences key (its bytes) → value (its bytes). `state`: 'complete' once
        // a whole record set has been written, so an empty `records` means "no keys", not
        // "never written".
        if (!db.objectStoreNames.contains('records')) db.createObjectStore('records');
        if (!db.objectStoreNames.contains('state')) db.createObjectStore('state');
      };
      request.onerror = (event) => {
        HordeStorage.report('Saved progress cannot be read in this browser', request.error);
        event.preventDefault();
        finish();
      };
      request.onblocked = () => HordeStorage.report('Saved progress cannot be read while another copy of the game is open', 'blocked');
      request.onsuccess = () => {
        const db = request.result;
        // Another tab upgrading the database later: let it, and stop keeping records here.
        db.onversionchange = () => { db.close(); HordeStorage.recordsDb = null; };
        let read;
        try {
          read = db.transaction(['records', 'state'], 'readonly');
        } catch (error) {
          HordeStorage.report('Saved progress cannot be read in this browser', error);
          finish();
          return;
        }
        const records = read.objectStore('records');
        const keys = records.getAllKeys();
        const values = records.getAll();
        const complete = read.objectStore('state').get('complete');
        read.oncomplete = () => {
          HordeStorage.recordsDb = db;
          HordeStorage.kept = {
            complete: complete.result === true,
            keys: keys.result.map((k) => new Uint8Array(k)),
            values: values.result.map((v) => new Uint8Array(v)),
          };
          finish();
        };
        read.onerror = read.onabort = (event) => {
          HordeStorage.report('Saved progress cannot be read in this browser', read.error);
          event.preventDefault();
          finish();
        };
      };
    },
    write() {
      if (!HordeStorage.mounted) return;
      if (HordeStorage.writing) {
        HordeStorage.again = true;
        return;
      }
      HordeStorage.writing = true;
      HordeStorage.again = false;
      const saves = HordeStorage.saves;
      HordeStorage.saves = false;
      FS.syncfs(false, (error) => {
        HordeStorage.writing = false;
        if (error) HordeStorage.report('Progress cannot be saved in this browser', error);
        if (saves && !error && !HordeStorage.savesKept) {
          HordeStorage.savesKept = true;
          if (typeof Module.onSavesKept === 'function') Module.onSavesKept();
        }
        if (typeof Module.onStorageWritten === 'function') Module.onStorageWritten(!error);
        if (HordeStorage.again) HordeStorage.write();
      });
    },
    bytes(pointer, size) { return HEAPU8.slice(pointer, pointer + size); },
    // Hands one commit's changes to IndexedDB as one transaction, committed at once: the
    // browser keeps it even if this page's process ends right after.
    commitBatch(batch) {
      const db = HordeStorage.recordsDb;
      if (!db) return;
      let transaction;
      try {
        transaction = db.transaction(['records', 'state'], 'readwrite');
        const records = transaction.objectStore('records');
        if (batch.replaceAll) records.clear();
        for (const [key, value] of batch.changes) {
          if (value) records.put(value, key);
          else records.delete(key);
        }
        transaction.objectStore('state').put(true, 'complete');
      } catch (error) {
        HordeStorage.report('Progress cannot be saved in this browser', error);
        return;
      }
      transaction.onabort = () => HordeStorage.report('Progress cannot be saved in this browser', transaction.error || 'aborted');
      transaction.oncomplete = () => {
        if (typeof Module.onRecordsKept === 'function') Module.onRecordsKept();
      };
      if (transaction.commit) transaction.commit();
    },
  },
  horde_persist_now__deps: ['$HordeStorage'],
  horde_persist_now__postset: 'addOnPreRun(() => HordeStorage.mount());',
  horde_persist_now: (saves) => {
    if (saves) HordeStorage.saves = true;
    HordeStorage.write();
  },

  horde_records_begin__deps: ['$HordeStorage'],
  horde_records_begin: (replaceAll) => { HordeStorage.batch = { replaceAll: replaceAll !== 0, changes: [] }; },
  horde_records_put__deps: ['$HordeStorage'],
  horde_records_put: (key, keySize, value, valueSize) => {
    if (HordeStorage.batch) HordeStorage.batch.changes.push([HordeStorage.bytes(key, keySize), HordeStorage.bytes(value, valueSize)]);
  },
  horde_records_delete__deps: ['$HordeStorage'],
  horde_records_delete: (key, keySize) => {
    if (HordeStorage.batch) HordeStorage.batch.changes.push([HordeStorage.bytes(key, keySize), null]);
  },
  horde_records_end__deps: ['$HordeStorage'],
  horde_records_end: () => {
    const batch = HordeStorage.batch;
    HordeStorage.batch = null;
    if (batch) HordeStorage.commitBatch(batch);
  },

  horde_records_complete__deps: ['$HordeStorage'],
  horde_records_complete: () => (HordeStorage.kept.complete ? 1 : 0),
  horde_records_count__deps: ['$HordeStorage'],
  horde_records_count: () => HordeStorage.kept.keys.length,
  horde_record_key_size__deps: ['$HordeStorage'],
  horde_record_key_size: (index) => HordeStorage.kept.keys[index].length,
  horde_record_value_size__deps: ['$HordeStorage'],
  horde_record_value_size: (index) => HordeStorage.kept.values[index].length,
  horde_record_copy__deps: ['$HordeStorage'],
  horde_record_copy: (index, key, value) => {
    HEAPU8.set(HordeStorage.kept.keys[index], key);
    HEAPU8.set(HordeStorage.kept.values[index], value);
  },
  horde_records_forget__deps: ['$HordeStorage'],
  horde_records_forget: () => { HordeStorage.kept = { complete: HordeStorage.kept.complete, keys: [], values: [] }; },
});
