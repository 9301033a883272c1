/*
 * Checks that a message box without a display prints "caption: text" to stderr and answers as if
 * the first button had been pressed. The tests are skipped when a display is present, since the
 * box would then wait for a person.
 */
#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/window.h"

namespace quorva::test {
namespace {

using namespace quorva::platform;

class HeadlessMessageBox : public ::testing::Test {
protected:
    void SetUp() override {
        if (hasDisplay()) GTEST_SKIP() << "a display is present: the box would be shown";
    }

    // Returns the printed text and hands the button back through answer, so one call yields both
    // results to check.
    static std::string printed(const std::u16string& text, const std::u16string& caption,
                               unsigned flags, int& answer) {
        ::testing::internal::CaptureStderr();
        answer = messageBox(nullptr, text, caption, flags);
        return ::testing::internal::GetCapturedStderr();
    }
};

TEST_F(HeadlessMessageBox, PrintsCaptionAndTextAndAnswersTheFirstButton) {
    EXPECT_TRUE(initializeUi());
    struct Case {
        unsigned flags;
        int answer;
    };
    const Case cases[] = {{MB_OK, IDOK},
                          {MB_OK | MB_ICONERROR, IDOK},
                          {MB_OK | MB_ICONINFORMATION, IDOK},
                          {MB_YESNO, IDYES},
                          {MB_YESNO | MB_ICONERROR, IDYES}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.flags);
        int answer = 0;
        EXPECT_EQ(printed(u"設定フォルダーを作成できません。\n二行目", u"Kestrune", test.flags, answer),
                  "Kestrune: 設定フォルダーを作成できません。\n二行目\n");
        EXPECT_EQ(answer, test.answer);
    }
}

TEST_F(HeadlessMessageBox, UnpairedSurrogatesAreReplacedNotFatal) {
    int answer = 0;
    // The literal is split because a hex escape would swallow the "b" as a further digit. The last
    // unit is unpaired too, as the pair before it is already complete.
    const std::u16string text = u"a\xD800" u"b\U0001F600\xDC00";
    EXPECT_EQ(printed(text, u"K\xDBFF", MB_OK, answer),
              "K\uFFFD: a\uFFFDb\U0001F600\uFFFD\n");
    EXPECT_EQ(answer, IDOK);
}

}  // namespace
}  // namespace quorva::test
