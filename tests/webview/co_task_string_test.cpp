/*
 * Checks that takeCoTaskString returns the text of a CoTaskMemAlloc buffer, including surrogate
 * pairs, and an empty string for null. The tests hand each buffer over and do not free it
 * themselves.
 */
#include "webview/co_task_string.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

LPWSTR coTaskCopy(const std::u16string& text) {
    // One unit more than the text, for the terminator that marks its end.
    auto* p = static_cast<LPWSTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(char16_t)));
    std::memcpy(p, text.c_str(), (text.size() + 1) * sizeof(char16_t));
    return p;
}

TEST(TakeCoTaskString, CopiesTheTextUpToItsTerminator) {
    for (const std::u16string text :
         {u"", u"https://app.example/index.html", u"\xD83D\xDE00 \x65E5\x672C"}) {
        EXPECT_EQ(quorva::takeCoTaskString(coTaskCopy(text)), text);
    }
}

TEST(TakeCoTaskString, NullGivesEmpty) { EXPECT_EQ(quorva::takeCoTaskString(nullptr), u""); }

}  // namespace
