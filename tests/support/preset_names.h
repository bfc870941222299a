// The preset names in curve order, as the generator reads them: the first
// word of each line of presets/formulas.txt that is not a comment. Read from
// the text, so each caller opens the file the way its system takes the path.
#ifndef QIRO_TESTS_SUPPORT_PRESET_NAMES_H
#define QIRO_TESTS_SUPPORT_PRESET_NAMES_H

#include <istream>
#include <sstream>
#include <string>
#include <vector>

namespace qiro::test_support {

inline std::vector<std::string> preset_names(std::istream& formulas) {
  std::vector<std::string> names;
  for (std::string line; std::getline(formulas, line);) {
    std::istringstream words(line);
    std::string name;
    if (words >> name && name[0] != '#') names.push_back(name);
  }
  return names;
}

}  // namespace qiro::test_support

#endif
