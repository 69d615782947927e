// The command line: options and the program's name.
#pragma once

#include <span>
#include <string_view>

#include "model/model.h"

namespace invelim {

/// The text of the usage request's report.
inline constexpr std::string_view usageText = "Use stdin. Available options: -R and -plain";

/// True when some argument equals `option` exactly.
bool hasOption(std::span<const std::string_view> args, std::string_view option);

/// The options of an argument list; arguments that are no option are ignored.
Options deriveOptions(std::span<const std::string_view> args);

/// The name under which the program was started, without everything up to its last "/" or "\".
std::string_view programName(std::string_view startedAs);

}  // namespace invelim
