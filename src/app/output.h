// Standard output in large blocks, with the outcome of every write kept for the end of the run.
#pragma once

#include <string>
#include <string_view>

namespace invelim {

/// Writes blocks to a file descriptor, or keeps them in memory when the descriptor is negative.
class BlockWriter {
 public:
  explicit BlockWriter(int fd) : fd_(fd) {}

  /// Writes all of `bytes`; false once writing has failed (further bytes are dropped).
  bool write(std::string_view bytes);

  /// True once the reader of the output went away (a broken pipe).
  bool brokenPipe() const { return error_ == kBrokenPipe; }
  /// The errno of a failed write other than a broken pipe, or 0.
  int error() const { return error_ == kBrokenPipe ? 0 : error_; }
  /// What was written, when writing to memory.
  const std::string& captured() const { return captured_; }

 private:
  static constexpr int kBrokenPipe = -1;
  int fd_;
  int error_ = 0;
  std::string captured_;
};

/// Writes all of `text` to `fd`, ignoring failures: for the report on standard error.
void writeAllIgnoringErrors(int fd, std::string_view text);

}  // namespace invelim
