/*
 * The constructor forks an X server, waits for its socket to appear and only then points DISPLAY
 * and SDL at it, so the object has to exist before SDL picks its video driver. The destructor
 * stops and reaps the server but leaves both variables set.
 */
#pragma once
// Starts a private Xvfb display for the life of the object, or tells why it could not.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace fl::test {

class XvfbServer {
 public:
  XvfbServer() {
    for (int attempt = 0; attempt < 5 && pid_ <= 0; ++attempt) {
      // Numbers run from 70 to 269; the process id spreads parallel runs, and a retry moves on by
      // 7. Process 1000 tries 70, then 77.
      int display = 70 + (getpid() + attempt * 7) % 200;
      std::string socket = "/tmp/.X11-unix/X" + std::to_string(display);
      struct stat st;
      if (stat(socket.c_str(), &st) == 0) continue;  // taken
      pid_t pid = fork();
      if (pid == 0) {
        std::string name = ":" + std::to_string(display);
        execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        // Reached only when exec fails; _exit skips the exit handlers inherited from the parent.
        _exit(127);
      }
      if (pid < 0) break;
      // Waits up to about 5 seconds, 100 polls of 50 ms.
      for (int i = 0; i < 100; ++i) {
        if (stat(socket.c_str(), &st) == 0) {
          pid_ = pid;
          display_ = ":" + std::to_string(display);
          break;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) break;  // exited: missing or refused
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      if (pid_ <= 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
      }
    }
    if (pid_ > 0) {
      setenv("DISPLAY", display_.c_str(), 1);
      setenv("SDL_VIDEODRIVER", "x11", 1);
    }
  }
  ~XvfbServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool running() const { return pid_ > 0; }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace fl::test
