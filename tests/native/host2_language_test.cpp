// The package's English language file against the module's own tables of
// texts, both ways: every text the window or a filter effect shows has its
// translation, and the file translates nothing else. A text added to
// window_texts.h fails here until it is listed and translated.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "host2/filter_effects.h"
#include "host2/host_handles.h"
#include "host2/window_texts.h"

namespace qiro::host2 {
namespace {

std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string utf8(const wchar_t* w) {
  std::string s;
  for (; *w; ++w) {
    const auto c = static_cast<std::uint32_t>(*w);
    if (c < 0x80) {
      s += static_cast<char>(c);
    } else if (c < 0x800) {
      s += static_cast<char>(0xC0 | c >> 6);
      s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      s += static_cast<char>(0xE0 | c >> 12);
      s += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      s += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return s;
}

using Sections = std::map<std::string, std::map<std::string, std::string>>;

// The file as the host reads it, with every fault of its form reported.
Sections read_language_file(const std::string& bytes) {
  Sections sections;
  EXPECT_NE(bytes.rfind("\xEF\xBB\xBF", 0), 0u) << "a byte-order mark would join the first section's name";
  std::map<std::string, std::string>* keys = nullptr;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find('\n', start);
    EXPECT_NE(end, std::string::npos) << "the last line has no line end";
    if (end == std::string::npos) break;
    EXPECT_TRUE(end > start && bytes[end - 1] == '\r') << "a line without CR at byte " << end;
    const std::string line = bytes.substr(start, end > start && bytes[end - 1] == '\r' ? end - 1 - start : end - start);
    start = end + 1;
    if (line.empty()) continue;
    if (line.front() == '[') {
      EXPECT_EQ(line.back(), ']') << line;
      const std::string name = line.substr(1, line.size() - 2);
      EXPECT_EQ(sections.count(name), 0u) << "section [" << name << "] twice";
      keys = &sections[name];
      continue;
    }
    const std::size_t eq = line.find('=');
    EXPECT_TRUE(keys && eq != std::string::npos && eq > 0 && eq + 1 < line.size()) << "not original=translation: " << line;
    if (!keys || eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq);
    EXPECT_EQ(keys->count(key), 0u) << key << " twice in one section";
    (*keys)[key] = line.substr(eq + 1);
  }
  return sections;
}

std::set<std::string> keys_of(const std::map<std::string, std::string>& section) {
  std::set<std::string> keys;
  for (const auto& [key, value] : section) keys.insert(key);
  return keys;
}

// What the host shows of a filter: its name and every item but data ones,
// with a list's choices and the groups' headings.
std::set<std::string> shown_texts(const FilterPluginTable& t) {
  std::set<std::string> texts = {utf8(t.name)};
  for (void** p = t.items; *p; ++p) {
    const LPCWSTR type = *static_cast<LPCWSTR*>(*p);
    const LPCWSTR name = static_cast<LPCWSTR*>(*p)[1];
    if (std::wcscmp(type, ITEM_DATA) == 0 || !*name) continue;
    texts.insert(utf8(name));
    if (std::wcscmp(type, ITEM_SELECT) == 0)
      for (FilterItemChoice* c = static_cast<FilterItemSelect*>(*p)->list; c->name; ++c) texts.insert(utf8(c->name));
  }
  return texts;
}

const std::string module_section = "qiro_tonecurve.aux2";

class Host2LanguageFile : public ::testing::Test {
 protected:
  void SetUp() override {
    sections = read_language_file(file_text(QIRO_SOURCE_DIR "/module2/package/Language/English.qiro_tonecurve.aul2"));
  }
  Sections sections;
};

TEST_F(Host2LanguageFile, TranslatesTheWindowsTextsAndNothingElse) {
  std::set<std::string> want;
  for (const wchar_t* text : texts::TRANSLATED_TEXTS) want.insert(utf8(text));
  ASSERT_EQ(sections.count(module_section), 1u);
  EXPECT_EQ(keys_of(sections[module_section]), want);
}

TEST_F(Host2LanguageFile, TranslatesEachFiltersNameAndShownItems) {
  std::set<std::string> names = {module_section};
  for (int k = 0; k < FILTER_EFFECT_COUNT; ++k) {
    const FilterPluginTable& t = *filter_table(static_cast<FilterEffect>(k));
    const std::string name = utf8(t.name);
    names.insert(name);
    ASSERT_EQ(sections.count(name), 1u) << "no section [" << name << "]";
    EXPECT_EQ(keys_of(sections[name]), shown_texts(t)) << name;
  }
  std::set<std::string> got;
  for (const auto& [name, keys] : sections) got.insert(name);
  EXPECT_EQ(got, names) << "a section for nothing the module shows";
}

// Every text of the window's source that a user reads (any with a character
// outside ASCII) is one the window translates.
TEST(Host2WindowTexts, EveryShownTextIsTranslated) {
  std::set<std::string> listed;
  for (const wchar_t* text : texts::TRANSLATED_TEXTS) listed.insert(utf8(text));
  const std::string source = file_text(QIRO_SOURCE_DIR "/host2/window_texts.h");
  const std::regex literal("L\"([^\"]*)\"");
  for (auto it = std::sregex_iterator(source.begin(), source.end(), literal); it != std::sregex_iterator(); ++it) {
    const std::string text = (*it)[1];
    bool ascii = true;
    for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) continue;
    EXPECT_EQ(listed.count(text), 1u) << text << " is not in TRANSLATED_TEXTS";
  }
}

TEST(Host2WindowTexts, TranslatedByTheHostOrShownAsTheyAre) {
  EXPECT_STREQ(translated(texts::number_label), texts::number_label);  // no configuration lent
  ConfigHandle config{};
  config.translate = [](ConfigHandle*, LPCWSTR text) -> LPCWSTR {
    if (std::wcscmp(text, texts::number_label) == 0) return L"Number";
    if (std::wcscmp(text, texts::load_title) == 0) return L"";
    return text;
  };
  set_config_handle(&config);
  EXPECT_STREQ(translated(texts::number_label), L"Number");
  EXPECT_STREQ(translated(texts::load_title), texts::load_title);  // an empty translation is none
  EXPECT_STREQ(translated(texts::buttons[0]), texts::buttons[0]);
  set_config_handle(nullptr);
}

}  // namespace
}  // namespace qiro::host2
