/*
 * Checks how a byte stream is cut into whole envelopes. The splitter keeps an unfinished envelope
 * between calls of feed and appends each finished one, header included, to the caller's list.
 * Bytes that cannot start an envelope end the stream for good.
 */
#include <gtest/gtest.h>

#include "platform/webview2/chromium/cdp_framing.h"

namespace quorva::platform::chromium {
namespace {

using namespace std::string_literals;

// An envelope around `contents`, as the browser writes one.
std::string envelope(const std::string& contents) {
    const auto n = static_cast<std::uint32_t>(contents.size());
    return "\xD8\x18\x5A"s + char(n >> 24) + char(n >> 16) + char(n >> 8) + char(n) + contents;
}

// Pieces of 1 and 5 bytes split even the seven-byte header. The contents of the 3 MiB envelope are
// mere filler, so the cut has to come from the length alone.
TEST(FrameSplitter, CutsEnvelopesAcrossReadsOfAnySize) {
    const std::string a = envelope("\xBF\xFF"s), b = envelope("\xBF\x61x\x01\xFF"s);
    const std::string big = envelope("\xBF"s + std::string(3 << 20, 'x') + "\xFF");
    const std::string stream = a + b + big + a;
    for (std::size_t piece : {std::size_t{1}, std::size_t{5}, std::size_t{4096}, stream.size()}) {
        FrameSplitter splitter;
        std::vector<std::string> messages;
        for (std::size_t at = 0; at < stream.size(); at += piece)
            ASSERT_TRUE(splitter.feed(std::string_view(stream).substr(at, piece), messages));
        EXPECT_EQ(messages, (std::vector<std::string>{a, b, big, a})) << piece;
        EXPECT_EQ(splitter.pending(), 0u);
    }
    FrameSplitter splitter;
    std::vector<std::string> messages;
    // The envelope has 7 + 5 = 12 bytes, so nine are the header and two bytes of contents.
    ASSERT_TRUE(splitter.feed(std::string_view(b).substr(0, 9), messages));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(splitter.pending(), 9u);
}

TEST(FrameSplitter, StopsAtBytesThatAreNoEnvelope) {
    const std::string good = envelope("\xBF\xFF"s);
    const std::string cases[] = {
        "{\"id\":1}\0"s,                 // the JSON form
        "\xD8\x5A\0\0\0\2\xBF\xFF"s,     // no tag number
        "\xD8\x18\x5A\x10\0\0\1"s,       // a length past what any message may have
    };
    // The envelope before the bad bytes is still delivered, but nothing after them is, not even in
    // a later call.
    for (const std::string& bad : cases) {
        FrameSplitter splitter;
        std::vector<std::string> messages;
        EXPECT_FALSE(splitter.feed(good + bad + good, messages)) << bad;
        EXPECT_EQ(messages, std::vector<std::string>{good});
        EXPECT_FALSE(splitter.feed(good, messages));
        EXPECT_EQ(messages.size(), 1u);
    }
}

}  // namespace
}  // namespace quorva::platform::chromium
