/*
 * Checks the COM pieces the platform header offers: GUID comparison, interlocked counters, the
 * task allocator and in-memory streams. The stream tests share two helpers, one that builds a
 * stream from a string and one that drains it from its current position. Each stream starts with
 * one reference, which the test that made it gives back through Release.
 */
#include "platform/com.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// An arbitrary id that no interface here answers to, so it also serves as the unsupported one in
// the QueryInterface test.
constexpr IID kBase = {0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};

TEST(Guid, EqualOnlyWhenEveryByteMatches) {
    const IID same = kBase;
    EXPECT_TRUE(same == kBase);
    EXPECT_TRUE(IsEqualGUID(same, kBase));
    EXPECT_TRUE(IsEqualIID(same, kBase));

    // Each copy differs from the base by one bit in a different field, including the last byte of
    // Data4, so a comparison that skips a field or stops early is caught.
    std::vector<IID> others(4, kBase);
    others[0].Data1 ^= 0x80000000u;
    others[1].Data2 ^= 1;
    others[2].Data3 ^= 0x100;
    others[3].Data4[7] ^= 1;
    for (std::size_t i = 0; i < others.size(); ++i) {
        EXPECT_FALSE(others[i] == kBase) << i;
        EXPECT_TRUE(others[i] != kBase) << i;
        EXPECT_FALSE(IsEqualGUID(others[i], kBase)) << i;
    }
    EXPECT_FALSE(IID_IUnknown == IID_IStream);
}

// The return value must be the one this call produced; reference counting depends on exactly one
// caller seeing zero.
TEST(Interlocked, ReturnsNewValueAndLosesNoUpdateAcrossThreads) {
    LONG value = 0;
    EXPECT_EQ(InterlockedIncrement(&value), 1);
    EXPECT_EQ(InterlockedDecrement(&value), 0);
    EXPECT_EQ(InterlockedDecrement(&value), -1);

    value = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&value] {
            // Each round adds a net 1, so four threads of 100000 rounds end at 400000. A lost
            // update would show as another total.
            for (int i = 0; i < 100000; ++i) {
                InterlockedIncrement(&value);
                InterlockedIncrement(&value);
                InterlockedDecrement(&value);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(value, 400000);
}

// A null result would look like running out of memory, so a request for nothing still yields a
// block to free. Freeing null does nothing.
TEST(CoTaskMem, ZeroByteRequestStillGivesABlock) {
    void* block = CoTaskMemAlloc(0);
    EXPECT_NE(block, nullptr);
    CoTaskMemFree(block);
    CoTaskMemFree(nullptr);
}

// Reads from the current position to the end, four bytes at a time so that longer text takes
// several reads. The count has to end the loop, because the S_FALSE of a short read also passes
// SUCCEEDED.
std::string readRest(IStream* stream) {
    std::string text;
    char buffer[4];
    ULONG count = 0;
    while (SUCCEEDED(stream->Read(buffer, sizeof buffer, &count)) && count != 0) {
        text.append(buffer, count);
    }
    return text;
}

// The size is passed explicitly, so zero bytes in the text are kept. The caller owns the returned
// reference.
IStream* streamOf(const std::string& text) {
    return SHCreateMemStream(reinterpret_cast<const BYTE*>(text.data()),
                             static_cast<UINT>(text.size()));
}

TEST(MemStream, HoldsACopyAndReadsToTheEnd) {
    std::string source = "hello";
    IStream* stream = streamOf(source);
    ASSERT_NE(stream, nullptr);
    source[0] = 'J';  // the stream must not see the caller's buffer

    char buffer[16] = {};
    // Starts at a value no read here can give, so a count left unwritten would show.
    ULONG count = 99;
    EXPECT_EQ(stream->Read(buffer, 3, &count), S_OK);
    EXPECT_EQ(std::string(buffer, count), "hel");
    // A short read reports S_FALSE but still delivers the two bytes that were left.
    EXPECT_EQ(stream->Read(buffer, 10, &count), S_FALSE);
    EXPECT_EQ(std::string(buffer, count), "lo");
    EXPECT_EQ(stream->Read(buffer, 10, &count), S_FALSE);
    EXPECT_EQ(count, 0u);
    // The count pointer is optional, while the buffer is not.
    EXPECT_EQ(stream->Read(buffer, 1, nullptr), S_FALSE);
    EXPECT_EQ(stream->Read(nullptr, 1, &count), E_POINTER);
    EXPECT_EQ(stream->Release(), 0u);
}

// Viewing the bytes ignores the read position and does not move it: after two bytes are read the
// view still shows all five, and the next read goes on at "llo".
TEST(MemStream, TakesOverBytesAndShowsThemWholeWhereverItIsRead) {
    IStream* stream = quorva::platform::memoryStreamOf("hello");
    ASSERT_NE(stream, nullptr);
    char buffer[2];
    ULONG count = 0;
    EXPECT_EQ(stream->Read(buffer, 2, &count), S_OK);
    const auto bytes = memoryStreamBytes(stream);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size()), "hello");
    EXPECT_EQ(readRest(stream), "llo");
    EXPECT_FALSE(memoryStreamBytes(nullptr).has_value());
    stream->Release();
}

// A null source with a length of 5 also gives a valid, empty stream instead of a failure or a read
// through null.
TEST(MemStream, EmptyBodiesGiveEmptyStreams) {
    const BYTE byte = 7;
    for (IStream* stream : {SHCreateMemStream(&byte, 0), SHCreateMemStream(nullptr, 0),
                            SHCreateMemStream(nullptr, 5)}) {
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(readRest(stream), "");
        stream->Release();
    }
}

TEST(MemStream, SeeksFromEachOriginAndRefusesNegativePositions) {
    IStream* stream = streamOf("abcdef");
    ULARGE_INTEGER where{};
    EXPECT_EQ(stream->Seek(LARGE_INTEGER{2}, STREAM_SEEK_SET, &where), S_OK);
    EXPECT_EQ(where.QuadPart, 2u);
    // From position 2 this goes to 3. Draining then leaves the position at 6, the end.
    EXPECT_EQ(stream->Seek(LARGE_INTEGER{1}, STREAM_SEEK_CUR, &where), S_OK);
    EXPECT_EQ(where.QuadPart, 3u);
    EXPECT_EQ(readRest(stream), "def");
    EXPECT_EQ(stream->Seek(LARGE_INTEGER{-2}, STREAM_SEEK_END, nullptr), S_OK);
    EXPECT_EQ(readRest(stream), "ef");

    // Six bytes less 7 would be position -1. The next call fails for its origin, since 3 is none
    // of the three known ones.
    EXPECT_EQ(stream->Seek(LARGE_INTEGER{-7}, STREAM_SEEK_END, &where), E_INVALIDARG);
    EXPECT_EQ(stream->Seek(LARGE_INTEGER{0}, 3, &where), E_INVALIDARG);
    EXPECT_EQ(stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_CUR, &where), S_OK);
    EXPECT_EQ(where.QuadPart, 6u);  // the refused seeks left the position alone

    EXPECT_EQ(stream->Seek(LARGE_INTEGER{10}, STREAM_SEEK_SET, nullptr), S_OK);
    EXPECT_EQ(readRest(stream), "");  // past the end is allowed and reads nothing
    stream->Release();
}

TEST(MemStream, WritesOverwriteGrowAndFillGapsWithZeros) {
    IStream* stream = streamOf("abcd");
    ULONG written = 0;
    stream->Seek(LARGE_INTEGER{2}, STREAM_SEEK_SET, nullptr);
    EXPECT_EQ(stream->Write("XYZ", 3, &written), S_OK);
    EXPECT_EQ(written, 3u);
    // Writing XYZ at 2 made the stream five bytes long, so this goes to 7. The write there leaves
    // bytes 5 and 6 as zeros and the length at 8.
    stream->Seek(LARGE_INTEGER{2}, STREAM_SEEK_END, nullptr);
    EXPECT_EQ(stream->Write("!", 1, nullptr), S_OK);
    EXPECT_EQ(stream->Write(nullptr, 1, &written), E_POINTER);

    stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr);
    // The length is given because the expected text contains zero bytes. It also shows that the
    // refused null write added nothing.
    EXPECT_EQ(readRest(stream), std::string("abXYZ\0\0!", 8));
    stream->Release();
}

TEST(MemStream, AnswersIUnknownAndIStreamOnly) {
    IStream* stream = streamOf("x");
    void* out = nullptr;
    EXPECT_EQ(stream->QueryInterface(IID_IUnknown, &out), S_OK);
    EXPECT_EQ(out, stream);
    EXPECT_EQ(stream->QueryInterface(IID_IStream, &out), S_OK);
    EXPECT_EQ(out, stream);
    EXPECT_EQ(stream->QueryInterface(kBase, &out), E_NOINTERFACE);
    // A refused query must clear the pointer, which still held the stream from the call before.
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(stream->QueryInterface(IID_IStream, nullptr), E_POINTER);

    // One reference from creation and one from each of the two successful queries make 3; the
    // refused queries added none.
    EXPECT_EQ(stream->Release(), 2u);
    EXPECT_EQ(stream->Release(), 1u);
    EXPECT_EQ(stream->Release(), 0u);
}

}  // namespace
