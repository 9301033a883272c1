#include "platform/win32/reparse_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <windows.h>

namespace quorva::platform::win32 {
namespace {

// The bytes the system hands out for a link or junction whose substitute name is `target`.
std::vector<unsigned char> linkData(ULONG tag, const std::u16string& target, ULONG flags = 0) {
    const bool symbolic = tag == IO_REPARSE_TAG_SYMLINK;
    const USHORT length = static_cast<USHORT>(target.size() * 2);
    std::vector<unsigned char> data(16 + (symbolic ? 4 : 0) + length + 2);
    const USHORT fields[] = {0, length, static_cast<USHORT>(length), 0};
    std::memcpy(data.data(), &tag, 4);
    std::memcpy(data.data() + 8, fields, sizeof fields);
    if (symbolic) std::memcpy(data.data() + 16, &flags, 4);
    std::memcpy(data.data() + data.size() - length - 2, target.data(), length);
    return data;
}

TEST(ReparseDataTest, LinksAndJunctionsNameTheirTargets) {
    struct Case {
        std::vector<unsigned char> data;
        std::u16string target;
        bool relative;
    };
    const Case cases[] = {
        {linkData(IO_REPARSE_TAG_SYMLINK, u"..\\img\\a.png", SYMLINK_FLAG_RELATIVE), u"..\\img\\a.png", true},
        {linkData(IO_REPARSE_TAG_SYMLINK, u"\\??\\C:\\Docs\\ä.md"), u"\\??\\C:\\Docs\\ä.md", false},
        {linkData(IO_REPARSE_TAG_MOUNT_POINT, u"\\??\\UNC\\server\\share"), u"\\??\\UNC\\server\\share", false},
    };
    for (const Case& c : cases) {
        const auto point = parseReparseData(c.data.data(), c.data.size());
        ASSERT_TRUE(point);
        EXPECT_EQ(point->target, c.target);
        EXPECT_EQ(point->relative, c.relative);
    }
}

TEST(ReparseDataTest, OtherTagsNeedNoNameAndDamagedDataIsRefused) {
    // A cloud file's placeholder: its tag alone says it names no other object.
    const ULONG cloud = 0x9000001Au;
    const auto placeholder = parseReparseData(reinterpret_cast<const unsigned char*>(&cloud), sizeof cloud);
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(placeholder->tag, cloud);
    EXPECT_EQ(placeholder->target, u"");

    const auto link = linkData(IO_REPARSE_TAG_SYMLINK, u"target");
    EXPECT_FALSE(parseReparseData(link.data(), 3));
    EXPECT_FALSE(parseReparseData(link.data(), 18));        // cut inside the flags
    EXPECT_FALSE(parseReparseData(link.data(), link.size() - 4));  // cut inside the name
    auto outside = link;
    outside[8] = 0xF0;  // the name's offset leads past the end
    EXPECT_FALSE(parseReparseData(outside.data(), outside.size()));
}

}  // namespace
}  // namespace quorva::platform::win32
