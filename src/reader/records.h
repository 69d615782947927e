// Record building: the InvLine of each invariant, and the reader's result over final ids.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/model.h"
#include "reader/names.h"

namespace invelim {

/// One parsed summand in the flat term buffer: provisional name id and coefficient.
struct FlatTerm {
  std::uint32_t name;
  Coef coef;
};

/// One parsed invariant: its kind and its sides as ranges [leftBegin, rightBegin) and
/// [rightBegin, end) of the flat term buffer.
struct InvRecord {
  InvTyp typ;
  std::size_t leftBegin;
  std::size_t rightBegin;
  std::size_t end;
};

/// Working memory of toInvLine, reused from one invariant to the next: per provisional id, the
/// invariant that last met it and where its total stands.
struct LineScratch {
  std::vector<std::uint32_t> seenIn;
  std::vector<std::uint32_t> at;
  std::uint32_t line = 0;
};

/// Appends the InvLine of one invariant over provisional ids to `out`: right side minus left
/// side, summed per name with wrap-around, zero totals removed, in order of first occurrence
/// (finishRecords sorts it by final id).
void toInvLine(std::span<const FlatTerm> left, std::span<const FlatTerm> right, InvTyp typ,
               LineScratch& scratch, InvStore& out);

/// The reader's result from lines over provisional ids: the name table sorted (id order is name
/// order, the empty name first) and every line moved to the final ids.
ParsedInput finishRecords(NameInterner& names, InvStore lines);

/// The reader's result from the records over a flat term buffer.
ParsedInput buildRecords(NameInterner& names, std::span<const FlatTerm> terms,
                         std::span<const InvRecord> records);

}  // namespace invelim
