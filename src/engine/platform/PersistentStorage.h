#pragma once

namespace horde {

/// Keeps the data folder in storage that outlives the process. On the desktop the files already
/// are, so this does nothing. In a browser the folder lives in memory, mounted from IndexedDB
/// before the game starts (PersistentStorage.js); `PersistNow` starts copying it back, and the
/// page does the same when it is hidden or closed. A failure (quota, private browsing) is shown
/// to the player once by the page, and the game goes on with what it has in memory.
class PersistentStorage {
public:
    /// The data folder in the browser's file system: the page mounts IndexedDB here.
    static constexpr const char* BrowserFolder = "/data";

    /// Starts writing the data folder to persistent storage; a write asked for while one is
    /// under way follows it, so the last state always lands. `saves`: the write carries the
    /// player's saved records (not only caches); once the first such write has landed the page
    /// asks the browser to keep the site's storage (`navigator.storage.persist()`).
    static void PersistNow(bool saves = false);
};

}  // namespace horde
