/*
 * Checks that a library loads by its absolute path only and that exports are found by name, with
 * null as the answer to each failure tried.
 */
#include "platform/library.h"

#include <gtest/gtest.h>

#include <windows.h>

#include "platform/process.h"

namespace quorva::platform {
namespace {

std::u16string systemFolder() {
    wchar_t buffer[MAX_PATH];
    // The length leaves out the terminator, and the path has no closing backslash unless it is a
    // drive's root.
    const UINT length = GetSystemDirectoryW(buffer, MAX_PATH);
    return std::u16string(reinterpret_cast<const char16_t*>(buffer), length);
}

TEST(Win32LibraryTest, LoadsExactlyTheFileNamedAndNothingFoundAlongASearchPath) {
    Library* library = loadLibrary(systemFolder() + u"\\kernel32.dll");
    ASSERT_NE(library, nullptr);
    EXPECT_NE(libraryExport(library, "GetTickCount"), nullptr);
    EXPECT_EQ(libraryExport(library, "NoSuchExport"), nullptr);
    freeLibrary(library);

    // A bare or relative name would be looked up in the search path; it is refused.
    for (const char16_t* name : {u"kernel32.dll", u".\\kernel32.dll", u"system32\\kernel32.dll", u""}) {
        EXPECT_EQ(loadLibrary(name), nullptr);
    }
    const std::u16string module = moduleFileName();
    // An absolute path this time, so null comes from the missing file, not from the form of the
    // name.
    const std::u16string besideMe = module.substr(0, module.rfind(u'\\')) + u"\\missing-loader.dll";
    EXPECT_EQ(loadLibrary(besideMe), nullptr);
    EXPECT_EQ(libraryExport(nullptr, "GetTickCount"), nullptr);
}

}  // namespace
}  // namespace quorva::platform
