#include "app/translate.h"

#include <utility>
#include <variant>

#include "reader/reader.h"
#include "simplifier/simplifier.h"
#include "smtlib/smtlib.h"

namespace invelim {

std::optional<TranslateFailure> translateInput(std::string text, const Options& options, BlockWriter& out,
                                               const HashKey& key, const ReaderLimits& limits) {
  auto parsed = parseInvReleasing(std::move(text), sourceName, key, limits);
  if (auto* error = std::get_if<SyntaxError>(&parsed)) return TranslateFailure{syntaxErrorText(*error), true};
  if (auto* tooMany = std::get_if<TooManyNames>(&parsed)) return TranslateFailure{tooManyNamesText(*tooMany), false};
  auto& input = std::get<ParsedInput>(parsed);
  auto result = ostrel(input.names, std::move(input.lines));
  const BlockSink sink{[](void* writer, std::string_view bytes) { return static_cast<BlockWriter*>(writer)->write(bytes); },
                       &out};
  streamSmtLib(options, input.names, result, sink);
  return std::nullopt;
}

}  // namespace invelim
