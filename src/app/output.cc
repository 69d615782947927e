/*
 * Pushes text through `write`, resuming after short writes and interrupted calls. The block writer
 * remembers its first real failure and drops later blocks without another attempt.
 */
#include "app/output.h"

#include <unistd.h>

#include <cerrno>

namespace invelim {

bool BlockWriter::flush(std::string& block) {
  if (error_ != 0) {
    block.clear();
    return false;
  }
  if (fd_ < 0) {
    captured_ += block;
    block.clear();
    return true;
  }
  std::size_t done = 0;
  while (done < block.size()) {
    ssize_t put = write(fd_, block.data() + done, block.size() - done);
    if (put >= 0) {
      done += static_cast<std::size_t>(put);
    } else if (errno != EINTR) {
      // The broken pipe gets its own mark so that `error()` can report 0 for it while `flush`
      // still returns false.
      error_ = errno == EPIPE ? kBrokenPipe : errno;
      break;
    }
  }
  block.clear();
  return error_ == 0;
}

void writeAllIgnoringErrors(int fd, std::string_view text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t put = write(fd, text.data() + done, text.size() - done);
    if (put >= 0) done += static_cast<std::size_t>(put);
    else if (errno != EINTR) return;
  }
}

}  // namespace invelim
