#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

#include "app/translate.h"

int main() {
  std::string text(std::istreambuf_iterator<char>(std::cin), {});
  std::string out;
  auto failure = invelim::translateInput(std::move(text), {}, out);
  if (failure) {
    std::fprintf(stderr, "invelim: user error (%s)\n", failure->c_str());
    return 1;
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}
