/*
 * Walks the text once from left to right and only answers yes or no; no values are built.
 * Containers still open are kept in a vector instead of on the call stack, so deep nesting costs
 * heap memory and cannot overflow the stack. The outer loop reads the start of a value, the inner
 * one what may follow it. For {"a":[1]} the vector grows to two entries, then both closers empty
 * it and the end of the text is reached.
 */
#include "platform/webview2/chromium/json_check.h"

#include <vector>

namespace quorva::platform::chromium {

namespace {

// Good for one run: pos only moves forward, and after a failure it stays where the text went
// wrong.
class Checker {
public:
    explicit Checker(std::u16string_view text) : text(text) {}

    bool run() {
        std::vector<char16_t> open;  // '{' or '[' per nesting level
        skipSpace();
        for (;;) {
            // A value starts here.
            if (at(u'{') || at(u'[')) {
                const char16_t kind = text[pos++];
                skipSpace();
                // An empty container is a whole value already, so it is not pushed and control
                // falls to the inner loop. This is the only place where a closer may follow an
                // opener.
                if (at(kind == u'{' ? u'}' : u']')) {
                    ++pos;
                } else {
                    open.push_back(kind);
                    if (kind == u'{' && !member()) return false;
                    // The first element is itself a value, so the outer loop starts again, now one
                    // level deeper.
                    continue;
                }
            } else if (!scalar()) {
                return false;
            }
            // After a value: close containers, or go on to the next element.
            for (;;) {
                skipSpace();
                // Outside all containers only the end of the text may follow, so "1 2" is refused.
                if (open.empty()) return pos == text.size();
                const char16_t kind = open.back();
                if (at(u',')) {
                    ++pos;
                    skipSpace();
                    if (kind == u'{' && !member()) return false;
                    // Back to the outer loop, which demands a value. A closer is none, so [1,]
                    // fails there.
                    break;
                }
                // The closer must match the innermost opener: [1} is refused.
                if (!at(kind == u'{' ? u'}' : u']')) return false;
                ++pos;
                open.pop_back();
            }
        }
    }

private:
    bool at(char16_t unit) const { return pos < text.size() && text[pos] == unit; }

    void skipSpace() {
        while (pos < text.size() && (text[pos] == u' ' || text[pos] == u'\t' ||
                                     text[pos] == u'\n' || text[pos] == u'\r'))
            ++pos;
    }

    // A key and its colon; the value follows.
    bool member() {
        if (!string()) return false;
        skipSpace();
        if (!at(u':')) return false;
        ++pos;
        skipSpace();
        return true;
    }

    bool scalar() {
        if (at(u'"')) return string();
        if (at(u'-') || (pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9'))
            return number();
        return word(u"true") || word(u"false") || word(u"null");
    }

    bool word(std::u16string_view w) {
        // substr is cut short at the end of the text, so "tru" simply compares unequal. pos moves
        // only on a match, which lets scalar() try the next word from the same place.
        if (text.substr(pos, w.size()) != w) return false;
        pos += w.size();
        return true;
    }

    static bool isHex(char16_t c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    }

    bool string() {
        ++pos;  // the opening quote
        while (pos < text.size()) {
            const char16_t c = text[pos++];
            if (c == u'"') return true;
            // Control characters such as a line break must be written as escapes inside a string.
            if (c < 0x20) return false;
            if (c != u'\\') continue;
            if (pos >= text.size()) return false;
            const char16_t e = text[pos++];
            if (e == u'u') {
                // Checked for all four digits at once, so the loop below cannot read past the end.
                if (pos + 4 > text.size()) return false;
                for (int i = 0; i < 4; ++i)
                    if (!isHex(text[pos++])) return false;
            } else if (std::u16string_view(u"\"\\/bfnrt").find(e) == std::u16string_view::npos) {
                return false;
            }
        }
        return false;
    }

    bool digits() {
        const std::size_t start = pos;
        while (pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9') ++pos;
        return pos > start;
    }

    bool number() {
        if (at(u'-')) ++pos;
        // A leading zero stands alone. In "01" the number ends after the 0, and run() then refuses
        // the 1.
        if (at(u'0')) {
            ++pos;
        } else if (!digits()) {
            return false;
        }
        if (at(u'.')) {
            ++pos;
            // At least one digit must follow the point, so "1." is refused; "1e+" fails likewise
            // below.
            if (!digits()) return false;
        }
        if (at(u'e') || at(u'E')) {
            ++pos;
            if (at(u'+') || at(u'-')) ++pos;
            if (!digits()) return false;
        }
        return true;
    }

    // A view, not a copy: the caller's text must stay alive during the run.
    std::u16string_view text;
    std::size_t pos = 0;
};

}  // namespace

bool isJsonText(std::u16string_view text) { return Checker(text).run(); }

}  // namespace quorva::platform::chromium
