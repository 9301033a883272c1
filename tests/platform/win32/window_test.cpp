#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <optional>
#include <vector>

#include "platform/message_box.h"
#include "platform/window.h"
#include "support/win32/app_run.h"

#include <shlobj.h>

namespace quorva::test {
namespace {

using namespace quorva::platform;

LResult recorder(Window* window, unsigned message, WParam wParam, LParam lParam) {
    return defWindowProc(window, message, wParam, lParam);
}

class Win32Window : public ::testing::Test {
protected:
    void SetUp() override {
        registerWindowClass({u"Test.Win32", recorder});
        window = createWindow(WS_EX_ACCEPTFILES, u"Test.Win32", u"Kestrune",
                              WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 40, 30, 900, 700);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override { destroyWindow(window); }

    Window* window = nullptr;
};

// What the shell hands a window: DROPFILES followed by the wide paths, each ended by a NUL,
// and one more NUL at the end, in movable global memory.
DropHandle* shellDrop(const std::vector<std::u16string>& paths) {
    std::u16string list;
    for (const std::u16string& path : paths) list += path + u'\0';
    list += u'\0';
    const std::size_t bytes = sizeof(DROPFILES) + list.size() * sizeof(char16_t);
    HGLOBAL memory = GlobalAlloc(GHND, bytes);
    auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    std::memcpy(header + 1, list.data(), list.size() * sizeof(char16_t));
    GlobalUnlock(memory);
    return reinterpret_cast<DropHandle*>(memory);
}

TEST_F(Win32Window, DropHandleGivesEachPathWhole) {
    const std::vector<std::u16string> paths = {u"C:\\docs\\読む.md", u"\\\\server\\share\\b.txt",
                                               u"C:\\" + std::u16string(300, u'a') + u".md"};
    DropHandle* drop = shellDrop(paths);
    ASSERT_EQ(dragFileCount(drop), paths.size());
    for (unsigned i = 0; i < paths.size(); ++i) EXPECT_EQ(dragQueryFile(drop, i), paths[i]);
    EXPECT_EQ(dragQueryFile(drop, 3), u"");
    dragFinish(drop);
    EXPECT_EQ(dragFileCount(nullptr), 0u);
}

TEST_F(Win32Window, TitleKeepsEveryUnit) {
    const std::u16string title = u"日本語.md \xD83D\xDE00 - Kestrune";
    setWindowTitle(window, title);
    EXPECT_EQ(windowTitle(window), title);
}

TEST_F(Win32Window, PlacementRoundTripsAndSizesTheClientArea) {
    WindowPlacement placement;
    ASSERT_TRUE(windowPlacement(window, placement));
    EXPECT_EQ(placement.length, 44u);
    EXPECT_EQ(placement.normalPosition, (Rect{40, 30, 940, 730}));

    placement.normalPosition = {100, 80, 1000, 780};
    placement.showCmd = SW_SHOWNORMAL;
    ASSERT_TRUE(setWindowPlacement(window, placement));
    WindowPlacement back;
    ASSERT_TRUE(windowPlacement(window, back));
    EXPECT_EQ(back.normalPosition, placement.normalPosition);

    setWindowStyle(window, windowStyle(window) & ~WS_OVERLAPPEDWINDOW);
    setWindowPos(window, 0, 0, 640, 480, SWP_NOZORDER | SWP_FRAMECHANGED);
    EXPECT_EQ(clientRect(window), (Rect{0, 0, 640, 480})) << "no frame is left around the client";
    EXPECT_GT(monitorRect(window).width(), 0);
}

// The box is modal: another thread finds it, reads it and presses the button.
TEST_F(Win32Window, MessageBoxShowsItsTextsOverItsOwnerAndGivesTheAnswer) {
    struct Case {
        unsigned flags;
        int answer;
    };
    for (const Case& c : {Case{MB_YESNO | MB_ICONINFORMATION, IDNO}, Case{MB_YESNO, IDYES},
                          Case{MB_OK | MB_ICONERROR, IDOK}}) {
        auto reader = std::async(std::launch::async, [&] {
            for (int attempt = 0; attempt < 200; ++attempt) {
                if (const HWND box = findMessageBox(GetCurrentProcessId())) {
                    const SeenBox seen = readMessageBox(box);
                    answerMessageBox(box, c.answer);
                    return std::optional<SeenBox>(seen);
                }
                Sleep(50);
            }
            return std::optional<SeenBox>();
        });
        const int answer = messageBox(window, u"一行目\n\n二行目", u"Kestrune", c.flags);
        const std::optional<SeenBox> box = reader.get();
        ASSERT_TRUE(box.has_value()) << "no box was shown";
        EXPECT_EQ(box->caption, u"Kestrune");
        EXPECT_EQ(box->text, u"一行目\n\n二行目");
        EXPECT_EQ(box->ownerClass, u"Test.Win32");
        EXPECT_EQ(answer, c.answer);
    }
}

}  // namespace
}  // namespace quorva::test
