#include "smtlib/smtlib.h"

namespace invelim {

std::string renderSmtLib(const Options&, const NameTable&, const std::vector<SimpInv>&) { return {}; }

}  // namespace invelim
