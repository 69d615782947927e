// The values that pass between the reader, the simplifier and the writer.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <new>
#include <span>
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
/// A view: the terms belong to a store or to an owning LinTerms.
class LinExpr {
 public:
  /// The empty expression.
  constexpr LinExpr() = default;
  /// The terms [data, data + size).
  constexpr LinExpr(const Term* data, std::size_t size) : data_(data), size_(size) {}
  /// The terms of a span.
  constexpr LinExpr(std::span<const Term> terms) : data_(terms.data()), size_(terms.size()) {}
  /// The terms of an owning expression, which must outlive the view.
  LinExpr(const std::vector<Term>& terms) : data_(terms.data()), size_(terms.size()) {}
  /// The number of terms.
  constexpr std::size_t size() const { return size_; }
  /// Whether there are no terms.
  constexpr bool empty() const { return size_ == 0; }
  /// The first term.
  constexpr const Term* data() const { return data_; }
  /// The first term.
  constexpr const Term* begin() const { return data_; }
  /// Past the last term.
  constexpr const Term* end() const { return data_ + size_; }
  /// The term at `i`.
  constexpr const Term& operator[](std::size_t i) const { return data_[i]; }
  /// The last term; the expression must not be empty.
  constexpr const Term& back() const { return data_[size_ - 1]; }
  /// Equal terms in equal order.
  friend bool operator==(LinExpr a, LinExpr b) { return std::equal(a.begin(), a.end(), b.begin(), b.end()); }

 private:
  const Term* data_ = nullptr;
  std::size_t size_ = 0;
};

/// An expression that owns its terms, as the value-level arithmetic returns it.
using LinTerms = std::vector<Term>;

/// The variable names of one input, each once, sorted ascending by byte (that is, by character
/// code in UTF-8), a proper prefix first. names[0] is always the empty name.
/// Each name has a slot of 16 bytes, in id order, so that one read finds it: a name of at most
/// kShort bytes stands in its slot, zero-padded, with its size in the last byte; a longer one
/// stands in a second arena behind its size, and its slot holds where.
class NameTable {
 public:
  /// The longest name held in its slot.
  static constexpr std::size_t kShort = 15;
  /// The table of the empty name alone.
  NameTable() : slots_(1) {}
  /// Room for `names` names in all.
  void reserve(std::size_t names) { slots_.reserve(names); }
  /// Appends a name, which sorts after every name held.
  void push_back(std::string_view name) {
    Slot& slot = slots_.emplace_back();
    if (name.size() <= kShort) {
      std::memcpy(slot.bytes, name.data(), name.size());
      slot.size = static_cast<unsigned char>(name.size());
      return;
    }
    const std::uint64_t at = long_.size();
    const std::uint64_t size = name.size();
    long_.resize(at + sizeof size + name.size());
    std::memcpy(long_.data() + at, &size, sizeof size);
    std::memcpy(long_.data() + at + sizeof size, name.data(), name.size());
    std::memcpy(slot.bytes, &at, sizeof at);
    slot.size = kLong;
  }
  /// The table of `sorted`, which is sorted as a table is and begins with the empty name.
  static NameTable fromSorted(const std::vector<std::string>& sorted) {
    NameTable table;
    table.reserve(sorted.size());
    for (std::size_t i = 1; i < sorted.size(); ++i) table.push_back(sorted[i]);
    return table;
  }
  /// The name of id `id`. For a name of at most kShort bytes, the kShort + 1 bytes from its first
  /// may all be read.
  std::string_view operator[](NameId id) const {
    const Slot& slot = slots_[id];
    if (slot.size != kLong) return {slot.bytes, slot.size};
    std::uint64_t at = 0;
    std::uint64_t size = 0;
    std::memcpy(&at, slot.bytes, sizeof at);
    std::memcpy(&size, long_.data() + at, sizeof size);
    return {long_.data() + at + sizeof size, static_cast<std::size_t>(size)};
  }
  /// Asks the memory for the slot of name `id`, ahead of a read in an order other than the ids'.
  void prefetch(NameId id) const { __builtin_prefetch(slots_.data() + id); }
  /// The number of names, the empty one included.
  std::size_t size() const { return slots_.size(); }

 private:
  static constexpr unsigned char kLong = 0xFF;
  struct Slot {
    char bytes[kShort] = {};
    unsigned char size = 0;  ///< the name's size, or kLong
  };
  static_assert(sizeof(Slot) == 16);

  std::vector<Slot> slots_;
  std::vector<char> long_;
};

/// Many expressions in two arrays: all terms in one, and per expression its end offset with a
/// two-bit tag packed below it (an expression begins where the one before it ends).
class ExprStore {
 public:
  /// The number of expressions.
  std::size_t size() const { return records_.size(); }
  /// The expression at `i`.
  LinExpr operator[](std::size_t i) const { return {terms_.data() + beginOf(i), endOf(i) - beginOf(i)}; }
  /// The terms of expression `i`, to be changed in place.
  std::span<Term> mutableTerms(std::size_t i) { return {terms_.data() + beginOf(i), endOf(i) - beginOf(i)}; }
  /// The tag of expression `i`.
  std::uint8_t tag(std::size_t i) const { return static_cast<std::uint8_t>(records_[i] & kTagMask); }
  /// Appends an expression with its tag (below 4).
  void push(std::span<const Term> e, std::uint8_t tag) {
    terms_.insert(terms_.end(), e.begin(), e.end());
    close(tag);
  }
  /// Ends the expression whose terms were appended to terms() since the last one, with its tag (below 4).
  void close(std::uint8_t tag) { records_.push_back(std::uint64_t{terms_.size()} << kTagBits | tag); }
  /// The terms of all expressions, those being written last.
  std::vector<Term>& terms() { return terms_; }
  /// The terms of all expressions.
  const std::vector<Term>& terms() const { return terms_; }
  /// Reserves room for `exprs` expressions.
  void reserve(std::size_t exprs) { records_.reserve(exprs); }
  /// The same expressions with the same tags.
  friend bool operator==(const ExprStore&, const ExprStore&) = default;

 private:
  static constexpr unsigned kTagBits = 2;
  static constexpr std::uint64_t kTagMask = (std::uint64_t{1} << kTagBits) - 1;
  std::size_t endOf(std::size_t i) const { return static_cast<std::size_t>(records_[i] >> kTagBits); }
  std::size_t beginOf(std::size_t i) const { return i == 0 ? 0 : endOf(i - 1); }

  std::vector<Term> terms_;
  std::vector<std::uint64_t> records_;
};

/// Reserves room for `n` elements in `v` where the system lends that much at once; else `v` grows
/// as it fills. Room never written is never taken from memory, so a generous bound costs nothing.
template <typename Vector>
void reserveIfLent(Vector& v, std::size_t n) {
  try {
    v.reserve(n);
  } catch (const std::bad_alloc&) {
    // More than the system lends at once, where the elements themselves may fit.
  }
}

/// An iterator over positions 0..n of a container that gives values by index.
template <typename Container, typename Value>
class IndexIterator {
 public:
  using value_type = Value;
  using difference_type = std::ptrdiff_t;
  IndexIterator() = default;
  IndexIterator(const Container* c, std::size_t i) : c_(c), i_(i) {}
  Value operator*() const { return (*c_)[i_]; }
  IndexIterator& operator++() {
    ++i_;
    return *this;
  }
  IndexIterator operator++(int) {
    IndexIterator old = *this;
    ++i_;
    return old;
  }
  friend bool operator==(const IndexIterator& a, const IndexIterator& b) { return a.i_ == b.i_; }

 private:
  const Container* c_ = nullptr;
  std::size_t i_ = 0;
};

/// One parsed invariant: right side minus left side, and its kind.
struct InvLine {
  LinExpr expr;
  InvTyp typ;
  friend bool operator==(const InvLine&, const InvLine&) = default;
};

/// The parsed invariants of a run, in input order: an ExprStore tagged with their kinds.
class InvStore {
 public:
  InvStore() = default;
  /// A store of copies of `lines`, for tests and tools.
  InvStore(std::initializer_list<InvLine> lines) {
    for (const InvLine& l : lines) push_back(l);
  }
  /// The store over `exprs`, whose tags are kinds.
  explicit InvStore(ExprStore exprs) : exprs_(std::move(exprs)) {}
  /// The number of lines.
  std::size_t size() const { return exprs_.size(); }
  /// Whether there are no lines.
  bool empty() const { return exprs_.size() == 0; }
  /// The line at `i`.
  InvLine operator[](std::size_t i) const { return {exprs_[i], static_cast<InvTyp>(exprs_.tag(i))}; }
  /// Appends a copy of a line.
  void push_back(const InvLine& l) { exprs_.push(l.expr, static_cast<std::uint8_t>(l.typ)); }
  /// The lines in order.
  IndexIterator<InvStore, InvLine> begin() const { return {this, 0}; }
  /// Past the last line.
  IndexIterator<InvStore, InvLine> end() const { return {this, size()}; }
  /// The expressions and their kinds as tags.
  ExprStore& exprs() { return exprs_; }
  /// The expressions and their kinds as tags.
  const ExprStore& exprs() const { return exprs_; }
  /// The same lines.
  friend bool operator==(const InvStore&, const InvStore&) = default;

 private:
  ExprStore exprs_;
};

/// The reader's result: the names it met and one InvLine per invariant, in input order.
struct ParsedInput {
  NameTable names;
  InvStore lines;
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

/// Consecutive expressions of one of two stores, [first, first + count), with a tag.
struct ExprRun {
  std::uint64_t first;
  std::uint32_t count;
  std::uint8_t store;
  std::uint8_t tag;
};

/// Appends `r` to `runs`, extending the last run where `r` continues it.
inline void appendRun(std::vector<ExprRun>& runs, const ExprRun& r) {
  if (!runs.empty()) {
    ExprRun& last = runs.back();
    if (last.store == r.store && last.tag == r.tag && last.first + last.count == r.first &&
        std::uint64_t{last.count} + r.count <= UINT32_MAX) {
      last.count += r.count;
      return;
    }
  }
  runs.push_back(r);
}

/// A list of expressions drawn from two stores (0: the input's, 1: the results'), held as runs.
class ExprList {
 public:
  /// The empty list over two stores.
  explicit ExprList(const ExprStore* input = nullptr, const ExprStore* results = nullptr) : stores_{input, results} {}
  /// Appends expression `i` of store `store` with a tag.
  void add(std::uint8_t store, std::uint64_t i, std::uint8_t tag = 0) { addRun(ExprRun{i, 1, store, tag}); }
  /// Appends every expression of another list over the same stores, with a tag.
  void append(const ExprList& other, std::uint8_t tag) {
    for (ExprRun r : other.runs_) {
      r.tag = tag;
      addRun(r);
    }
  }
  /// The number of expressions.
  std::size_t size() const { return size_; }
  /// Whether there are none.
  bool empty() const { return size_ == 0; }
  /// The runs in order.
  const std::vector<ExprRun>& runs() const { return runs_; }
  /// The store of index `store`, or null.
  const ExprStore* store(std::uint8_t store) const { return stores_[store]; }
  /// The expression `i` of store `store`.
  LinExpr at(std::uint8_t store, std::uint64_t i) const { return (*stores_[store])[static_cast<std::size_t>(i)]; }
  /// Calls f(expr) for each expression in order.
  template <typename F>
  void forEach(F f) const {
    for (const ExprRun& r : runs_)
      for (std::uint64_t i = r.first; i < r.first + r.count; ++i) f(at(r.store, i));
  }
  /// Calls f(expr, store, index) for each expression in order.
  template <typename F>
  void forEachAt(F f) const {
    for (const ExprRun& r : runs_)
      for (std::uint64_t i = r.first; i < r.first + r.count; ++i) f(at(r.store, i), r.store, i);
  }
  /// Reserves room for `runs` runs, where the system lends it.
  void reserveRuns(std::size_t runs) { reserveIfLent(runs_, runs); }
  /// The runs, leaving the list empty.
  std::vector<ExprRun> takeRuns() {
    size_ = 0;
    return std::move(runs_);
  }

 private:
  void addRun(const ExprRun& r) {
    size_ += r.count;
    appendRun(runs_, r);
  }

  const ExprStore* stores_[2];
  std::vector<ExprRun> runs_;
  std::size_t size_ = 0;
};

/// The simplifier's result: the input's store, the store of changed expressions, and the list
/// of the simplified invariants over both, tagged 0 for "=" and 1 for "<=".
class SimpStore {
 public:
  SimpStore() = default;
  /// A store of copies of `invariants`, for tests and tools.
  SimpStore(std::initializer_list<SimpInv> invariants) {
    for (const SimpInv& s : invariants) push_back(s);
  }
  /// A store of copies of `invariants`.
  SimpStore(const std::vector<SimpInv>& invariants) {
    for (const SimpInv& s : invariants) push_back(s);
  }
  /// The result over the two stores, `runs` as an ExprList over them gives it.
  SimpStore(ExprStore input, ExprStore results, std::vector<ExprRun> runs, std::size_t size)
      : input_(std::move(input)), results_(std::move(results)), runs_(std::move(runs)), size_(size) {}
  SimpStore(const SimpStore&) = delete;
  SimpStore& operator=(const SimpStore&) = delete;
  SimpStore(SimpStore&&) = default;
  SimpStore& operator=(SimpStore&&) = default;
  /// Appends a copy of an invariant.
  void push_back(const SimpInv& s) {
    results_.push(s.expr, 0);
    appendRun(runs_, ExprRun{results_.size() - 1, 1, 1, static_cast<std::uint8_t>(s.rel == kRelLeq ? 1 : 0)});
    ++size_;
  }
  /// The number of invariants.
  std::size_t size() const { return size_; }
  /// Calls f(invariant) for each invariant in order while f returns true; false if it stopped.
  template <typename F>
  bool forEach(F f) const {
    for (const ExprRun& r : runs_) {
      const ExprStore& s = r.store == 0 ? input_ : results_;
      const std::string_view rel = r.tag == 0 ? kRelEq : kRelLeq;
      for (std::uint64_t i = r.first; i < r.first + r.count; ++i)
        if (!f(SimpInv{s[static_cast<std::size_t>(i)], rel})) return false;
    }
    return true;
  }
  /// The invariants as a list of views into this store.
  std::vector<SimpInv> list() const {
    std::vector<SimpInv> out;
    out.reserve(size_);
    forEach([&out](const SimpInv& s) {
      out.push_back(s);
      return true;
    });
    return out;
  }

 private:
  ExprStore input_;
  ExprStore results_;
  std::vector<ExprRun> runs_;
  std::size_t size_ = 0;
};

/// The command-line switches.
struct Options {
  bool realMode = false;
  bool plainMode = false;
  bool usageRequested = false;
};

}  // namespace invelim
