/*
 * Finds each switch by an exact search of the whole argument list, so order and repeats do not
 * matter, and reduces the start path to a bare name.
 */
#include "app/options.h"

#include <algorithm>

namespace invelim {

bool hasOption(std::span<const std::string_view> args, std::string_view option) {
  return std::find(args.begin(), args.end(), option) != args.end();
}

Options deriveOptions(std::span<const std::string_view> args) {
  Options options;
  options.realMode = hasOption(args, "-R");
  options.plainMode = hasOption(args, "-plain");
  options.usageRequested = hasOption(args, "-?") || hasOption(args, "--?");
  return options;
}

std::string_view programName(std::string_view startedAs) {
  auto cut = startedAs.find_last_of("/\\");
  // "/usr/bin/invelim" gives "invelim"; the view points into the characters of `startedAs`.
  return cut == std::string_view::npos ? startedAs : startedAs.substr(cut + 1);
}

}  // namespace invelim
