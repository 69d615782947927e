#include "reader/records.h"

#include <algorithm>
#include <string>
#include <utility>

namespace invelim {

namespace {

// Sorts an expression by id: a few terms by insertion, many by std::sort.
void sortByName(LinExpr& expr) {
  if (expr.size() > 16) {
    std::sort(expr.begin(), expr.end(), [](const Term& a, const Term& b) { return a.name < b.name; });
    return;
  }
  for (std::size_t i = 1; i < expr.size(); ++i) {
    const Term x = expr[i];
    std::size_t j = i;
    for (; j > 0 && x.name < expr[j - 1].name; --j) expr[j] = expr[j - 1];
    expr[j] = x;
  }
}

// The totals that are not zero, in a vector of their exact size.
LinExpr nonZero(const std::vector<Term>& terms) {
  LinExpr expr;
  expr.reserve(static_cast<std::size_t>(
      std::count_if(terms.begin(), terms.end(), [](const Term& t) { return t.coef != 0; })));
  for (const Term& t : terms)
    if (t.coef != 0) expr.push_back(t);
  return expr;
}

// Lines of at most this many terms are summed without the tables by id.
constexpr std::size_t kFewTerms = 16;

}  // namespace

InvLine toInvLine(std::span<const FlatTerm> left, std::span<const FlatTerm> right, InvTyp typ,
                  LineScratch& scratch) {
  if (++scratch.line == 0) {
    // The stamps wrapped around: forget them all.
    std::fill(scratch.seenIn.begin(), scratch.seenIn.end(), 0u);
    scratch.line = 1;
  }
  std::vector<Term>& terms = scratch.terms;
  terms.clear();
  if (left.size() + right.size() <= kFewTerms) {
    // A short line is summed by searching the few totals, which stay in cache, instead of
    // the tables by id.
    const auto addFew = [&terms](std::uint32_t name, std::uint32_t coef) {
      for (Term& total : terms) {
        if (total.name == name) {
          total.coef = static_cast<Coef>(static_cast<std::uint32_t>(total.coef) + coef);
          return;
        }
      }
      terms.push_back(Term{name, static_cast<Coef>(coef)});
    };
    for (const FlatTerm& t : right) addFew(t.name, static_cast<std::uint32_t>(t.coef));
    for (const FlatTerm& t : left) addFew(t.name, 0u - static_cast<std::uint32_t>(t.coef));
    return InvLine{nonZero(terms), typ};
  }
  const auto add = [&](std::uint32_t name, std::uint32_t coef) {
    if (name >= scratch.seenIn.size()) {
      const std::size_t size = std::max<std::size_t>(name + std::size_t{1}, scratch.seenIn.size() * 2);
      scratch.seenIn.resize(size, 0u);
      scratch.at.resize(size, 0u);
    }
    if (scratch.seenIn[name] == scratch.line) {
      Term& total = terms[scratch.at[name]];
      total.coef = static_cast<Coef>(static_cast<std::uint32_t>(total.coef) + coef);
      return;
    }
    scratch.seenIn[name] = scratch.line;
    scratch.at[name] = static_cast<std::uint32_t>(terms.size());
    terms.push_back(Term{name, static_cast<Coef>(coef)});
  };
  for (const FlatTerm& t : right) add(t.name, static_cast<std::uint32_t>(t.coef));
  for (const FlatTerm& t : left) add(t.name, 0u - static_cast<std::uint32_t>(t.coef));
  return InvLine{nonZero(terms), typ};
}

ParsedInput finishRecords(NameInterner& names, std::vector<InvLine> lines) {
  std::vector<std::string> byId = names.takeNames();
  // Sorted by the first eight bytes read as a big-endian number (a short name padded with
  // zero bytes), then by the whole name where those agree: the same order as on the names.
  struct Key {
    std::uint64_t prefix;
    std::uint32_t id;
  };
  std::vector<Key> keys(byId.size() - 1);
  for (std::size_t i = 1; i < byId.size(); ++i) {
    const std::string& n = byId[i];
    std::uint64_t prefix = 0;
    const std::size_t k = std::min<std::size_t>(n.size(), 8);
    for (std::size_t j = 0; j < k; ++j)
      prefix |= std::uint64_t{static_cast<unsigned char>(n[j])} << (56 - 8 * j);
    keys[i - 1] = Key{prefix, static_cast<std::uint32_t>(i)};
  }
  // The empty name is id 0 and sorts first in any case.
  std::sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    return byId[a.id] < byId[b.id];
  });
  ParsedInput result;
  std::vector<NameId> finalId(byId.size());
  result.names.names.reserve(byId.size());
  result.names.names.push_back(std::move(byId[0]));
  for (std::size_t i = 0; i < keys.size(); ++i) {
    finalId[keys[i].id] = static_cast<NameId>(i + 1);
    result.names.names.push_back(std::move(byId[keys[i].id]));
  }
  for (InvLine& line : lines) {
    for (Term& t : line.expr) t.name = finalId[t.name];
    sortByName(line.expr);
  }
  result.lines = std::move(lines);
  return result;
}

ParsedInput buildRecords(NameInterner& names, std::span<const FlatTerm> terms,
                         std::span<const InvRecord> records) {
  std::vector<InvLine> lines;
  lines.reserve(records.size());
  LineScratch scratch;
  for (const InvRecord& r : records) {
    lines.push_back(toInvLine(terms.subspan(r.leftBegin, r.rightBegin - r.leftBegin),
                              terms.subspan(r.rightBegin, r.end - r.rightBegin), r.typ, scratch));
  }
  return finishRecords(names, std::move(lines));
}

}  // namespace invelim
