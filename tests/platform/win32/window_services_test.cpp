// The clipboard and the session end, which act on the program's window.
#include "platform/clipboard.h"
#include "platform/termination.h"

#include <gtest/gtest.h>

#include <vector>

#include <windows.h>

namespace quorva::platform {
namespace {

class Win32WindowServicesTest : public ::testing::Test {
protected:
    static inline std::vector<UINT> closes;

    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_CLOSE) {
            closes.push_back(message);
            DestroyWindow(window);
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    void SetUp() override {
        closes.clear();
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"Test.Win32Services";
        RegisterClassW(&windowClass);
        hwnd = CreateWindowW(L"Test.Win32Services", L"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(hwnd, nullptr);
    }

    void TearDown() override {
        if (IsWindow(hwnd)) DestroyWindow(hwnd);
    }

    Window* window() const { return reinterpret_cast<Window*>(hwnd); }

    static std::u16string pasted() {
        if (!OpenClipboard(nullptr)) return u"<not open>";
        std::u16string text = u"<no text>";
        if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            if (const auto* units = static_cast<const char16_t*>(GlobalLock(data))) {
                text = units;
                GlobalUnlock(data);
            }
        }
        CloseClipboard();
        return text;
    }

    HWND hwnd = nullptr;
};

TEST_F(Win32WindowServicesTest, CopiedTextComesBackAsAPasteReadsIt) {
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"plain", u"plain"},
        {u"日本語 \U0001F600 text", u"日本語 \U0001F600 text"},
        {u"", u""},
        {std::u16string(u"cut\0here", 8), u"cut"},
        {u"lone \xD800 high, lone \xDC00 low", u"lone \uFFFD high, lone \uFFFD low"},
    };
    for (const auto& [copied, paste] : cases) {
        ASSERT_TRUE(setClipboardText(window(), copied));
        EXPECT_EQ(pasted(), paste);
    }
}

TEST_F(Win32WindowServicesTest, AClipboardHeldByAnotherOwnerRefusesTheCopy) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(setClipboardText(window(), u"text"));
    CloseClipboard();
    EXPECT_TRUE(setClipboardText(window(), u"text"));
}

TEST_F(Win32WindowServicesTest, TheSessionEndingClosesTheWindowInOrder) {
    closeOnTermination(window());
    SendMessageW(hwnd, WM_QUERYENDSESSION, 0, 0);
    SendMessageW(hwnd, WM_ENDSESSION, FALSE, 0);  // another program cancelled the end
    EXPECT_TRUE(closes.empty());
    SendMessageW(hwnd, WM_ENDSESSION, TRUE, 0);
    EXPECT_EQ(closes.size(), 1u);
    EXPECT_FALSE(IsWindow(hwnd));
}

}  // namespace
}  // namespace quorva::platform
