#include "app/input.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "reader/syntax_error.h"
#include "reader/text.h"

namespace invelim {

ReadResult readAll(int fd) {
  ReadResult result;
  std::size_t capacity = std::size_t{1} << 16;
  struct stat info {};
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
    off_t here = lseek(fd, 0, SEEK_CUR);
    if (here >= 0 && here < info.st_size) capacity = static_cast<std::size_t>(info.st_size - here) + 1;
  }
  std::string& text = result.text;
  std::size_t size = 0;
  text.resize(capacity);
  for (;;) {
    if (size == text.size()) text.resize(text.size() * 2);
    ssize_t got = read(fd, text.data() + size, text.size() - size);
    if (got > 0) {
      size += static_cast<std::size_t>(got);
    } else if (got == 0) {
      break;
    } else if (errno != EINTR) {
      result.error = errno;
      break;
    }
  }
  text.resize(size);
  return result;
}

namespace {

constexpr std::uint64_t kOnes = ~std::uint64_t{0} / 255;

// Whether some byte of `w` is a CR: the zero-byte test on `w` with CRs turned into zeros.
constexpr bool hasCr(std::uint64_t w) {
  const std::uint64_t x = w ^ (kOnes * '\r');
  return ((x - kOnes) & ~x & (kOnes * 0x80)) != 0;
}

}  // namespace

std::optional<LineColumn> normalizeAndCheck(std::string& text) {
  const Text t = textOf(text);
  char* const data = text.data();
  const std::size_t size = text.size();
  std::size_t read = 0;
  std::size_t write = 0;
  while (read < size) {
    // Eight ASCII bytes without a CR at a time: the common case. They move down only once a CR
    // has gone.
    if (size - read >= 8) {
      std::uint64_t word;
      std::memcpy(&word, data + read, 8);
      if ((word & (kOnes * 0x80)) == 0 && !hasCr(word)) {
        if (write != read) std::memcpy(data + write, &word, 8);
        read += 8;
        write += 8;
        continue;
      }
    }
    // Byte by byte to the end of this word: CRs and multi-byte characters. The write position
    // never passes the read position, so the byte after a CR is still the input's.
    const std::size_t stop = std::min(size, read + 8);
    while (read < stop) {
      const unsigned char b = t.data[read];
      if (b < 0x80) {
        if (b != '\r' || read + 1 == size || data[read + 1] != '\n') data[write++] = static_cast<char>(b);
        ++read;
        continue;
      }
      const Char c = decodeAt(t, read);
      if (isIllFormed(c)) {
        // Counted on the normalised text before it, the way the reader counts the positions of
        // its syntax errors.
        const TextPosition at = positionAt(std::string_view(data, write), write, "");
        return LineColumn{at.line, at.column};
      }
      for (std::uint32_t i = 0; i < c.size; ++i) data[write++] = data[read++];
    }
  }
  text.resize(write);
  return std::nullopt;
}

}  // namespace invelim
