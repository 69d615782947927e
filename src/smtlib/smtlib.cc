#include "smtlib/smtlib.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>

namespace invelim {

namespace {

// The longest text written between two names: " (* (~ 2147483648) " before a name, or
// " () Real) (assert (<= 0.0 " inside a declaration.
constexpr std::size_t kMaxPiece = 32;
// A whole operand with a name held in its slot: the text before the name, the slot's 16 bytes,
// which are copied whole, and the closing parenthesis.
constexpr std::size_t kMaxShortTerm = kMaxPiece + NameTable::kShort + 2;
static_assert(kMaxShortTerm <= kMinBlockSize);

// A block of fixed capacity in front of a sink. It never grows: a text longer than the room left
// sends the block first, and a name longer than a whole block goes to the sink straight from the
// name table, so that nothing is allocated once the first byte has gone out.
class BlockOut {
 public:
  BlockOut(BlockSink sink, std::size_t blockSize)
      : capacity_(std::max(blockSize, kMinBlockSize)),
        block_(std::make_unique_for_overwrite<char[]>(capacity_)),
        cur_(block_.get()),
        end_(block_.get() + capacity_),
        sink_(sink) {}

  // At least `n` <= kMaxPiece bytes of room at the returned position; `advance` takes what was used.
  char* room(std::size_t n) {
    if (static_cast<std::size_t>(end_ - cur_) < n) flush();
    return cur_;
  }
  void advance(char* to) { cur_ = to; }

  void piece(std::string_view text) {
    char* at = room(text.size());
    std::memcpy(at, text.data(), text.size());
    cur_ = at + text.size();
  }

  void text(std::string_view text) {
    if (text.size() > static_cast<std::size_t>(end_ - cur_)) {
      flush();
      if (text.size() > capacity_) {
        send(text);
        return;
      }
    }
    std::memcpy(cur_, text.data(), text.size());
    cur_ += text.size();
  }

  void flush() {
    send({block_.get(), static_cast<std::size_t>(cur_ - block_.get())});
    cur_ = block_.get();
  }

  bool stopped() const { return stopped_; }

 private:
  void send(std::string_view bytes) {
    if (!stopped_ && !bytes.empty()) stopped_ = !sink_.write(sink_.context, bytes);
  }

  std::size_t capacity_;
  std::unique_ptr<char[]> block_;
  char* cur_;
  char* end_;
  BlockSink sink_;
  bool stopped_ = false;
};

// The magnitude is taken in unsigned arithmetic so that -2147483648 has one too.
std::uint32_t magnitude(Coef coef) {
  const auto bits = static_cast<std::uint32_t>(coef);
  // For -5 the bits are 4294967291, and 0 minus that wraps to 5.
  return coef < 0 ? 0u - bits : bits;
}

char* putChars(char* at, std::string_view text) {
  std::memcpy(at, text.data(), text.size());
  return at + text.size();
}

// A text of a few bytes, such as a relation or the number suffix, without a call to memcpy.
char* putFew(char* at, std::string_view text) {
  for (const char c : text) *at++ = c;
  return at;
}

char* putDecimal(char* at, std::uint32_t value) { return std::to_chars(at, at + 10, value).ptr; }

void renderConstant(BlockOut& out, std::string_view suffix, Coef coef) {
  char* at = out.room(kMaxPiece);
  if (coef < 0) at = putChars(at, " (~ ");
  else *at++ = ' ';
  at = putDecimal(at, magnitude(coef));
  at = putFew(at, suffix);
  if (coef < 0) *at++ = ')';
  out.advance(at);
}

// The text of an operand before its name.
char* putCoefficient(char* at, Coef coef) {
  if (coef == 1) {
    *at++ = ' ';
  } else if (coef == -1) {
    at = putChars(at, " (~ ");
  } else {
    at = putChars(at, coef < 0 ? " (* (~ " : " (* ");
    at = putDecimal(at, magnitude(coef));
    at = putChars(at, coef < 0 ? ") " : " ");
  }
  return at;
}

// One operand of a sum with the blank in front of it.
void renderTerm(BlockOut& out, std::string_view suffix, const NameTable& names, Term term) {
  if (term.name == kConstantId) {
    renderConstant(out, suffix, term.coef);
    return;
  }
  const std::string_view name = names[term.name];
  if (name.size() <= NameTable::kShort) {
    // Most names: one room check, and a copy of fixed size.
    char* at = putCoefficient(out.room(kMaxShortTerm), term.coef);
    std::memcpy(at, name.data(), NameTable::kShort + 1);
    at += name.size();
    if (term.coef != 1) *at++ = ')';
    out.advance(at);
    return;
  }
  out.advance(putCoefficient(out.room(kMaxPiece), term.coef));
  out.text(name);
  if (term.coef != 1) out.piece(")");
}

void putAssertion(BlockOut& out, std::string_view suffix, const NameTable& names, const SimpInv& invariant) {
  char* at = out.room(kMaxPiece);
  at = putChars(at, "(assert (");
  at = putFew(at, invariant.rel);
  at = putChars(at, " 0");
  at = putFew(at, suffix);
  at = putChars(at, " (+");
  out.advance(at);
  for (const Term& term : invariant.expr) renderTerm(out, suffix, names, term);
  out.piece(")))\n");
}

void renderDeclaration(BlockOut& out, std::string_view suffix, std::string_view sort, std::string_view name) {
  out.piece("(declare-fun ");
  out.text(name);
  char* at = out.room(kMaxPiece);
  at = putChars(at, " () ");
  at = putChars(at, sort);
  at = putChars(at, ") (assert (<= 0");
  at = putChars(at, suffix);
  *at++ = ' ';
  out.advance(at);
  out.text(name);
  out.piece("))\n");
}

void putHeader(BlockOut& out, const Options& options, const NameTable& names, const std::vector<NameId>& variables) {
  if (options.plainMode) return;
  out.piece(logicLine(options.realMode));
  out.piece("\n\n");
  const std::string_view suffix = numberSuffix(options.realMode);
  const std::string_view sort = sortName(options.realMode);
  // The ids ascend, and so do the names' places in the table.
  for (std::size_t i = 0; i < variables.size(); ++i) {
    renderDeclaration(out, suffix, sort, names[variables[i]]);
    if (out.stopped()) return;
  }
}

void putAssertions(BlockOut& out, std::string_view suffix, const NameTable& names,
                   const SimpStore& invariants) {
  // The names of a line are far apart in the name table: each line's names are asked for when it
  // arrives and the line is written kLag lines later, from a small ring.
  constexpr std::size_t kLag = 8;
  SimpInv ring[kLag];
  std::size_t seen = 0;
  const bool whole = invariants.forEach([&](const SimpInv& invariant) {
    for (const Term& term : invariant.expr)
      if (term.name != kConstantId) names.prefetch(term.name);
    SimpInv& slot = ring[seen % kLag];
    if (seen++ >= kLag) {
      putAssertion(out, suffix, names, slot);
      if (out.stopped()) return false;
    }
    slot = invariant;
    return true;
  });
  if (!whole) return;
  for (std::size_t i = seen > kLag ? seen - kLag : 0; i < seen && !out.stopped(); ++i)
    putAssertion(out, suffix, names, ring[i % kLag]);
}

bool appendTo(void* context, std::string_view bytes) {
  static_cast<std::string*>(context)->append(bytes);
  return true;
}

// The appending forms share the streaming code: a sink that appends to the string, through a small block.
constexpr std::size_t kAppendBlock = 4096;

}  // namespace

void renderAssertion(std::string& out, std::string_view suffix, const NameTable& names, const SimpInv& invariant) {
  BlockOut block({appendTo, &out}, kAppendBlock);
  putAssertion(block, suffix, names, invariant);
  block.flush();
}

void renderAssertions(std::string& out, std::string_view suffix, const NameTable& names,
                      const SimpStore& invariants) {
  BlockOut block({appendTo, &out}, kAppendBlock);
  putAssertions(block, suffix, names, invariants);
  block.flush();
}

std::vector<NameId> collectVariables(const NameTable& names, const SimpStore& invariants) {
  std::vector<bool> seen(names.size(), false);
  std::size_t count = 0;
  invariants.forEach([&](const SimpInv& invariant) {
    for (const Term& term : invariant.expr)
      if (term.name != kConstantId && !seen[term.name]) {
        seen[term.name] = true;
        ++count;
      }
    return true;
  });
  std::vector<NameId> ids;
  ids.reserve(count);
  for (std::size_t id = 1; id < seen.size(); ++id)
    if (seen[id]) ids.push_back(static_cast<NameId>(id));
  return ids;
}

void renderHeader(std::string& out, const Options& options, const NameTable& names,
                  const SimpStore& invariants) {
  BlockOut block({appendTo, &out}, kAppendBlock);
  putHeader(block, options, names, options.plainMode ? std::vector<NameId>{} : collectVariables(names, invariants));
  block.flush();
}

std::string renderSmtLib(const Options& options, const NameTable& names, const SimpStore& invariants) {
  std::string out;
  streamSmtLib(options, names, invariants, {appendTo, &out}, kAppendBlock);
  out.pop_back();
  return out;
}

bool streamSmtLib(const Options& options, const NameTable& names, const SimpStore& invariants,
                  BlockSink sink, std::size_t blockSize) {
  BlockOut out(sink, blockSize);
  const std::vector<NameId> variables = options.plainMode ? std::vector<NameId>{} : collectVariables(names, invariants);
  putHeader(out, options, names, variables);
  if (!out.stopped()) putAssertions(out, numberSuffix(options.realMode), names, invariants);
  out.piece("\n");
  out.flush();
  return !out.stopped();
}

}  // namespace invelim
