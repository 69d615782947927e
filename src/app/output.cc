#include "app/output.h"

#include <unistd.h>

#include <cerrno>

namespace invelim {

bool BlockWriter::write(std::string_view bytes) {
  if (error_ != 0) return false;
  if (fd_ < 0) {
    captured_ += bytes;
    return true;
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (put >= 0) {
      done += static_cast<std::size_t>(put);
    } else if (errno != EINTR) {
      error_ = errno == EPIPE ? kBrokenPipe : errno;
      break;
    }
  }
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
