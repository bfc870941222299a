#include "files/paths.h"

namespace qiro {

namespace {

bool is_separator(char c) {
#ifdef _WIN32
  return c == '/' || c == '\\' || c == ':';
#else
  return c == '/';
#endif
}

// Where the last name starts.
std::size_t name_start(std::string_view path) {
  std::size_t i = path.size();
  while (i > 0 && !is_separator(path[i - 1])) --i;
  return i;
}

}  // namespace

std::string folder_of(std::string_view path) {
  std::size_t end = name_start(path);
  // Drop the separators that end the folder, but keep a root whole.
  while (end > 0 && is_separator(path[end - 1]) && path[end - 1] != ':') {
    if (end == 1 || path[end - 2] == ':') break;
    --end;
  }
  return std::string(path.substr(0, end));
}

std::string name_of(std::string_view path) { return std::string(path.substr(name_start(path))); }

std::string extension_of(std::string_view path) {
  const std::string_view name = path.substr(name_start(path));
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot));
}

std::string stem_of(std::string_view path) {
  const std::string name = name_of(path);
  return name.substr(0, name.size() - extension_of(name).size());
}

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
  auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

bool has_extension(std::string_view path, std::string_view extension) {
  return equal_ignoring_ascii_case(extension_of(path), extension);
}

std::string join_path(std::string_view folder, std::string_view name) {
  std::string p(folder);
  if (p.empty()) return std::string(name);
#ifdef _WIN32
  if (!is_separator(p.back())) p += '\\';
#else
  if (p.back() != '/') p += '/';
#endif
  return p += name;
}

}  // namespace qiro
