#include "app/input.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "reader/syntax_error.h"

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

namespace {

// Length of the well-formed UTF-8 sequence at `p`, or 0 when it is ill-formed (RFC 3629: no overlong forms,
// no surrogates, nothing above U+10FFFF, no truncation, no stray continuation byte).
std::size_t sequenceLength(const unsigned char* p, const unsigned char* end) {
  unsigned char b = p[0];
  auto avail = static_cast<std::size_t>(end - p);
  auto cont = [&](std::size_t i) { return i < avail && (p[i] & 0xC0) == 0x80; };
  if (b < 0x80) return 1;
  if (b >= 0xC2 && b <= 0xDF) return cont(1) ? 2 : 0;
  if (b >= 0xE0 && b <= 0xEF) {
    if (!cont(1) || !cont(2)) return 0;
    if (b == 0xE0 && p[1] < 0xA0) return 0;  // overlong
    if (b == 0xED && p[1] >= 0xA0) return 0;  // surrogate
    return 3;
  }
  if (b >= 0xF0 && b <= 0xF4) {
    if (!cont(1) || !cont(2) || !cont(3)) return 0;
    if (b == 0xF0 && p[1] < 0x90) return 0;  // overlong
    if (b == 0xF4 && p[1] >= 0x90) return 0;  // above U+10FFFF
    return 4;
  }
  return 0;
}

}  // namespace

std::optional<LineColumn> findInvalidUtf8(std::string_view text) {
  const auto* begin = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = begin + text.size();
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
    std::size_t length = sequenceLength(p, end);
    if (length == 0) break;
    p += length;
  }
  if (p == end) return std::nullopt;
  // Counted the way the reader counts the positions of its syntax errors.
  const TextPosition at = positionAt(text, static_cast<std::size_t>(p - begin), "");
  return LineColumn{at.line, at.column};
}

}  // namespace invelim
