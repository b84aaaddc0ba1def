/*
 * Chooses the folder for the application's data and creates folders readable by their owner only.
 * dataFolder() gathers the inputs from the application, the environment and the password database;
 * defaultDataFolder() decides from its arguments alone. Neither creates anything: that is left to
 * makePrivateFolder().
 */
#include "engine/storage/data_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/application.h"

namespace fl {
namespace {
std::string homeFromPasswordDatabase() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf() gives -1 when it knows no limit, hence the fixed size.
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // A user without an entry yields 0 with `found` null, so both are checked.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
      !found->pw_dir)
    return {};
  return found->pw_dir;
}
}  // namespace

// Either pointer may be null. With "app", "/data" gives "/data/app", and home "/u" gives
// "/u/.local/share/app"; an empty result means no folder could be chosen.
std::string defaultDataFolder(const char* xdgDataHome, const char* home,
                              std::string_view appFolder) {
  if (appFolder.empty()) return {};
  // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
  if (xdgDataHome && xdgDataHome[0] == '/') {
    std::string dir = xdgDataHome;
    if (dir.back() != '/') dir += '/';
    return dir + std::string(appFolder);
  }
  if (home && home[0]) {
    std::string dir = home;
    if (dir.back() != '/') dir += '/';
    return dir + ".local/share/" + std::string(appFolder);
  }
  return {};
}

std::string dataFolder() {
  if (!application::dataDir().empty()) return application::dataDir();
  const char* home = std::getenv("HOME");
  // Declared out here because `home` may point into it until the return.
  std::string fallbackHome;
  if (!home || !home[0]) {
    fallbackHome = homeFromPasswordDatabase();
    home = fallbackHome.c_str();
  }
  return defaultDataFolder(std::getenv("XDG_DATA_HOME"), home, application::productFolder());
}

bool makePrivateFolder(const std::string& dir) {
  if (dir.empty()) {
    log::error("Cannot create the data folder: no folder given.");
    return false;
  }
  // Create each missing level from the top, so that new parents are owner-only too.
  for (size_t end = 1; end <= dir.size(); ++end) {
    // Stops at each slash and at the end: "/a/b" gives "/a", then "/a/b".
    if (end != dir.size() && dir[end] != '/') continue;
    std::string part = dir.substr(0, end);
    // Doubled or trailing slashes would repeat a level already handled.
    if (part.back() == '/') continue;
    if (::mkdir(part.c_str(), 0700) == 0) {
      ::chmod(part.c_str(), 0700);  // whatever the umask took away
      continue;
    }
    // Saved before stat() can overwrite it.
    int err = errno;
    struct stat st {};
    // An existing folder is accepted with the mode it has.
    if (err == EEXIST && ::stat(part.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
    log::error("Cannot create the data folder " + dir + ": " + part + ": " +
               (err == EEXIST ? std::string("not a folder") : std::strerror(err)) + ".");
    return false;
  }
  return true;
}

}  // namespace fl
