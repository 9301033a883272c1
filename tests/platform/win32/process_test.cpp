#include "platform/process.h"

#include <gtest/gtest.h>

#include <windows.h>

#include "support/win32/temp_folder.h"

namespace quorva::platform {
namespace {

TEST(Win32ProcessTest, TheProcessKnowsItsExecutableArgumentsAndDataFolder) {
    const std::u16string module = moduleFileName();
    EXPECT_TRUE(module.size() > 3 && module[1] == u':' && module[2] == u'\\') << test::narrow(module);
    EXPECT_TRUE(module.ends_with(u".exe")) << test::narrow(module);

    const std::vector<std::u16string> arguments = commandLineArguments();
    ASSERT_FALSE(arguments.empty());
    EXPECT_NE(arguments[0].find(u"test_platform_win32"), std::u16string::npos) << test::narrow(arguments[0]);

    std::u16string folder;
    ASSERT_TRUE(localAppDataFolder(folder));
    EXPECT_TRUE(folder.size() > 3 && folder[1] == u':' && folder.ends_with(u"AppData\\Local")) << test::narrow(folder);

    EXPECT_EQ(currentProcessId(), GetCurrentProcessId());
}

}  // namespace
}  // namespace quorva::platform
