#include "platform/text.h"

#include <gtest/gtest.h>

#include <string>

namespace quorva::platform {
namespace {

TEST(TextTest, LowerCasesEveryUnitAndLeavesSurrogatesAlone) {
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"README.MD", u"readme.md"},
        {u"ÄÖÜ ΣΑΣ ДОК", u"äöü σασ док"},
        {u"Ｍａｒｋ", u"ｍａｒｋ"},
#ifndef _WIN32
        {u"\u212A", u"k"},  // KELVIN SIGN: Windows follows its own table, which Wine lacks
#endif
        {u"\U00010400", u"\U00010400"},        // a pair stays as it is
        {u"A\xD800" u"B\xDC00", u"a\xD800" u"b\xDC00"},  // so do lone surrogates
        {u"", u""},
    };
    for (auto [text, lower] : cases) {
        lowerCaseInPlace(text);
        EXPECT_EQ(text, lower);
    }
}

}  // namespace
}  // namespace quorva::platform
