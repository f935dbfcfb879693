#include "app/DataFolderLock.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace horde {

Result<std::unique_ptr<DataFolderLock>> DataFolderLock::Acquire(const std::string& folder) {
    using R = Result<std::unique_ptr<DataFolderLock>>;
    const std::string path = folder + "/" + FileName;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM || errno == ENOSPC)) {
        // A read-only folder (or a full disk) cannot take a new lock file; an existing one, or
        // else the folder itself, takes the lock just as well.
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    if (fd < 0) return R::Fail("cannot lock the data folder '" + folder + "': " + std::strerror(errno));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        // Some network file systems have no locks at all; the game still runs there, unguarded.
        if (error == ENOLCK || error == EOPNOTSUPP || error == ENOTSUP) {
            return R::Ok(std::unique_ptr<DataFolderLock>(new DataFolderLock(-1)));
        }
        if (error == EWOULDBLOCK) {
            return R::Fail(
                "the data folder '" + folder +
                "' is in use by another running game. Close that game first, or pick another folder with --data-dir.");
        }
        return R::Fail("cannot lock the data folder '" + folder + "': " + std::strerror(error));
    }
    return R::Ok(std::unique_ptr<DataFolderLock>(new DataFolderLock(fd)));
}

DataFolderLock::~DataFolderLock() {
    if (_fd >= 0) ::close(_fd);  // closing drops the lock
}

}  // namespace horde
