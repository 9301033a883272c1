// Turns the bytes of a document file into UTF-8 text and the name of the encoding found.
#pragma once
#include <string>

namespace quorva {

// Tries, in this order: UTF-16 with a byte-order mark ("UTF-16 LE", "UTF-16 BE"), UTF-8
// with or without its mark ("UTF-8"), Shift-JIS ("Shift-JIS"). Fails on NUL characters
// and on odd-length UTF-16; on failure `text` and `encoding` are left untouched.
bool decodeText(const std::string& bytes, std::string& text, std::string& encoding);

}  // namespace quorva
