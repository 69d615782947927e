#include "reader/records.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>
#include <utility>

namespace invelim {

NameInterner::NameInterner() : slots_(1024, Slot{0, 0}), mask_(1023), names_(1) {}

std::uint32_t NameInterner::add(std::string_view name, std::uint32_t tag, std::size_t slot) {
  const auto id = static_cast<std::uint32_t>(names_.size());
  names_.emplace_back(name);
  slots_[slot] = Slot{id, tag};
  if (names_.size() * 2 > slots_.size()) {
    // Keep the table at most half full.
    std::vector<Slot> old(slots_.size() * 2, Slot{0, 0});
    old.swap(slots_);
    mask_ = slots_.size() - 1;
    for (const Slot& s : old) {
      if (s.id == 0) continue;
      std::size_t i = hashOf(names_[s.id]) & mask_;
      while (slots_[i].id != 0) i = (i + 1) & mask_;
      slots_[i] = s;
    }
  }
  return id;
}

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
  LinExpr expr;
  expr.reserve(static_cast<std::size_t>(
      std::count_if(terms.begin(), terms.end(), [](const Term& t) { return t.coef != 0; })));
  for (const Term& t : terms)
    if (t.coef != 0) expr.push_back(t);
  return InvLine{std::move(expr), typ};
}

ParsedInput finishRecords(NameInterner& names, std::vector<InvLine> lines) {
  std::vector<std::string>& byId = names.names();
  std::vector<std::uint32_t> order(byId.size());
  std::iota(order.begin(), order.end(), 0u);
  // The empty name is id 0 and sorts first in any case.
  std::sort(order.begin() + 1, order.end(),
            [&](std::uint32_t a, std::uint32_t b) { return byId[a] < byId[b]; });
  ParsedInput result;
  std::vector<NameId> finalId(byId.size());
  result.names.names.reserve(byId.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    finalId[order[i]] = static_cast<NameId>(i);
    result.names.names.push_back(std::move(byId[order[i]]));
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
