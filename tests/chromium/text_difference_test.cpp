/*
 * Checks that smallDifference describes the change between two long texts in a few edits, or
 * returns nothing when the change is too big or too scattered. Each row builds an old and a new
 * message, asks for the edits with a limit of 65536, applies them to the old text and compares the
 * result with the new one. The number of edits and the units they carry are checked too, because a
 * correct but wasteful difference would also rebuild the text.
 */
#include "platform/webview2/chromium/text_difference.h"

#include <gtest/gtest.h>

#include <string>

namespace quorva::platform::chromium {
namespace {

// What the page rebuilds from the text it kept.
std::u16string rebuilt(std::u16string_view before, const std::vector<TextEdit>& edits) {
    std::u16string text;
    std::size_t at = 0;
    // Offsets count in the old text, not in the text built so far, so edits must ascend without
    // overlapping. With "abcd" and one edit from 1 to 3 carrying "X", this copies "a", appends
    // "X", moves to 3 and ends with "d": "aXd".
    for (const TextEdit& edit : edits) {
        EXPECT_LE(at, edit.start);
        EXPECT_LE(edit.start, edit.end);
        text.append(before.substr(at, edit.start - at)).append(edit.text);
        at = edit.end;
    }
    EXPECT_LE(at, before.size());
    return text.append(before.substr(at));
}

// A big message as the host sends a document: its text first, small members after.
std::u16string message(const std::u16string& text, bool modified) {
    return u"{\"content\":\"" + text + u"\",\"encoding\":\"utf-8\",\"modified\":" +
           (modified ? u"true" : u"false") + u",\"type\":\"document\"}";
}

TEST(TextDifference, SmallChangesGoAsTheFewestStretchesThatRebuildTheTextExactly) {
    std::u16string text;
    // Each round adds 10 units, so the loop ends at exactly 200000, far above the 65536 limit used
    // below.
    for (int i = 0; text.size() < 200000; ++i) text += u"\u543e\u8f29 line " + std::u16string(1, u'a' + i % 26) + u" ";
    const std::size_t middle = text.size() / 2;
    const std::u16string edited = text.substr(0, middle) + u"an edit " + text.substr(middle);
    const struct {
        const char* what;
        std::u16string before, now;
        std::size_t edits;  // 0: too big to go as a difference
    } cases[] = {
        {"the same text", message(text, false), message(text, false), 1},
        {"a word in the middle", message(text, true), message(edited, true), 1},
        {"a word in the middle, now modified", message(text, false), message(edited, true), 2},
        {"a word near the end, now modified", message(text, false),
         message(text.substr(0, text.size() - 10) + u"end" + text.substr(text.size() - 10), true), 1},
        {"the first unit, now modified", message(text, false), message(u"X" + text.substr(1), true), 2},
        // Units that go cost nothing to send: one stretch from the cut to the member.
        {"the end cut off, now modified", message(text, false), message(text.substr(0, text.size() - 5000), true), 1},
        {"a paragraph added in the middle, now modified", message(text, false),
         message(text.substr(0, middle) + std::u16string(3000, u'p') + text.substr(middle), true), 2},
        {"a big stretch rewritten", message(text, true),
         message(text.substr(0, 1000) + std::u16string(70000, u'z') + text.substr(71000), true), 0},
        {"three places apart", message(text, false),
         message(u"X" + text.substr(1, middle) + u"Y" + text.substr(middle + 1), true), 0},
    };
    for (const auto& c : cases) {
        const auto edits = smallDifference(c.before, c.now, 65536);
        if (c.edits == 0) {
            EXPECT_FALSE(edits.has_value()) << c.what;
            continue;
        }
        // Dereferencing an empty optional is undefined, so the test has to stop here.
        ASSERT_TRUE(edits.has_value()) << c.what;
        EXPECT_EQ(edits->size(), c.edits) << c.what;
        // A plain comparison keeps a failure from printing two texts of 200000 units.
        EXPECT_TRUE(rebuilt(c.before, *edits) == c.now) << c.what;
        std::size_t sent = 0;
        for (const TextEdit& edit : *edits) sent += edit.text.size();
        // The largest accepted row adds 3000 units, which leaves less than 100 for the changed
        // member.
        EXPECT_LT(sent, 3100u) << c.what;
    }
}

}  // namespace
}  // namespace quorva::platform::chromium
