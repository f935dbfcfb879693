// The web build's persistent data folder: IndexedDB (through Emscripten's IDBFS) mounted on
// the folder the game keeps its preferences database, records and caches in. It is read in
// before main runs, and written back whenever the game has flushed its saves, when the page is
// hidden and when it is closed. Storage that fails (a full quota, a private window without
// IndexedDB) is reported to the page once; the game keeps playing from memory.
addToLibrary({
  $HordeStorage__deps: ['$FS', '$IDBFS'],
  $HordeStorage: {
    folder: '/data',
    mounted: false,
    writing: false,
    again: false,
    reported: false,
    // A write that carries the player's saves is waiting or under way; the page hears once
    // that one has landed.
    saves: false,
    savesKept: false,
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
      addEventListener('pagehide', () => HordeStorage.write());
      document.addEventListener('visibilitychange', () => {
        if (document.visibilityState === 'hidden') HordeStorage.write();
      });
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
  },
  horde_persist_now__deps: ['$HordeStorage'],
  horde_persist_now__postset: 'addOnPreRun(() => HordeStorage.mount());',
  horde_persist_now: (saves) => {
    if (saves) HordeStorage.saves = true;
    HordeStorage.write();
  },
});
