#include <gtest/gtest.h>

#include "window_fixture.h"

namespace quorva::test {
namespace {

using DroppedFiles = WindowFixture;

TEST_F(DroppedFiles, PathsArriveTogetherInOneHandle) {
    Window* window = makeWindow();
    static std::vector<std::u16string> seen;
    seen.clear();
    onMessage = [](Window*, unsigned message, WParam wParam, LParam) {
        if (message != WM_DROPFILES) return;
        auto* drop = reinterpret_cast<DropHandle*>(wParam);
        for (unsigned i = 0; i <= dragFileCount(drop); ++i) seen.push_back(dragQueryFile(drop, i));
        dragFinish(drop);
        postQuitMessage(0);
    };
    ASSERT_TRUE(postDroppedFiles(window, {u"C:\\docs\\a.md", u"\\\\wsl.localhost\\Ubuntu\\b.md"}));

    EXPECT_EQ(runLoop(), 0);
    EXPECT_EQ(received(window, WM_DROPFILES).size(), 1u);
    // The index past the last file gives nothing.
    EXPECT_EQ(seen, (std::vector<std::u16string>{u"C:\\docs\\a.md",
                                                 u"\\\\wsl.localhost\\Ubuntu\\b.md", u""}));
}

TEST_F(DroppedFiles, RefusedWhereNothingCanLand) {
    Window* window = makeWindow();
    dragAcceptFiles(window, false);
    EXPECT_FALSE(postDroppedFiles(window, {u"C:\\a.md"}));
    dragAcceptFiles(window, true);
    EXPECT_TRUE(postDroppedFiles(window, {u"C:\\a.md"}));

    // Destroying the window frees the drop still queued for it.
    destroyWindow(window);
    EXPECT_FALSE(postDroppedFiles(window, {u"C:\\a.md"}));
    EXPECT_TRUE(received(window, WM_DROPFILES).empty());
}

}  // namespace
}  // namespace quorva::test
