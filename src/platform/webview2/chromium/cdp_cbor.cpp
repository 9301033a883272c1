/*
 * Converts DevTools messages between JSON values and CBOR, where each map and array sits in an
 * envelope that states its length in bytes. Encoding appends to one string: an envelope is opened
 * with an empty length, its contents are written recursively, and closing it fills the length in.
 * openCommand leaves a command's two maps open, so that they can be closed at once or around a
 * binary member supplied by the caller. Decoding walks the bytes with a Reader, and a single flaw
 * discards the whole message.
 */
#include "platform/webview2/chromium/cdp_cbor.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/encoding/text_encoding.h"

namespace quorva::platform::chromium {

namespace {

using nlohmann::json;

// The top three bits of an item's first byte. Maps, arrays, tags and simple values are matched as
// whole bytes instead.
enum Major : std::uint8_t { UNSIGNED = 0, NEGATIVE = 1, BYTES = 2, TEXT = 3 };

constexpr std::uint8_t ENVELOPE_TAG = 0xD8;
constexpr std::uint8_t ENVELOPE_TAG_NUMBER = 0x18;       // 24: an encoded CBOR data item
constexpr std::uint8_t ENVELOPE_LENGTH_HEAD = 0x5A;      // byte string, 32-bit length
constexpr std::uint8_t BINARY_TAG = 0xD6;                // 22: expected base64 in JSON
// Maps and arrays are written with indefinite length: they run until STOP, so the number of
// members is not needed in advance.
constexpr std::uint8_t MAP_START = 0xBF;
constexpr std::uint8_t ARRAY_START = 0x9F;
constexpr std::uint8_t STOP = 0xFF;
constexpr std::uint8_t FALSE_VALUE = 0xF4;
constexpr std::uint8_t TRUE_VALUE = 0xF5;
constexpr std::uint8_t NULL_VALUE = 0xF6;
constexpr std::uint8_t DOUBLE_VALUE = 0xFB;
// Three marker bytes and four length bytes, as openEnvelope writes them ahead of the start byte.
constexpr std::size_t ENVELOPE_HEAD_BYTES = 7;
// Deeper than any message of the protocol; keeps a hostile one from exhausting the stack.
constexpr int MAX_DEPTH = 300;

// Writes the shortest head that fits. Below 24 the value shares the first byte; otherwise 24 to 27
// in the low bits announce 1, 2, 4 or 8 big-endian bytes. A TEXT of 500 bytes starts 79 01 F4.
void appendHead(std::string& out, Major major, std::uint64_t value) {
    const auto type = static_cast<char>(major << 5);
    if (value < 24) {
        out.push_back(static_cast<char>(type | value));
        return;
    }
    int bytes = 8;
    char additional = 27;
    if (value <= 0xFF)
        bytes = 1, additional = 24;
    else if (value <= 0xFFFF)
        bytes = 2, additional = 25;
    else if (value <= 0xFFFFFFFF)
        bytes = 4, additional = 26;
    out.push_back(static_cast<char>(type | additional));
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>(value >> shift));
}

// Copies the bit pattern and writes it highest byte first: 1.5 becomes FB 3F F8 and six zero
// bytes.
void appendDouble(std::string& out, double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    out.push_back(static_cast<char>(DOUBLE_VALUE));
    for (int shift = 56; shift >= 0; shift -= 8) out.push_back(static_cast<char>(bits >> shift));
}

// The head must state the bytes that really follow, so invalid text is converted first and
// measured afterwards.
void appendText(std::string& out, std::string_view text) {
    if (isValidUtf8(text)) {
        appendHead(out, TEXT, text.size());
        out += text;
        return;
    }
    std::string valid;
    appendValidUtf8(valid, text);
    appendHead(out, TEXT, valid.size());
    out += valid;
}

// The protocol's integers are 32-bit; a wider one goes as a double, as JSON numbers are.
void appendInteger(std::string& out, std::int64_t value) {
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        return appendDouble(out, static_cast<double>(value));
    if (value >= 0) return appendHead(out, UNSIGNED, static_cast<std::uint64_t>(value));
    // CBOR stores a negative number as -1 minus its value: -1 is stored as 0, and -500 as 499,
    // giving 39 01 F3. After the range check the subtraction cannot overflow.
    appendHead(out, NEGATIVE, static_cast<std::uint64_t>(-1 - value));
}

// Opens an envelope; closeEnvelope writes its length once the contents are in.
std::size_t openEnvelope(std::string& out, std::uint8_t start) {
    out.push_back(static_cast<char>(ENVELOPE_TAG));
    out.push_back(static_cast<char>(ENVELOPE_TAG_NUMBER));
    out.push_back(static_cast<char>(ENVELOPE_LENGTH_HEAD));
    out.append(4, '\0');
    out.push_back(static_cast<char>(start));
    // The start byte's index, from which the length is counted. An index stays valid when the
    // string reallocates; a pointer would not.
    return out.size() - 1;
}

// The envelope whose contents start at `contents` holds `length` bytes.
void setEnvelopeLength(std::string& out, std::size_t contents, std::size_t length) {
    // Fills the four bytes just before the contents, highest first: 300 becomes 00 00 01 2C. The
    // length has to fit in 32 bits.
    for (int i = 0; i < 4; ++i)
        out[contents - 4 + i] = static_cast<char>(static_cast<std::uint32_t>(length) >> (24 - 8 * i));
}

void closeEnvelope(std::string& out, std::size_t contents) {
    // Added before measuring, because the length covers both the start and the stop byte. An empty
    // map has length 2: D8 18 5A 00 00 00 02 BF FF.
    out.push_back(static_cast<char>(STOP));
    setEnvelopeLength(out, contents, out.size() - contents);
}

// Nested envelopes are closed before the one around them, so each length is measured over finished
// contents.
void appendValue(std::string& out, const json& value) {
    switch (value.type()) {
        case json::value_t::object: {
            const std::size_t contents = openEnvelope(out, MAP_START);
            for (const auto& [key, member] : value.items()) {
                appendText(out, key);
                appendValue(out, member);
            }
            return closeEnvelope(out, contents);
        }
        case json::value_t::array: {
            const std::size_t contents = openEnvelope(out, ARRAY_START);
            for (const json& element : value) appendValue(out, element);
            return closeEnvelope(out, contents);
        }
        case json::value_t::string:
            return appendText(out, value.get_ref<const std::string&>());
        case json::value_t::binary: {
            const auto& bytes = value.get_binary();
            // The tag tells the reader that these raw bytes stand for what JSON would carry as
            // base64.
            out.push_back(static_cast<char>(BINARY_TAG));
            appendHead(out, BYTES, bytes.size());
            out.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            return;
        }
        case json::value_t::boolean:
            return out.push_back(static_cast<char>(value.get<bool>() ? TRUE_VALUE : FALSE_VALUE));
        case json::value_t::number_integer:
            return appendInteger(out, value.get<std::int64_t>());
        case json::value_t::number_unsigned: {
            const auto number = value.get<std::uint64_t>();
            // Casting such a number to int64 would turn it negative.
            if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                return appendDouble(out, static_cast<double>(number));
            return appendInteger(out, static_cast<std::int64_t>(number));
        }
        case json::value_t::number_float:
            return appendDouble(out, value.get<double>());
        default:  // null, and the parser's discarded marker
            return out.push_back(static_cast<char>(NULL_VALUE));
    }
}

// A double as the JSON form wrote it: a whole number without a fraction, which parses as
// an integer, and no NaN or infinity.
json numberAsJsonHadIt(double number) {
    // Below 9.0e15 a double holds each whole number exactly. So 3000000000, which appendInteger
    // sends as a double, comes back as an integer; 2.5 stays a double, and NaN becomes null.
    if (!std::isfinite(number)) return nullptr;
    if (number == std::trunc(number) && std::fabs(number) < 9.0e15)
        return static_cast<std::int64_t>(number);
    return number;
}

// Reads one value at a time off the bytes; any flaw makes `failed` true and ends the walk.
class Reader {
public:
    // Keeps a view, so the bytes must outlive the reader.
    explicit Reader(std::string_view bytes) : bytes(bytes) {}

    // Accepts exactly one object that fills the input. Trailing bytes, another type or any failure
    // give the discarded value, which callers can test with is_discarded().
    json message() {
        json value = this->value(0);
        if (!failed && at == bytes.size() && value.is_object()) return value;
        return json(json::value_t::discarded);
    }

private:
    std::string_view bytes;
    std::size_t at = 0;
    bool failed = false;

    json fail() {
        failed = true;
        return nullptr;
    }

    // `at` does not pass the end, so the subtraction cannot wrap around.
    bool has(std::size_t count) const { return bytes.size() - at >= count; }

    std::uint8_t byte(std::size_t offset = 0) const {
        return static_cast<std::uint8_t>(bytes[at + offset]);
    }

    // The caller must have checked has(count); more than 8 bytes would not fit the result.
    std::uint64_t bigEndian(std::size_t count) {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < count; ++i) value = value << 8 | byte(i);
        at += count;
        return value;
    }

    // The argument of a head of major type `major`; false when it is another type or cut off.
    bool head(Major major, std::uint64_t& argument) {
        if (!has(1) || byte() >> 5 != major) return false;
        const std::uint8_t additional = byte() & 0x1F;
        ++at;
        if (additional < 24) {
            argument = additional;
            return true;
        }
        // 28 to 30 are reserved and 31 means indefinite length, which is not accepted for strings
        // or numbers.
        if (additional > 27) return false;
        // 24, 25, 26 and 27 give 1, 2, 4 and 8 bytes.
        const std::size_t count = std::size_t{1} << (additional - 24);
        if (!has(count)) return false;
        argument = bigEndian(count);
        return true;
    }

    // The bytes of a string of major type `major`.
    bool string(Major major, std::string_view& out) {
        std::uint64_t length;
        // Compared with what is left rather than added to `at`, since a 64-bit length could
        // overflow the sum.
        if (!head(major, length) || length > bytes.size() - at) return false;
        out = bytes.substr(at, static_cast<std::size_t>(length));
        at += out.size();
        return true;
    }

    // Reads a string in either form: TEXT is UTF-8, while BYTES is UTF-16 with the low byte first,
    // so 41 00 is "A". An odd number of bytes is refused.
    bool text(std::string& out) {
        std::string_view raw;
        if (has(1) && byte() >> 5 == TEXT) {
            if (!string(TEXT, raw)) return false;
            appendValidUtf8(out, raw);
            return true;
        }
        if (!string(BYTES, raw) || raw.size() % 2 != 0) return false;
        std::u16string units(raw.size() / 2, u'\0');
        for (std::size_t i = 0; i < units.size(); ++i)
            units[i] = static_cast<char16_t>(static_cast<std::uint8_t>(raw[2 * i]) |
                                             static_cast<std::uint8_t>(raw[2 * i + 1]) << 8);
        out = toUtf8(units);
        return true;
    }

    // value() has already made sure that two bytes are there.
    json envelope(int depth) {
        // The tag number is optional: D8 18 5A skips two bytes here, D8 5A skips one.
        at += byte(1) == ENVELOPE_TAG_NUMBER ? 2 : 1;
        if (!has(5) || byte() != ENVELOPE_LENGTH_HEAD) return fail();
        ++at;
        const std::uint64_t length = bigEndian(4);
        // A zero length is refused because the start byte is read next.
        if (length > bytes.size() - at || length == 0) return fail();
        const std::size_t end = at + static_cast<std::size_t>(length);
        json value;
        if (byte() == MAP_START) {
            ++at;
            value = json::object();
            while (!failed && has(1) && byte() != STOP) {
                std::string key;
                if (!text(key)) return fail();
                // When a key is repeated, the last value wins.
                value[key] = this->value(depth + 1);
            }
        } else if (byte() == ARRAY_START) {
            ++at;
            value = json::array();
            while (!failed && has(1) && byte() != STOP) value.push_back(this->value(depth + 1));
        } else {
            return fail();
        }
        if (failed || !has(1)) return fail();
        ++at;  // the stop byte
        // The stop byte must lie exactly where the stated length ends. This also catches members
        // that ran past it.
        if (at != end) return fail();
        return value;
    }

    json value(int depth) {
        // The outermost value has depth 0 and each map or array adds one, so the walk fails at
        // depth 301.
        if (failed || !has(1) || depth > MAX_DEPTH) return fail();
        const std::uint8_t first = byte();
        switch (first) {
            case ENVELOPE_TAG:
                return has(2) ? envelope(depth) : fail();
            case BINARY_TAG: {
                ++at;
                std::string_view raw;
                if (!string(BYTES, raw)) return fail();
                return json::binary(json::binary_t::container_type(raw.begin(), raw.end()));
            }
            case FALSE_VALUE:
            case TRUE_VALUE:
                ++at;
                return first == TRUE_VALUE;
            case NULL_VALUE:
                ++at;
                return nullptr;
            case DOUBLE_VALUE: {
                // The marker byte and the eight bytes after it.
                if (!has(9)) return fail();
                ++at;
                const std::uint64_t bits = bigEndian(8);
                double number;
                std::memcpy(&number, &bits, sizeof number);
                return numberAsJsonHadIt(number);
            }
        }
        std::uint64_t argument;
        switch (first >> 5) {
            case UNSIGNED:
                if (!head(UNSIGNED, argument)) return fail();
                return argument;
            case NEGATIVE:
                if (!head(NEGATIVE, argument)) return fail();
                // Negating such an argument as an int64 would overflow, so it becomes a double.
                // Smaller ones undo the encoding: 499 gives -500.
                if (argument > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                    return -static_cast<double>(argument) - 1;
                return -1 - static_cast<std::int64_t>(argument);
            case BYTES:
            case TEXT: {
                std::string out;
                if (!text(out)) return fail();
                return out;
            }
        }
        // Reached by maps and arrays without an envelope, other tags and other simple values.
        return fail();
    }
};

struct OpenCommand {
    std::size_t contents;  // where the command's map starts
    std::size_t params;    // where the params' map starts
};

// Everything up to the params' last member; both maps are left open.
OpenCommand openCommand(std::string& out, long id, std::string_view method,
                        std::string_view sessionId, const json& params) {
    OpenCommand open{.contents = openEnvelope(out, MAP_START), .params = 0};
    appendText(out, "id");
    appendInteger(out, id);
    appendText(out, "method");
    appendText(out, method);
    if (!sessionId.empty()) {
        appendText(out, "sessionId");
        appendText(out, sessionId);
    }
    appendText(out, "params");
    static const json NO_PARAMS = json::object();
    // Anything but an object, null included, is sent as an empty map.
    const json& members = params.is_object() ? params : NO_PARAMS;
    // appendValue starts with the envelope's head, so the params' start byte lands this far past
    // the current end.
    open.params = out.size() + ENVELOPE_HEAD_BYTES;
    appendValue(out, members);
    // The length appendValue wrote no longer holds; both callers set it again.
    out.pop_back();  // the params' stop byte: a binary member may still come
    return open;
}

}  // namespace

std::string encodeCommand(long id, std::string_view method, std::string_view sessionId,
                          const json& params) {
    std::string out;
    const OpenCommand open = openCommand(out, id, method, sessionId, params);
    // The inner map closes first, as the outer length must include its stop byte.
    closeEnvelope(out, open.params);
    closeEnvelope(out, open.contents);
    return out;
}

// The payload does not pass through here: the caller sends `head`, then exactly `size` bytes, then
// `tail`, whose two stop bytes close the params and the command.
CommandAround encodeCommandAround(long id, std::string_view method, std::string_view sessionId,
                                  const json& params, std::string_view key, std::size_t size) {
    CommandAround command{.head = {}, .tail = {static_cast<char>(STOP), static_cast<char>(STOP)}};
    std::string& head = command.head;
    const OpenCommand open = openCommand(head, id, method, sessionId, params);
    appendText(head, key);
    head.push_back(static_cast<char>(BINARY_TAG));
    appendHead(head, BYTES, size);
    // The lengths count bytes that are not in `head`. With a head of 100 bytes and a size of 50,
    // `end` is 150; params starting at 40 get 111, including their stop byte, and the command
    // starting at 7 gets 145, including both.
    const std::size_t end = head.size() + size;  // where the tail starts
    setEnvelopeLength(head, open.params, end + 1 - open.params);
    setEnvelopeLength(head, open.contents, end + 2 - open.contents);
    return command;
}

json decodeMessage(std::string_view bytes) { return Reader(bytes).message(); }

}  // namespace quorva::platform::chromium
