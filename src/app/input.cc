#include "app/input.h"

#include <sys/stat.h>
#include <unistd.h>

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

void normalizeLineEnds(std::string& text) {
  char* data = text.data();
  std::size_t size = text.size();
  auto* cr = static_cast<char*>(std::memchr(data, '\r', size));
  if (cr == nullptr) return;
  std::size_t read = static_cast<std::size_t>(cr - data), write = read;
  while (read < size) {
    char c = data[read++];
    if (c == '\r' && read < size && data[read] == '\n') continue;
    data[write++] = c;
  }
  text.resize(write);
}

std::optional<LineColumn> findInvalidUtf8(std::string_view text) {
  const Text t = textOf(text);
  const unsigned char* const begin = t.data;
  const unsigned char* const end = begin + t.size;
  const auto* p = begin;
  while (p < end) {
    // Eight ASCII bytes at a time: the common case of generated input.
    if (end - p >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      if ((word & 0x8080808080808080ULL) == 0) {
        p += 8;
        continue;
      }
    }
    const Char c = decodeAt(t, static_cast<std::size_t>(p - begin));
    if (isIllFormed(c)) break;
    p += c.size;
  }
  if (p == end) return std::nullopt;
  // Counted the way the reader counts the positions of its syntax errors.
  const TextPosition at = positionAt(text, static_cast<std::size_t>(p - begin), "");
  return LineColumn{at.line, at.column};
}

}  // namespace invelim
