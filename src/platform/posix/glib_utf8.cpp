/*
 * Turns UTF-16 into UTF-8 through GLib, working on a repaired copy so that the strict converter
 * finds no lone surrogate and the caller's string stays as it was.
 */
#include "platform/posix/glib_utf8.h"

#include <glib.h>

namespace quorva::platform::posix {

namespace {

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// g_utf16_to_utf8 refuses the whole text for one unpaired surrogate.
std::u16string withoutUnpairedSurrogates(const std::u16string& text) {
    std::u16string repaired = text;
    for (std::size_t i = 0; i < repaired.size(); ++i) {
        // A valid pair is stepped over whole, so its low half is never tested alone: D83D DE00
        // stays, while D83D 0041 becomes FFFD 0041.
        if (isHighSurrogate(repaired[i]) && i + 1 < repaired.size() &&
            isLowSurrogate(repaired[i + 1]))
            ++i;
        else if (isHighSurrogate(repaired[i]) || isLowSurrogate(repaired[i]))
            repaired[i] = u'\uFFFD';
    }
    return repaired;
}

}  // namespace

std::string displayUtf8(const std::u16string& text) {
    const std::u16string repaired = withoutUnpairedSurrogates(text);
    glong written = 0;
    gchar* utf8 = g_utf16_to_utf8(reinterpret_cast<const gunichar2*>(repaired.data()),
                                  static_cast<glong>(repaired.size()), nullptr, &written, nullptr);
    if (!utf8) return {};
    // The copy must be made before g_free releases GLib's buffer.
    std::string result(utf8, static_cast<std::size_t>(written));
    g_free(utf8);
    return result;
}

}  // namespace quorva::platform::posix
