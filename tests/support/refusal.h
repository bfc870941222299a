// How the tests judge a refusal: our programs refuse bad input with one line
// that says what is wrong.
#ifndef QIRO_TESTS_SUPPORT_REFUSAL_H
#define QIRO_TESTS_SUPPORT_REFUSAL_H

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace qiro::test_support {

// Success when `error` holds `says` and no line break.
inline testing::AssertionResult one_line_saying(const std::string& error, std::string_view says) {
  if (error.find(says) == std::string::npos)
    return testing::AssertionFailure() << "\"" << error << "\" does not say \"" << says << "\"";
  if (error.find('\n') != std::string::npos)
    return testing::AssertionFailure() << "\"" << error << "\" is more than one line";
  return testing::AssertionSuccess();
}

}  // namespace qiro::test_support

#endif
