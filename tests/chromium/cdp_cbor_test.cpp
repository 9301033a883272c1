/*
 * Checks the binary form of DevTools messages in both directions. Commands are compared with known
 * bytes once and otherwise sent through the encoder and back through the decoder, which must give
 * the same JSON. Hand-built messages then cover input the encoder would not produce: damaged text
 * is repaired with replacement characters, while a broken structure makes the whole message a
 * discarded value.
 */
#include <gtest/gtest.h>

#include "platform/webview2/chromium/cdp_cbor.h"

namespace quorva::platform::chromium {
namespace {

using nlohmann::json;
using namespace std::string_literals;

// Reads two digits per byte, so "ff00" gives the bytes FF and 00; an odd digit at the end is
// dropped.
std::string fromHex(std::string_view hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return bytes;
}

// An envelope around `contents`.
std::string envelope(const std::string& contents) {
    // The length goes out as four bytes, highest first, and counts only the contents: five bytes
    // of contents give 00 00 00 05 and twelve bytes in all.
    const auto n = static_cast<std::uint32_t>(contents.size());
    return "\xD8\x18\x5A"s + char(n >> 24) + char(n >> 16) + char(n >> 8) + char(n) + contents;
}

// {"v": <value>} with the value's bytes as given.
std::string messageWith(const std::string& value) { return envelope("\xBF\x61v"s + value + "\xFF"); }

TEST(CdpCbor, CommandHasTheBrowsersByteLayout) {
    // Made by an independent encoder that Chromium answered.
    const std::string expected = fromHex(
        "d8185a00000088bf62696407666d6574686f647446657463682e66756c66696c6c52657175657374697365"
        "7373696f6e496462533166706172616d73d8185a0000004bbf64626f6479d64200ff6c726573706f6e736543"
        "6f646518c86f726573706f6e736548656164657273d8185a0000001a9fd8185a00000011bf646e616d656141"
        "6576616c75656162ffffffff");
    const json params = {{"body", json::binary({0x00, 0xFF})},
                         {"responseCode", 200},
                         {"responseHeaders", json::array({{{"name", "A"}, {"value", "b"}}})}};
    // nlohmann::json keeps object keys sorted, so the params have one fixed order and can be
    // compared byte for byte.
    EXPECT_EQ(encodeCommand(7, "Fetch.fulfillRequest", "S1", params), expected);
}

TEST(CdpCbor, CommandsComeBackAsTheyWent) {
    // The numbers sit where CBOR changes the size of an integer: 23 fits in the first byte and 24
    // needs one more, 255 and 256 part one byte from two, and 65536 needs four. -25 is stored as
    // 24, so it is the first negative number with an extra byte.
    const json params = {
        {"text", "日本語 \xF0\x9F\x98\x80 \u2028"},
        {"nul", "a\0b"s},
        {"numbers", {0, 23, 24, 255, 256, 65536, -1, -25, -2147483648LL, 2147483647, 1.5, -0.25}},
        {"wide", 5000000000LL},  // past 32 bits: a double, read back as the integer it is
        {"flags", {true, false, nullptr}},
        {"nested", {{"a", {{"b", json::array()}}}, {"empty", json::object()}}},
        {"body", json::binary(std::vector<std::uint8_t>(70000, 0xAB))},
    };
    const json message = decodeMessage(encodeCommand(12, "M.m", "", params));
    EXPECT_EQ(message, (json{{"id", 12}, {"method", "M.m"}, {"params", params}}));
    EXPECT_TRUE(message["params"]["body"].is_binary());
    // Params of null are sent as an empty object.
    EXPECT_EQ(decodeMessage(encodeCommand(1, "M.m", "", nullptr))["params"], json::object());
}

// The body's size is needed up front because the lengths in front of it already count it. The
// caller then puts exactly that many raw bytes between head and tail. The result is compared after
// decoding, so the place of the body key among the params does not matter.
TEST(CdpCbor, CommandEncodedAroundBinaryDataIsTheSameCommand) {
    const json params = {{"requestId", "r"}, {"responseCode", 200}};
    for (const std::size_t size : {std::size_t{0}, std::size_t{23}, std::size_t{100000}}) {
        const std::string bytes(size, '\x5A');
        const auto [head, tail] = encodeCommandAround(3, "F.f", "S", params, "body", size);
        json withBody = params;
        withBody["body"] = json::binary(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        EXPECT_EQ(decodeMessage(head + bytes + tail),
                  (json{{"id", 3}, {"method", "F.f"}, {"sessionId", "S"}, {"params", withBody}}))
            << size;
    }
}

TEST(CdpCbor, DamagedTextBecomesReplacementCharacters) {
    const json sent = {{"bad", "a\xFF" "b\xC0\x80"}};
    EXPECT_EQ(decodeMessage(encodeCommand(1, "M", "", sent))["params"]["bad"],
              "a\uFFFDb\uFFFD\uFFFD");
    // Each value is the raw CBOR of one item. In the second, the units D83D and DE00 join to
    // U+1F600, and the DC00 left alone becomes one replacement character. The last stands for -1 -
    // (2^64 - 1), which is -2^64 and too low for a 64-bit integer, so a double is expected.
    const struct {
        std::string value;
        json expected;
    } cases[] = {
        {"\x44" "A\0\x3D\xD8"s, "A\uFFFD"},                 // UTF-16 with a lone high surrogate
        {"\x48\x3D\xD8\x00\xDE\x00\xDC\x41\x00"s, "\U0001F600\uFFFDA"},
        {"\x62\xED\xA0"s, "\uFFFD\uFFFD"},                     // an encoded surrogate, cut off
        {"\xFB\x40\x00\0\0\0\0\0\0"s, 2},                       // a whole double: an integer
        {"\xFB\x3F\xF8\0\0\0\0\0\0"s, 1.5},
        {"\xFB\x7F\xF8\0\0\0\0\0\0"s, nullptr},                 // NaN, as JSON had no NaN
        {"\x3B\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"s, -18446744073709551616.0},
    };
    for (const auto& c : cases) {
        const json message = decodeMessage(messageWith(c.value));
        ASSERT_TRUE(message.is_object()) << c.expected;
        EXPECT_EQ(message["v"], c.expected);
        // nlohmann::json treats 2 and 2.0 as equal, so the type has to be compared as well.
        EXPECT_EQ(message["v"].type(), c.expected.type()) << c.expected;
    }
}

TEST(CdpCbor, RefusesWhatIsNoMessage) {
    std::string deep = "\xF6"s;
    for (int i = 0; i < 400; ++i) deep = envelope("\x9F"s + deep + "\xFF");
    // This message must decode first; otherwise the cases built from it could be refused for a
    // reason other than their own damage.
    const std::string good = messageWith("\x01"s);
    ASSERT_EQ(decodeMessage(good), (json{{"v", 1}}));
    // The s suffix keeps zero bytes: without it "\x00" would be an empty string and that case
    // would be the good message. In the case with length 7, two spare bytes fill the envelope, so
    // the only sign of damage is that the map ends early.
    const std::string cases[] = {
        "",
        envelope("\x9F\xFF"s),                        // an array, not an object
        good + "\x00"s,                               // trailing bytes
        good.substr(0, good.size() - 1),              // cut off
        "\xD8\x18\x5A\0\0\0\x04\xBF\x61v\x01\xFF"s,   // envelope length too short
        "\xD8\x18\x5A\0\0\0\x07\xBF\x61v\x01\xFF\xF6\xF6"s,  // too long
        messageWith("\x43xyz"s),                      // UTF-16 of an odd length
        messageWith("\x7A\xFF\xFF\xFF\xFF"s),         // text longer than the message
        messageWith("\xF7"s),                         // undefined
        messageWith("\x1C"s),                         // a reserved length form
        envelope("\xBF\x01\x01\xFF"s),                // a key that is no text
        messageWith("\xBF\xFF"s),                     // a map outside an envelope
        messageWith(deep),
    };
    for (const std::string& bytes : cases)
        EXPECT_TRUE(decodeMessage(bytes).is_discarded()) << ::testing::PrintToString(bytes);
}

}  // namespace
}  // namespace quorva::platform::chromium
