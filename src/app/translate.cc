#include "app/translate.h"

#include "reader/reader.h"
#include "simplifier/simplifier.h"
#include "smtlib/smtlib.h"

namespace invelim {

std::optional<std::string> translateInput(std::string text, const Options& options, std::string& out) {
  auto parsed = parseInv(text, sourceName);
  if (auto* error = std::get_if<SyntaxError>(&parsed)) return syntaxErrorText(*error);
  auto& input = std::get<ParsedInput>(parsed);
  auto result = ostrel(input.names, std::move(input.lines));
  out += renderSmtLib(options, input.names, result);
  out += '\n';
  return std::nullopt;
}

}  // namespace invelim
