// Reading a program's arguments, one way for every program here: a table
// of options, one row each (its name, the name of the value it takes from
// the next argument or null, and what it does), and the other arguments,
// the operands, in order. An option starts with '-' and is more than "-"
// (or is "/?"); after "--" every argument is an operand. Portable.
#ifndef QIRO_COMMAND_LINE_OPTION_TABLE_H
#define QIRO_COMMAND_LINE_OPTION_TABLE_H

#include <cstddef>
#include <string>
#include <vector>

namespace qiro {

// What an option's row answers: read on, stop reading (--help), or refuse
// the run with its error set.
enum class OptionResult { next, stop, refuse };

template <class Request>
struct Option {
  const char* name;
  const char* value_name;  // null: the option takes no value
  OptionResult (*apply)(Request& request, const std::string* value, std::string* error);
};

enum class ArgumentsRead { all, stopped, unknown_option, missing_value, refused };

// How reading ended, and at which argument (for all but `all`), for each
// program to say in its own words.
struct ReadResult {
  ArgumentsRead how = ArgumentsRead::all;
  std::string argument;
  const char* value_name = nullptr;  // for missing_value
};

inline bool is_option(const std::string& a) { return a.size() > 1 && (a[0] == '-' || a == "/?"); }

// A value must be a non-empty argument.
template <class Request, std::size_t N>
ReadResult read_arguments(const std::vector<std::string>& args, const Option<Request> (&options)[N], Request& request,
                          std::vector<std::string>* operands, std::string* error) {
  bool options_end = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (options_end || !is_option(a)) {
      operands->push_back(a);
      continue;
    }
    if (a == "--") {
      options_end = true;
      continue;
    }
    const Option<Request>* row = nullptr;
    for (const Option<Request>& o : options)
      if (a == o.name) row = &o;
    if (!row) return {ArgumentsRead::unknown_option, a};
    const std::string* value = nullptr;
    if (row->value_name) {
      if (i + 1 == args.size() || args[i + 1].empty()) return {ArgumentsRead::missing_value, a, row->value_name};
      value = &args[++i];
    }
    switch (row->apply(request, value, error)) {
      case OptionResult::next:
        break;
      case OptionResult::stop:
        return {ArgumentsRead::stopped, a};
      case OptionResult::refuse:
        return {ArgumentsRead::refused, a};
    }
  }
  return {};
}

}  // namespace qiro

#endif
