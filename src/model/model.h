// The values that pass between the reader, the simplifier and the writer.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace invelim {

/// The kind of a parsed invariant: "=", ":=" or "<=".
enum class InvTyp : std::uint8_t { Invariant, IDefinition, ILEQ };

/// A coefficient: a signed 32-bit integer; all arithmetic on it wraps around.
using Coef = std::int32_t;

/// Index of a variable name in a NameTable. Ids are ordered like the names they stand for.
using NameId = std::uint32_t;

/// The id of the empty name, which holds the constant term.
inline constexpr NameId kConstantId = 0;

/// One entry of a linear expression.
struct Term {
  NameId name;
  Coef coef;
  friend bool operator==(const Term&, const Term&) = default;
};

/// A linear expression: an ordered map from name to coefficient, held as terms sorted by
/// ascending name id, each id at most once. The constant term, under the empty name, comes first.
using LinExpr = std::vector<Term>;

/// The variable names of one input, each once, sorted ascending by byte (that is, by character
/// code in UTF-8), a proper prefix first. names[0] is always the empty name.
/// The names lie in one arena of 64-bit words: an entry is a head word (the name's size in its high
/// half, or kLongName) followed by the bytes zero-padded to whole words, or by the index of the name
/// in the long names; the low half of a head word is free for its owner's use.
class NameTable {
 public:
  /// The head word's size of a name held among the long names.
  static constexpr std::uint64_t kLongName = 0xFFFFFFFFu;
  /// The table of the empty name alone.
  NameTable() = default;
  /// The table over an arena whose entry of name `id` begins at word `at[id]`; `at[0]` is the empty name's.
  NameTable(std::vector<std::uint64_t> words, std::vector<std::string> longNames, std::vector<std::uint32_t> at)
      : words_(std::move(words)), longNames_(std::move(longNames)), at_(std::move(at)) {}
  /// The same for an arena of 2^32 words or more.
  NameTable(std::vector<std::uint64_t> words, std::vector<std::string> longNames, std::vector<std::uint64_t> at)
      : words_(std::move(words)), longNames_(std::move(longNames)), at_(), wideAt_(std::move(at)) {}
  /// The table of `sorted`, which is sorted as a table is and begins with the empty name; its offsets are wide.
  static NameTable fromSorted(const std::vector<std::string>& sorted) {
    std::vector<std::uint64_t> words{0};
    std::vector<std::string> longNames;
    std::vector<std::uint64_t> at{0};
    for (std::size_t i = 1; i < sorted.size(); ++i) {
      const std::string& name = sorted[i];
      at.push_back(words.size());
      if (name.size() > kMaxInline) {
        words.push_back(kLongName << 32);
        words.push_back(longNames.size());
        longNames.push_back(name);
      } else {
        words.push_back(std::uint64_t{name.size()} << 32);
        words.resize(words.size() + (name.size() + 7) / 8, 0);
        std::memcpy(words.data() + at.back() + 1, name.data(), name.size());
      }
    }
    return NameTable(std::move(words), std::move(longNames), std::move(at));
  }
  /// The name of the entry at word `at` of an arena.
  static std::string_view entry(const std::uint64_t* words, const std::vector<std::string>& longNames,
                                std::size_t at) {
    const std::uint64_t size = words[at] >> 32;
    if (size == kLongName) return longNames[words[at + 1]];
    return {reinterpret_cast<const char*>(words + at + 1), size};
  }
  /// The name of id `id`.
  std::string_view operator[](NameId id) const {
    return entry(words_.data(), longNames_, at_.empty() ? wideAt_[id] : at_[id]);
  }
  /// Asks the memory for the entry of name `id`, ahead of a read in an order other than the arena's.
  void prefetch(NameId id) const { __builtin_prefetch(words_.data() + (at_.empty() ? wideAt_[id] : at_[id])); }
  /// The number of names, the empty one included.
  std::size_t size() const { return at_.empty() ? wideAt_.size() : at_.size(); }
  /// The longest name that fromSorted keeps in the arena itself; a longer one stays a string.
  static constexpr std::size_t kMaxInline = 256;

 private:
  std::vector<std::uint64_t> words_{0};
  std::vector<std::string> longNames_;
  // Offsets of 32 bits while the arena allows, which it does but for inputs of tens of gigabytes.
  std::vector<std::uint32_t> at_{0};
  std::vector<std::uint64_t> wideAt_;
};

/// One parsed invariant: right side minus left side, and its kind.
struct InvLine {
  LinExpr expr;
  InvTyp typ;
  friend bool operator==(const InvLine&, const InvLine&) = default;
};

/// The reader's result: the names it met and one InvLine per invariant, in input order.
struct ParsedInput {
  NameTable names;
  std::vector<InvLine> lines;
};

/// The relation texts of a simplified invariant.
inline constexpr std::string_view kRelEq = "=";
inline constexpr std::string_view kRelLeq = "<=";

/// One simplified invariant: 0 stands in relation `rel` ("=" or "<=") to `expr`.
struct SimpInv {
  LinExpr expr;
  std::string_view rel;
  friend bool operator==(const SimpInv&, const SimpInv&) = default;
};

/// The command-line switches.
struct Options {
  bool realMode = false;
  bool plainMode = false;
  bool usageRequested = false;
};

}  // namespace invelim
