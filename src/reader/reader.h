// The reader's entry: the whole input text to the list of InvLine, or one syntax error.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "model/model.h"
#include "reader/names.h"
#include "reader/syntax_error.h"

namespace invelim {

/// Parse the whole text (valid UTF-8, CR LF already read as LF). `sourceName` opens the error text;
/// `key` keys the hash of the name table and changes nothing in the result.
std::variant<ParsedInput, SyntaxError> parseInv(std::string_view text, std::string_view sourceName,
                                                const HashKey& key = {});

/// The same reading by the parsing facility alone, without the scanner: slower, the reference.
std::variant<ParsedInput, SyntaxError> parseInvByFacility(std::string_view text, std::string_view sourceName,
                                                          const HashKey& key = {});

}  // namespace invelim
