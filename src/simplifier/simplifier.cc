#include "simplifier/simplifier.h"

namespace invelim {

std::vector<SimpInv> ostrel(const NameTable&, std::vector<InvLine>) { return {}; }

}  // namespace invelim
