#include "anm/host_folders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qiro {
namespace {

struct Layout {
  const char* script_path;
  std::vector<std::string> folders;  // where the module is looked for, in order
};

class PluginFoldersTest : public ::testing::TestWithParam<Layout> {};

TEST_P(PluginFoldersTest, AreTheHostsFolderAndItsPlugins) {
  EXPECT_EQ(plugin_folders(GetParam().script_path), GetParam().folders);
}

// The editing plug-in beside the host's executable or in its plugins; the
// effect in the script folder or one below it (either reading).
INSTANTIATE_TEST_SUITE_P(
    Layouts, PluginFoldersTest,
    ::testing::Values(Layout{"/h/script/", {"/h", "/h/plugins"}}, Layout{"/h/script", {"/h", "/h/plugins"}},
                      Layout{"/h/script/sub/", {"/h", "/h/plugins"}},
                      Layout{"/h/plugins/script/", {"/h", "/h/plugins"}},
                      Layout{"/h/plugins/script/sub", {"/h", "/h/plugins"}},
                      Layout{"/H/Plugins/SCRIPT/", {"/H", "/H/plugins"}},
                      Layout{"/plugins/script/", {"/", "/plugins"}}, Layout{"/script/", {"/", "/plugins"}},
                      Layout{"/h/script/script/", {"/h/script", "/h/script/plugins"}},
                      Layout{"/\xE3\x82\xBD\xE3\x83\x95\xE3\x83\x88/\xE8\xA1\xA8\xE7\xA4\xBA/plugins/script/\xE3\x82\xBD/",
                             {"/\xE3\x82\xBD\xE3\x83\x95\xE3\x83\x88/\xE8\xA1\xA8\xE7\xA4\xBA",
                              "/\xE3\x82\xBD\xE3\x83\x95\xE3\x83\x88/\xE8\xA1\xA8\xE7\xA4\xBA/plugins"}},
                      Layout{"/h/scripts/", {}}, Layout{"/h/myscript/", {}}, Layout{"", {}}));

TEST(ScriptPathTest, OwnFolderOrTheScriptFolderAboveIt) {
  std::string folder, error;
  ASSERT_TRUE(script_path_of("/h/script/sub/@e.anm", ScriptPathReading::own_folder, folder, &error));
  EXPECT_EQ(folder, "/h/script/sub");
  ASSERT_TRUE(script_path_of("/h/script/sub/@e.anm", ScriptPathReading::script_folder, folder, &error));
  EXPECT_EQ(folder, "/h/script");
  ASSERT_TRUE(script_path_of("/h/Script/@e.anm", ScriptPathReading::script_folder, folder, &error));
  EXPECT_EQ(folder, "/h/Script");
  ASSERT_TRUE(script_path_of("/h/other/@e.anm", ScriptPathReading::own_folder, folder, &error));
  EXPECT_EQ(folder, "/h/other");
  for (const char* file : {"/h/other/@e.anm", "/h/script/a/b/@e.anm", "@e.anm"}) {
    EXPECT_FALSE(script_path_of(file, ScriptPathReading::script_folder, folder, &error)) << file;
    EXPECT_EQ(error, "is neither in a folder named script nor in one below it, so no script folder is known");
  }
}

}  // namespace
}  // namespace qiro
