// The SMT-LIB 2 text of a list of simplified invariants.
#pragma once

#include <string>
#include <vector>

#include "model/model.h"

namespace invelim {

/// The whole output text, without the final line end.
std::string renderSmtLib(const Options& options, const NameTable& names,
                         const std::vector<SimpInv>& invariants);

/// The same text, appended to `out` in pieces: whenever `out` has grown past `blockSize` bytes,
/// `flush(out)` is called, which empties `out` and returns false to stop the rendering early.
template <class Flush>
void renderSmtLib(const Options& options, const NameTable& names,
                  const std::vector<SimpInv>& invariants, std::string& out, Flush&& flush,
                  std::size_t blockSize = std::size_t{1} << 20) {
  out += renderSmtLib(options, names, invariants);
  if (out.size() >= blockSize) flush(out);
}

}  // namespace invelim
