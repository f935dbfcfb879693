#pragma once

#include <memory>
#include <string>

#include "engine/core/Result.h"

namespace horde {

/// Keeps a second run of the game out of a data folder that one run is using: both would load
/// the same progress and the last to save would wipe out what the other earned. It is an
/// advisory lock on the file "horde.lock" in the folder, held while this object lives and
/// dropped by the system when the process ends, however it ends.
class DataFolderLock {
public:
    static constexpr const char* FileName = "horde.lock";

    /// Takes the folder's lock without waiting. Fails, touching nothing, when another process
    /// holds it; the message names the folder. On a file system without locks it succeeds
    /// without one, and `held()` is false.
    static Result<std::unique_ptr<DataFolderLock>> Acquire(const std::string& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    bool held() const { return _fd >= 0; }

private:
    explicit DataFolderLock(int fd) : _fd(fd) {}
    int _fd = -1;
};

}  // namespace horde
