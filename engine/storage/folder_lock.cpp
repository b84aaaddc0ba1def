#include "engine/storage/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

namespace fl {
namespace {
// The locks this process holds, by file identity, so that a second store on the same folder
// shares the first one's lock instead of refusing its own process. Never destroyed: stores
// that live in statics let go of their locks after every other static is gone.
std::map<std::pair<dev_t, ino_t>, std::weak_ptr<FolderLock>>& heldLocks() {
  static auto* held = new std::map<std::pair<dev_t, ino_t>, std::weak_ptr<FolderLock>>;
  return *held;
}
}  // namespace

std::shared_ptr<FolderLock> FolderLock::take(const std::string& dir, const std::string& name,
                                             bool& busy, std::string& why) {
  busy = false;
  std::string file = dir + "/" + name;
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    why = file + ": " + std::strerror(errno);
    return nullptr;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    why = file + ": " + std::strerror(errno);
    ::close(fd);
    return nullptr;
  }
  auto id = std::make_pair(st.st_dev, st.st_ino);
  if (auto held = heldLocks()[id].lock()) {
    ::close(fd);  // flock belongs to the other descriptor; closing this one keeps it
    return held;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    busy = errno == EWOULDBLOCK;
    why = file + ": " + std::strerror(errno);
    ::close(fd);
    return nullptr;
  }
  std::shared_ptr<FolderLock> lock(new FolderLock(file, fd));
  heldLocks()[id] = lock;
  return lock;
}

FolderLock::~FolderLock() {
  struct stat st {};
  if (::fstat(fd_, &st) == 0) heldLocks().erase({st.st_dev, st.st_ino});
  ::close(fd_);
}

}  // namespace fl
