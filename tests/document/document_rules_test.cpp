/*
 * Pins two decisions about a path: whether its name makes it a document, and whether it may be
 * opened in a given mode. Both are answered from the path text, so none of the files named here
 * has to exist.
 */
#include "document/document_rules.h"

#include <gtest/gtest.h>

#include "platform/encoding/text_encoding.h"

namespace quorva {
namespace {

TEST(DocumentRules, DocumentNamesByTheirLastExtension) {
    // Only what follows the last dot of the file name counts, in any letter case: a.png.md is a
    // document, a.md.png is not. A name without a dot passes, but one that ends in a dot does not.
    const struct {
        std::u16string path;
        bool document;
    } cases[] = {
        {u"C:\\docs\\a.md", true},
        {u"C:\\docs\\A.MARKDOWN", true},
        {u"C:\\docs\\a.mdown", true},
        {u"C:\\docs\\a.Mkd", true},
        {u"C:\\docs\\a.txt", true},
        {u"C:\\docs\\README", true},  // no extension at all
        {u"C:\\docs\\.md", true},
        {u"C:\\docs\\a.png.md", true},
        {u"C:\\docs\\a.md.png", false},
        {u"C:\\docs\\a.", false},
        {u"C:\\docs\\a.mdx", false},
        {u"C:\\docs.md\\a.html", false},  // the folder's extension does not count
    };
    for (const auto& c : cases) EXPECT_EQ(hasDocumentExtension(c.path), c.document) << toUtf8(c.path);
}

TEST(DocumentRules, AutomaticReloadsOnlyOnLocalDrives) {
    const std::u16string local = u"C:\\docs\\a.md";
    const std::u16string wsl = u"\\\\wsl.localhost\\Ubuntu\\home\\a.md";
    for (const OpenMode mode : {OpenMode::Normal, OpenMode::ManualReload, OpenMode::RelativeLink}) {
        EXPECT_TRUE(canOpenInMode(local, mode));
        EXPECT_TRUE(canOpenInMode(wsl, mode));
        EXPECT_FALSE(canOpenInMode(u"\\\\server\\share\\a.md", mode));
    }
    EXPECT_TRUE(canOpenInMode(local, OpenMode::AutoReload));
    // WSL paths open in the other three modes, so it is the automatic reload alone that is refused
    // here.
    EXPECT_FALSE(canOpenInMode(wsl, OpenMode::AutoReload));
    EXPECT_TRUE(isReload(OpenMode::ManualReload) && isReload(OpenMode::AutoReload));
    EXPECT_FALSE(isReload(OpenMode::Normal) || isReload(OpenMode::RelativeLink));
}

}  // namespace
}  // namespace quorva
