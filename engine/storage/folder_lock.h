#pragma once
// FolderLock: one process at a time in a data folder. The lock is an exclusive flock on the
// file `name` in the folder, created owner-only; it goes when the last holder in this process
// lets go, or when the process ends (killed too). Every holder in one process shares it.
#include <memory>
#include <string>

namespace fl {

class FolderLock {
 public:
  /// Takes the lock of `dir`. Null when another process holds it (`busy` true) or the lock
  /// file cannot be made (`busy` false, `why` says what failed).
  static std::shared_ptr<FolderLock> take(const std::string& dir, const std::string& name,
                                          bool& busy, std::string& why);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  FolderLock(std::string file, int fd) : file_(std::move(file)), fd_(fd) {}
  std::string file_;
  int fd_;
};

}  // namespace fl
