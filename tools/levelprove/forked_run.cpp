/*
 * Runs a piece of work in a forked child, takes its text back through a pipe, and passes the text
 * on only when the child exited with 0.
 */
#include "tools/levelprove/forked_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace flushline::levelprove {

namespace {
// One write may take only part of the text or be interrupted by a signal, so the loop goes on from
// `done` until all is sent.
bool writeAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}
}  // namespace

std::optional<std::string> RunForked(const std::function<std::string()>& body) {
  int fds[2];
  if (pipe(fds) != 0) {
    std::fprintf(stderr, "levelprove: no pipe for an attempt\n");
    return std::nullopt;
  }
  std::fflush(nullptr);  // nothing buffered is written twice
  pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    std::fprintf(stderr, "levelprove: cannot fork for an attempt\n");
    return std::nullopt;
  }
  if (pid == 0) {
    close(fds[0]);
    bool ok = writeAll(fds[1], body());
    close(fds[1]);
    _exit(ok ? 0 : 1);
  }
  // While the parent kept its own write end open, read would never report the end of the text.
  close(fds[1]);
  std::string text;
  char buf[4096];
  // Reads to the end before waiting: a child with more text than the pipe holds would otherwise
  // block in write and never exit.
  for (;;) {
    ssize_t n = read(fds[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buf, size_t(n));
  }
  close(fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "levelprove: an attempt did not finish (status %d)\n", status);
    return std::nullopt;
  }
  return text;
}

}  // namespace flushline::levelprove
