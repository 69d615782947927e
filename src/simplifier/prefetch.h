// A hint to the processor to fetch memory that is about to be read.
#pragma once

namespace invelim {

/// Asks for the memory at p to be fetched into the cache; changes nothing else.
inline void prefetch(const void* p) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(p);
#else
  (void)p;
#endif
}

}  // namespace invelim
