// Page messages arrive in binding calls of at most 128K units each; the pieces are put
// together per sending context, within a cap above the host's own limit.
#include <gtest/gtest.h>

#include "platform/webview2/chromium/message_assembler.h"
#include "platform/webview2/chromium/message_inbox.h"

namespace quorva::platform::chromium {
namespace {

// Contexts 1 and 2 take turns, so one shared buffer would mix their text. A piece yields nullopt
// until one comes with true as its last argument; that call returns the context's whole text and
// leaves nothing behind, as the final {} shows.
TEST(MessageAssembler, JoinsPiecesPerContext) {
    MessageAssembler assembler(1000);
    EXPECT_EQ(assembler.add(1, "{\"a\":", false), std::nullopt);
    EXPECT_EQ(assembler.add(2, "[1,", false), std::nullopt);
    EXPECT_EQ(assembler.add(1, "\"x", false), std::nullopt);
    EXPECT_EQ(assembler.add(2, "2]", true), std::optional<std::string>("[1,2]"));
    EXPECT_EQ(assembler.add(1, "\"}", true), std::optional<std::string>("{\"a\":\"x\"}"));
    EXPECT_EQ(assembler.add(1, "{}", true), std::optional<std::string>("{}"));  // a whole one alone
}

// With a cap of 10, the second piece brings the total to 6 + 6 = 12 and the message is lost. The
// drop must be remembered until the final piece, or "3" would come out as a message of its own.
// Exactly 10 units pass afterwards, so the cap is inclusive and a drop does not block the context.
TEST(MessageAssembler, DropsAMessageOverTheCapWholeAndGoesOn) {
    MessageAssembler assembler(10);
    EXPECT_EQ(assembler.add(1, "123456", false), std::nullopt);
    EXPECT_EQ(assembler.add(1, "789012", false), std::nullopt);
    EXPECT_EQ(assembler.add(1, "3", true), std::nullopt);            // the end of the dropped one
    EXPECT_EQ(assembler.add(1, "12345678901", true), std::nullopt);  // too big alone
    EXPECT_EQ(assembler.add(1, "1234567890", true), std::optional<std::string>("1234567890"));
}

// Had the first half survived forget or clear, the next final piece would come back joined to it,
// as [[] for context 8.
TEST(MessageAssembler, ForgetsAGoneContextsUnfinishedMessage) {
    MessageAssembler assembler(100);
    assembler.add(7, "{\"half\":", false);
    assembler.forget(7);
    EXPECT_EQ(assembler.add(7, "{}", true), std::optional<std::string>("{}"));
    assembler.add(8, "[", false);
    assembler.clear();
    EXPECT_EQ(assembler.add(8, "[]", true), std::optional<std::string>("[]"));
}

// The payload is the letter a, then d or u for down or up, n or s for a plain or system key, and
// the key code in decimal: 122 is 0x7A. The code must be digits only and fit a byte, so 256 is
// refused.
TEST(KeyNotice, ReadsKindAndVirtualKey) {
    const struct {
        const char* payload;
        std::optional<KeyNotice> notice;
    } cases[] = {
        {"adn122", KeyNotice{COREWEBVIEW2_KEY_EVENT_KIND_KEY_DOWN, 0x7A}},
        {"ads122", KeyNotice{COREWEBVIEW2_KEY_EVENT_KIND_SYSTEM_KEY_DOWN, 0x7A}},
        {"aun166", KeyNotice{COREWEBVIEW2_KEY_EVENT_KIND_KEY_UP, 0xA6}},
        {"aus167", KeyNotice{COREWEBVIEW2_KEY_EVENT_KIND_SYSTEM_KEY_UP, 0xA7}},
        {"adn", std::nullopt},
        {"axn122", std::nullopt},
        {"adx122", std::nullopt},
        {"adn12a", std::nullopt},
        {"adn-12", std::nullopt},
        {"adn256", std::nullopt},
        {"mdn122", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseKeyNotice(c.payload), c.notice) << c.payload;
}

}  // namespace
}  // namespace quorva::platform::chromium
