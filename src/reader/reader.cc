#include "reader/reader.h"

namespace invelim {

std::variant<ParsedInput, SyntaxError> parseInv(std::string_view, std::string_view) {
  ParsedInput result;
  result.names.names.emplace_back();
  return result;
}

std::string syntaxErrorText(const SyntaxError& error) {
  return "\"" + error.sourceName + "\" (line " + std::to_string(error.line) + ", column " +
         std::to_string(error.column) + "):unknown parse error";
}

}  // namespace invelim
