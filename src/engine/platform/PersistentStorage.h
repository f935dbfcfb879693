#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace horde {

/// Keeps the data folder and the saved records in storage that outlives the process. On the
/// desktop the files already are, so this does nothing. In a browser the folder lives in
/// memory, mounted from IndexedDB before the game starts (PersistentStorage.js); `PersistNow`
/// starts copying it back, and the page does the same when it is hidden or closed.
///
/// That copy ends frames after the save it follows, and a phone may end the tab in between.
/// So each commit of the preferences store also goes to IndexedDB on its own, record by
/// record, in one transaction that is handed to the browser before the commit returns
/// (`BeginRecords` … `EndRecords`): once the game has been told a save is done, ending the
/// page's process no longer loses it. At the next start the kept records are the truth, and
/// the database file is brought up to them (`TakeKeptRecords`).
///
/// A failure (quota, private browsing) is shown to the player once by the page, and the game
/// goes on with what it has in memory.
class PersistentStorage {
public:
    /// The data folder in the browser's file system: the page mounts IndexedDB here.
    static constexpr const char* BrowserFolder = "/data";

    /// Whether records are kept on their own (`BeginRecords` and the rest do something).
#ifdef __EMSCRIPTEN__
    static constexpr bool KeepsRecords = true;
#else
    static constexpr bool KeepsRecords = false;
#endif

    /// Starts writing the data folder to persistent storage; a write asked for while one is
    /// under way follows it, so the last state always lands. `saves`: the write carries the
    /// player's saved records (not only caches); once the first such write has landed the page
    /// asks the browser to keep the site's storage (`navigator.storage.persist()`).
    static void PersistNow(bool saves = false);

    /// One commit's changes, in order: `replaceAll` first forgets every kept record (the store
    /// deleted all its keys); then each key set or deleted. `EndRecords` hands them to the
    /// browser as one transaction, so a commit is kept whole or not at all.
    static void BeginRecords(bool replaceAll);
    static void PutRecord(std::string_view key, std::string_view value);
    static void DeleteRecord(std::string_view key);
    static void EndRecords();

    struct KeptRecords {
        /// False when this browser holds no record set yet: a profile saved by a page that
        /// kept only the database file, a first visit, or storage that failed.
        bool complete = false;
        std::vector<std::pair<std::string, std::string>> records;
    };
    /// The records the browser kept, as read before the game started; asked once at start.
    static KeptRecords TakeKeptRecords();
};

}  // namespace horde
