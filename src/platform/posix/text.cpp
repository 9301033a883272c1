/*
 * Lower-cases UTF-16 unit by unit, directly for ASCII and through GLib otherwise.
 */
#include "platform/text.h"

#include <glib.h>

namespace quorva::platform {

void lowerCaseInPlace(std::u16string& text) {
    for (char16_t& unit : text) {
        if (unit < 0x80) {
            if (unit >= u'A' && unit <= u'Z') unit += u'a' - u'A';
        } else if (unit < 0xD800 || unit > 0xDFFF) {
            const gunichar lower = g_unichar_tolower(unit);
            // A result above U+FFFF would not fit one unit.
            if (lower <= 0xFFFF) unit = static_cast<char16_t>(lower);
        }
    }
}

}  // namespace quorva::platform
