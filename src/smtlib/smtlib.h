// The SMT-LIB 2 text of a list of simplified invariants.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "model/model.h"

namespace invelim {

/// The text behind the digits of constants and of the 0 of comparisons: ".0" in reals mode, else empty.
constexpr std::string_view numberSuffix(bool realMode) { return realMode ? ".0" : ""; }

/// The sort of the declared variables: "Real" in reals mode, else "Int".
constexpr std::string_view sortName(bool realMode) { return realMode ? "Real" : "Int"; }

/// The logic line, without its line end.
constexpr std::string_view logicLine(bool realMode) {
  return realMode ? "(set-logic QF_LRA)" : "(set-logic QF_LIA)";
}

/// Appends one assertion line, with its line end.
void renderAssertion(std::string& out, std::string_view suffix, const NameTable& names, const SimpInv& invariant);

/// Appends the assertion lines of the whole list, in list order.
void renderAssertions(std::string& out, std::string_view suffix, const NameTable& names,
                      const SimpStore& invariants);

/// The ids of the names that occur in the invariants, each once, ascending, without the empty name.
std::vector<NameId> collectVariables(const NameTable& names, const SimpStore& invariants);

/// Appends the header: nothing in plain mode, else the logic line, an empty line and the declarations.
void renderHeader(std::string& out, const Options& options, const NameTable& names,
                  const SimpStore& invariants);

/// The whole output text, without the final line end.
std::string renderSmtLib(const Options& options, const NameTable& names, const SimpStore& invariants);

/// Where streamed output goes: `write(context, bytes)` takes the bytes and returns false to stop the stream.
struct BlockSink {
  bool (*write)(void* context, std::string_view bytes);
  void* context;
};

/// The size of the blocks that the program streams its output in.
inline constexpr std::size_t kBlockSize = std::size_t{1} << 20;

/// The smallest block that streaming uses, whatever it is asked for.
inline constexpr std::size_t kMinBlockSize = 64;

/// Streams the whole output text and its final line end to `sink`, in blocks of at most
/// max(`blockSize`, kMinBlockSize) bytes; a name longer than a block goes to the sink on its own.
/// All memory is taken before the first write, so std::bad_alloc comes before any output or never.
/// Returns false when the sink stopped the stream.
bool streamSmtLib(const Options& options, const NameTable& names, const SimpStore& invariants,
                  BlockSink sink, std::size_t blockSize = kBlockSize);

}  // namespace invelim
