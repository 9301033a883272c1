#include "document/text_encoding.h"

#include <cstdint>
#include <cstring>

namespace quorva {
namespace {

#include "document/sjis_table.inc"

constexpr char16_t REPLACEMENT = 0xFFFD;
constexpr char32_t INVALID = 0xFFFFFFFF;

// Every conversion runs twice, as the Windows calls are made twice: first into a Counter
// to learn the exact size, then into a Writer over a string of that size.
template <class Unit>
struct Counter {
    size_t count = 0;
    void put(Unit) { ++count; }
    template <class From>
    void putAscii(const From*, size_t length) { count += length; }
};

template <class Unit>
struct Writer {
    Unit* out;
    void put(Unit unit) { *out++ = unit; }
    template <class From>
    void putAscii(const From* in, size_t length) {
        for (size_t i = 0; i < length; ++i) out[i] = static_cast<Unit>(in[i]);
        out += length;
    }
};

template <class String, class Convert>
String convertTwice(Convert convert) {
    using Unit = typename String::value_type;
    Counter<Unit> counter;
    if (!convert(counter)) return {};
    String result(counter.count, Unit{});
    Writer<Unit> writer{result.data()};
    convert(writer);
    return result;
}

// The length of the run of ASCII units at `in`, a 64-bit block at a time while whole
// blocks are ASCII.
template <class Unit>
size_t asciiRun(const Unit* in, const Unit* end) {
    constexpr std::uint64_t NON_ASCII = sizeof(Unit) == 1 ? 0x8080808080808080u : 0xFF80FF80FF80FF80u;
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
inline char32_t decodeUtf8Sequence(const unsigned char*& in, const unsigned char* end) {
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

template <class Sink>
bool utf8ToUtf16(std::string_view bytes, bool strict, Sink& sink) {
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = in + bytes.size();
    while (in != end) {
        if (*in < 0x80) {
            const size_t run = asciiRun(in, end);
            sink.putAscii(in, run);
            in += run;
            continue;
        }
        const char32_t code = decodeUtf8Sequence(in, end);
        if (code == INVALID) {
            if (strict) return false;
            sink.put(REPLACEMENT);
        } else if (code >= 0x10000) {
            sink.put(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
            sink.put(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            sink.put(static_cast<char16_t>(code));
        }
    }
    return true;
}

// The character of a lead and a trail byte, or 0 when Windows maps none.
char16_t shiftJisPair(unsigned char lead, unsigned char trail) {
    const int row = lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + (0x9F - 0x81 + 1);
    if (trail >= 0x40 && trail <= 0x7E) return SJIS_DOUBLE_BYTE[row][trail - 0x40];
    if (trail >= 0x80 && trail <= 0xFC) return SJIS_DOUBLE_BYTE[row][trail - 0x41];
    return 0;
}

template <class Sink>
bool shiftJisToUtf16(std::string_view bytes, bool strict, Sink& sink) {
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = in + bytes.size();
    while (in != end) {
        if (*in < 0x80) {
            const size_t run = asciiRun(in, end);
            sink.putAscii(in, run);
            in += run;
            continue;
        }
        const unsigned char lead = *in++;
        if (const char16_t single = SJIS_SINGLE_BYTE[lead - 0x80]) {
            sink.put(single);
            continue;
        }
        if (const char16_t pair = in == end ? 0 : shiftJisPair(lead, *in)) {
            sink.put(pair);
            ++in;
            continue;
        }
        if (strict) return false;
        sink.put(REPLACEMENT);
        // An ASCII byte is never swallowed by a broken pair, so line breaks and markup survive.
        if (in != end && *in >= 0x80) ++in;
    }
    return true;
}

bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

template <class Sink>
void utf16ToUtf8(std::u16string_view wide, Sink& sink) {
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
            sink.put(static_cast<char>(0xC0 | code >> 6));
        } else if (code < 0x10000) {
            sink.put(static_cast<char>(0xE0 | code >> 12));
            sink.put(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
        } else {
            sink.put(static_cast<char>(0xF0 | code >> 18));
            sink.put(static_cast<char>(0x80 | (code >> 12 & 0x3F)));
            sink.put(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
        }
        sink.put(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

}  // namespace

std::u16string toWide(std::string_view bytes, unsigned codePage, unsigned flags) {
    const bool strict = (flags & MB_ERR_INVALID_CHARS) != 0;
    switch (codePage) {
    case CP_UTF8:
        return convertTwice<std::u16string>([&](auto& sink) { return utf8ToUtf16(bytes, strict, sink); });
    case CP_SHIFT_JIS:
        return convertTwice<std::u16string>([&](auto& sink) { return shiftJisToUtf16(bytes, strict, sink); });
    default:
        return {};
    }
}

std::string toUtf8(std::u16string_view wide) {
    return convertTwice<std::string>([&](auto& sink) {
        utf16ToUtf8(wide, sink);
        return true;
    });
}

}  // namespace quorva
