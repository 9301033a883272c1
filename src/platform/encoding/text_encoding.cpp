#include "platform/encoding/text_encoding.h"

#include <cstdint>
#include <cstring>

namespace quorva {
namespace {

#include "platform/encoding/sjis_table.inc"

constexpr char16_t REPLACEMENT = 0xFFFD;
constexpr char32_t INVALID = 0xFFFFFFFF;

// The length of the run of ASCII units at `in`, a 64-bit block at a time while whole
// blocks are ASCII.
template <class Unit>
size_t asciiRun(const Unit* in, const Unit* end) {
    constexpr std::uint64_t NON_ASCII =
        sizeof(Unit) == 1 ? 0x8080808080808080u : 0xFF80FF80FF80FF80u;
    constexpr size_t PER_BLOCK = 8 / sizeof(Unit);
    const Unit* at = in;
    while (static_cast<size_t>(end - at) >= PER_BLOCK) {
        std::uint64_t block;
        std::memcpy(&block, at, 8);
        if (block & NON_ASCII) break;
        at += PER_BLOCK;
    }
    while (at != end && *at < 0x80) ++at;
    return at - in;
}

// One multi-byte sequence starting at the non-ASCII byte `in`. On an ill-formed sequence
// returns INVALID with `in` past its maximal subpart (at least the lead byte).
char32_t decodeUtf8Sequence(const unsigned char*& in, const unsigned char* end) {
    const unsigned char lead = *in++;
    int trailCount;
    char32_t code;
    // The second byte's range rules out overlong forms, surrogates and code points past
    // U+10FFFF; every later byte is a plain continuation byte.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        trailCount = 1;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        trailCount = 2;
        code = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        trailCount = 3;
        code = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return INVALID;
    }
    for (; trailCount > 0; --trailCount) {
        if (in == end || *in < low || *in > high) return INVALID;
        code = code << 6 | (*in++ & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    return code;
}

// Units go through a small block into a string reserved at their bound: each is written
// once, and the string is never zero-filled first (filling megabytes of fresh pages costs
// as much as decoding into them).
class WideOutput {
public:
    // Every unit takes at least one byte, so the input size bounds the output.
    explicit WideOutput(size_t bound) { wide.reserve(bound); }
    WideOutput(const WideOutput&) = delete;
    WideOutput& operator=(const WideOutput&) = delete;
    char16_t* out = block;
    // The units free in the block, at least two (a surrogate pair).
    size_t room() {
        if (block + BLOCK - out < 2) flush();
        return block + BLOCK - out;
    }
    std::u16string take() {
        flush();
        return std::move(wide);
    }

private:
    static constexpr size_t BLOCK = 2048;
    void flush() {
        wide.append(block, out);
        out = block;
    }
    std::u16string wide;
    char16_t block[BLOCK];
};

// The ASCII run at `in`, as much of it as fits in `output`'s block.
void widenAscii(const unsigned char*& in, const unsigned char* end, WideOutput& output) {
    const size_t room = output.room();
    const size_t run = asciiRun(in, static_cast<size_t>(end - in) < room ? end : in + room);
    for (size_t i = 0; i < run; ++i) output.out[i] = in[i];
    in += run;
    output.out += run;
}

std::u16string utf8ToWide(std::string_view bytes, bool strict) {
    WideOutput output(bytes.size());
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = in + bytes.size();
    while (in != end) {
        if (*in < 0x80) {
            widenAscii(in, end, output);
            continue;
        }
        const char32_t code = decodeUtf8Sequence(in, end);
        output.room();
        if (code == INVALID) {
            if (strict) return {};
            *output.out++ = REPLACEMENT;
        } else if (code >= 0x10000) {
            *output.out++ = static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            *output.out++ = static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            *output.out++ = static_cast<char16_t>(code);
        }
    }
    return output.take();
}

// The character of a lead and a trail byte, or 0 when Windows maps none.
char16_t shiftJisPair(unsigned char lead, unsigned char trail) {
    const int row = lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + (0x9F - 0x81 + 1);
    if (trail >= 0x40 && trail <= 0x7E) return SJIS_DOUBLE_BYTE[row][trail - 0x40];
    if (trail >= 0x80 && trail <= 0xFC) return SJIS_DOUBLE_BYTE[row][trail - 0x41];
    return 0;
}

std::u16string shiftJisToWide(std::string_view bytes, bool strict) {
    WideOutput output(bytes.size());
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = in + bytes.size();
    while (in != end) {
        if (*in < 0x80) {
            widenAscii(in, end, output);
            continue;
        }
        output.room();
        const unsigned char lead = *in++;
        if (const char16_t single = SJIS_SINGLE_BYTE[lead - 0x80]) {
            *output.out++ = single;
            continue;
        }
        const char16_t pair = in == end ? 0 : shiftJisPair(lead, *in);
        if (pair != 0) {
            *output.out++ = pair;
            ++in;
            continue;
        }
        if (strict) return {};
        *output.out++ = REPLACEMENT;
        // An ASCII byte is never swallowed by a broken pair, so line breaks and markup survive.
        if (in != end && *in >= 0x80) ++in;
    }
    return output.take();
}

// toUtf8 runs its encoder twice, as WideCharToMultiByte is called twice: into a counter
// for the exact size, then into a writer over a string of that size.
struct ByteCounter {
    size_t count = 0;
    void put(unsigned char) { ++count; }
    void putAscii(const char16_t*, size_t length) { count += length; }
};

struct ByteWriter {
    char* out;
    void put(unsigned char byte) { *out++ = static_cast<char>(byte); }
    void putAscii(const char16_t* in, size_t length) {
        for (size_t i = 0; i < length; ++i) out[i] = static_cast<char>(in[i]);
        out += length;
    }
};

template <class Sink>
void encodeUtf8(std::u16string_view wide, Sink& sink) {
    const char16_t* in = wide.data();
    const char16_t* end = in + wide.size();
    while (in != end) {
        if (*in < 0x80) {
            const size_t run = asciiRun(in, end);
            sink.putAscii(in, run);
            in += run;
            continue;
        }
        char32_t code = *in++;
        if (isHighSurrogate(code) && in != end && isLowSurrogate(*in)) {
            code = 0x10000 + ((code - 0xD800) << 10) + (*in++ - 0xDC00);
        } else if (isHighSurrogate(code) || isLowSurrogate(code)) {
            code = REPLACEMENT;
        }
        if (code < 0x800) {
            sink.put(static_cast<unsigned char>(0xC0 | code >> 6));
        } else if (code < 0x10000) {
            sink.put(static_cast<unsigned char>(0xE0 | code >> 12));
            sink.put(static_cast<unsigned char>(0x80 | (code >> 6 & 0x3F)));
        } else {
            sink.put(static_cast<unsigned char>(0xF0 | code >> 18));
            sink.put(static_cast<unsigned char>(0x80 | (code >> 12 & 0x3F)));
            sink.put(static_cast<unsigned char>(0x80 | (code >> 6 & 0x3F)));
        }
        sink.put(static_cast<unsigned char>(0x80 | (code & 0x3F)));
    }
}

}  // namespace

std::u16string toWide(std::string_view bytes, unsigned codePage, unsigned flags) {
    const bool strict = (flags & MB_ERR_INVALID_CHARS) != 0;
    switch (codePage) {
    case CP_UTF8:
        return utf8ToWide(bytes, strict);
    case CP_SHIFT_JIS:
        return shiftJisToWide(bytes, strict);
    default:
        return {};
    }
}

bool isValidUtf8(std::string_view bytes) {
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = in + bytes.size();
    while (in != end) {
        in += asciiRun(in, end);
        if (in != end && decodeUtf8Sequence(in, end) == INVALID) return false;
    }
    return true;
}

void appendValidUtf8(std::string& out, std::string_view bytes) {
    const auto* begin = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = begin + bytes.size();
    const auto* copied = begin;  // bytes before this are in `out` already
    const auto* in = begin;
    while (in != end) {
        in += asciiRun(in, end);
        if (in == end) break;
        const auto* sequence = in;
        if (decodeUtf8Sequence(in, end) != INVALID) continue;
        out.append(bytes.substr(copied - begin, sequence - copied));
        out += "\xEF\xBF\xBD";
        copied = in;
    }
    out.append(bytes.substr(copied - begin));
}

bool isValidUtf16(std::u16string_view wide) {
    for (std::size_t i = 0; i < wide.size(); ++i) {
        if (isHighSurrogate(wide[i]) && i + 1 < wide.size() && isLowSurrogate(wide[i + 1]))
            ++i;
        else if (isHighSurrogate(wide[i]) || isLowSurrogate(wide[i]))
            return false;
    }
    return true;
}

std::string toUtf8(std::u16string_view wide) {
    // Sized exactly: a document keeps its text for as long as the history holds it.
    ByteCounter counter;
    encodeUtf8(wide, counter);
    std::string utf8(counter.count, '\0');
    ByteWriter writer{utf8.data()};
    encodeUtf8(wide, writer);
    return utf8;
}

}  // namespace quorva
