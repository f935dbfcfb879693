/*
 * Passes saved records between the game and the page's JavaScript, through C functions that exist
 * only in the web build. Going out, a commit is one BeginRecords, its puts and deletes in order,
 * then EndRecords. Coming back, TakeKeptRecords copies the records into C++ strings. In other
 * builds the bodies are empty and the result is the default one: not complete, no records.
 */
#include "engine/platform/PersistentStorage.h"

#include <cstdint>
#include <string>

#ifdef __EMSCRIPTEN__
// Defined in PersistentStorage.js, linked into the web build.
extern "C" {
void horde_persist_now(int saves);
void horde_records_begin(int replaceAll);
void horde_records_put(const char* key, std::uint32_t keySize, const char* value, std::uint32_t valueSize);
void horde_records_delete(const char* key, std::uint32_t keySize);
void horde_records_end();
int horde_records_complete();
int horde_records_count();
std::uint32_t horde_record_key_size(int index);
std::uint32_t horde_record_value_size(int index);
void horde_record_copy(int index, char* key, char* value);
void horde_records_forget();
}
#endif

namespace horde {

void PersistentStorage::PersistNow([[maybe_unused]] bool saves) {
#ifdef __EMSCRIPTEN__
    horde_persist_now(saves ? 1 : 0);
#endif
}

void PersistentStorage::BeginRecords([[maybe_unused]] bool replaceAll) {
#ifdef __EMSCRIPTEN__
    horde_records_begin(replaceAll ? 1 : 0);
#endif
}

void PersistentStorage::PutRecord([[maybe_unused]] std::string_view key, [[maybe_unused]] std::string_view value) {
#ifdef __EMSCRIPTEN__
    // A string_view need not end in a NUL, so the byte count marks where each text stops.
    horde_records_put(key.data(), static_cast<std::uint32_t>(key.size()), value.data(),
                      static_cast<std::uint32_t>(value.size()));
#endif
}

void PersistentStorage::DeleteRecord([[maybe_unused]] std::string_view key) {
#ifdef __EMSCRIPTEN__
    horde_records_delete(key.data(), static_cast<std::uint32_t>(key.size()));
#endif
}

void PersistentStorage::EndRecords() {
#ifdef __EMSCRIPTEN__
    horde_records_end();
#endif
}

PersistentStorage::KeptRecords PersistentStorage::TakeKeptRecords() {
    KeptRecords kept;
#ifdef __EMSCRIPTEN__
    // Kept apart from the count, so a complete set with zero records differs from having no set.
    kept.complete = horde_records_complete() != 0;
    const int count = horde_records_count();
    kept.records.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // The copy call takes no capacity, so both strings must already have their full size.
        std::string key(horde_record_key_size(i), '\0');
        std::string value(horde_record_value_size(i), '\0');
        horde_record_copy(i, key.data(), value.data());
        kept.records.emplace_back(std::move(key), std::move(value));
    }
    // Must follow the loop, which still reads sizes and bytes by index.
    horde_records_forget();  // the page needs its copy no more
#endif
    return kept;
}

}  // namespace horde
