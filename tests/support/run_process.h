// Runs a program as a child process with a given standard input, for tests of whole runs.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace invelim::test {

/// What one run printed and how it ended.
struct RunResult {
  std::string out;
  std::string err;
  int status = -1;  // exit status, or 128 + signal number
};

/// The program under test, from the environment the test runner sets.
inline std::string binaryPath() {
  const char* bin = std::getenv("INVELIM_BIN");
  return bin ? bin : "invelim";
}

/// The tests folder of the source tree.
inline std::string testsDir() {
  const char* dir = std::getenv("INVELIM_TESTS");
  return dir ? dir : "tests";
}

/// Runs `path` with argv[0] = `argv0` and the further `args`, feeding `input` to its standard input and
/// collecting both output streams. With `keepStdinOpen`, standard input never ends: the child sees
/// neither data nor end of file. A nonzero `addressSpaceLimit` caps the child's address space (bytes).
inline RunResult runProcess(const std::string& path, const std::string& argv0,
                            const std::vector<std::string>& args, const std::string& input,
                            bool keepStdinOpen = false, std::size_t addressSpaceLimit = 0) {
  int inPipe[2], outPipe[2], errPipe[2];
  if (pipe(inPipe) != 0 || pipe(outPipe) != 0 || pipe(errPipe) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(inPipe[0], 0);
    dup2(outPipe[1], 1);
    dup2(errPipe[1], 2);
    for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) close(fd);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(argv0.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (addressSpaceLimit != 0) {
      const rlimit limit{addressSpaceLimit, addressSpaceLimit};
      if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
    }
    execv(path.c_str(), argv.data());
    _exit(127);
  }
  close(inPipe[0]);
  close(outPipe[1]);
  close(errPipe[1]);
  // The child may stop reading early (usage request, syntax error): a failed write is not ours to report.
  signal(SIGPIPE, SIG_IGN);
  fcntl(inPipe[1], F_SETFL, O_NONBLOCK);
  RunResult result;
  std::size_t written = 0;
  int inFd = inPipe[1];
  int heldOpen = -1;
  if (keepStdinOpen) {
    heldOpen = inFd;
    inFd = -1;
  } else if (input.empty()) {
    close(inFd);
    inFd = -1;
  }
  bool outOpen = true, errOpen = true;
  char buffer[65536];
  while (outOpen || errOpen) {
    pollfd fds[3];
    int n = 0;
    int outIdx = -1, errIdx = -1, inIdx = -1;
    if (outOpen) { outIdx = n; fds[n++] = {outPipe[0], POLLIN, 0}; }
    if (errOpen) { errIdx = n; fds[n++] = {errPipe[0], POLLIN, 0}; }
    if (inFd >= 0) { inIdx = n; fds[n++] = {inFd, POLLOUT, 0}; }
    if (poll(fds, static_cast<nfds_t>(n), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    auto drain = [&](int idx, int fd, std::string& sink, bool& open) {
      if (idx < 0 || fds[idx].revents == 0) return;
      ssize_t got = read(fd, buffer, sizeof buffer);
      if (got > 0) sink.append(buffer, static_cast<std::size_t>(got));
      else if (got == 0 || errno != EINTR) open = false;
    };
    drain(outIdx, outPipe[0], result.out, outOpen);
    drain(errIdx, errPipe[0], result.err, errOpen);
    if (inIdx >= 0 && fds[inIdx].revents != 0) {
      ssize_t put = (fds[inIdx].revents & POLLOUT) ? write(inFd, input.data() + written, input.size() - written) : -1;
      if (put > 0) written += static_cast<std::size_t>(put);
      if ((put < 0 && errno != EAGAIN && errno != EINTR) || written == input.size() ||
          (fds[inIdx].revents & (POLLERR | POLLHUP))) {
        close(inFd);
        inFd = -1;
      }
    }
  }
  if (inFd >= 0) close(inFd);
  if (heldOpen >= 0) close(heldOpen);
  close(outPipe[0]);
  close(errPipe[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

/// Runs the program under test as "invelim" with `args` and `input`.
inline RunResult runInvelim(const std::vector<std::string>& args, const std::string& input) {
  return runProcess(binaryPath(), "invelim", args, input);
}

}  // namespace invelim::test
