#include <gtest/gtest.h>

#include "platform/webview2/chromium/base64.h"
#include "platform/webview2/chromium/cdp_framing.h"

namespace quorva::platform::chromium {
namespace {

TEST(FrameSplitter, CutsAtNulAcrossReads) {
    FrameSplitter splitter;
    std::vector<std::string> messages;
    using namespace std::string_literals;
    splitter.feed("{\"id\":1}\0{\"id\""s, messages);
    EXPECT_EQ(messages, std::vector<std::string>{"{\"id\":1}"});
    EXPECT_EQ(splitter.pending(), 5u);
    splitter.feed(":2}\0\0{\"method\":\"x\"}\0"s, messages);
    EXPECT_EQ(messages,
              (std::vector<std::string>{"{\"id\":1}", "{\"id\":2}", "", "{\"method\":\"x\"}"}));
    EXPECT_EQ(splitter.pending(), 0u);
}

TEST(FrameSplitter, KeepsLargeMessagesWhole) {
    FrameSplitter splitter;
    std::vector<std::string> messages;
    const std::string big(3 << 20, 'x');
    for (std::size_t i = 0; i < big.size(); i += 4096)
        splitter.feed(std::string_view(big).substr(i, 4096), messages);
    EXPECT_TRUE(messages.empty());
    splitter.feed(std::string(1, '\0'), messages);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], big);
}

TEST(SurrogateEscapes, OnlyLoneOnesAreReplaced) {
    const struct {
        std::string json;
        std::string repaired;
    } cases[] = {
        {R"({"p":"a\ud800b"})", R"({"p":"a\ufffdb"})"},
        {R"({"p":"\udc00"})", R"({"p":"\ufffd"})"},
        {R"({"p":"\uD83D\uDE00"})", R"({"p":"\uD83D\uDE00"})"},
        {R"({"p":"\ud800\u0041"})", R"({"p":"\ufffd\u0041"})"},
        {R"({"p":"\ud800\ud800\udc00"})", R"({"p":"\ufffd\ud800\udc00"})"},
        {R"({"p":"\\ud800"})", R"({"p":"\\ud800"})"},  // an escaped backslash, then text
        {R"({"p":"\"\ud800"})", R"({"p":"\"\ufffd"})"},
        {R"({"p":"\u00e9 \n \ud8"})", R"({"p":"\u00e9 \n \ud8"})"},
    };
    for (const auto& c : cases) EXPECT_EQ(repairLoneSurrogateEscapes(c.json), c.repaired) << c.json;
}

TEST(Base64, EncodesStandardVectorsAndPieces) {
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\0\xff\xfe", 3), "AP/+"},
    };
    for (const auto& [bytes, text] : vectors) {
        std::string out;
        appendBase64(out, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        EXPECT_EQ(out, text);
    }
    std::string whole, pieces;
    std::string body(1000, '\0');
    for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i * 7);
    const auto* data = reinterpret_cast<const std::uint8_t*>(body.data());
    appendBase64(whole, data, body.size());
    appendBase64(pieces, data, 300);
    appendBase64(pieces, data + 300, 600);
    appendBase64(pieces, data + 900, 100);
    EXPECT_EQ(pieces, whole);
}

}  // namespace
}  // namespace quorva::platform::chromium
