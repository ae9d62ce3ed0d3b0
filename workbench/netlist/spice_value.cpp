#include "workbench/netlist/spice_value.h"

#include <string>

#include "components/common/spice_number.h"

namespace wb {

std::optional<double> ParseSpiceValue(std::string_view word) {
  // The one reader of netlist numbers is the component libraries' (they read
  // the same texts from the host records); it takes the micro sign as 'u'.
  std::string folded;
  folded.reserve(word.size());
  for (size_t i = 0; i < word.size(); ++i) {
    const std::string_view two = word.substr(i, 2);
    if (two == "\xC2\xB5" || two == "\xCE\xBC") {  // µ, μ
      folded += 'u';
      ++i;
    } else {
      folded += word[i];
    }
  }
  return lscomp::ParseSpiceNumber(folded);
}

}  // namespace wb
