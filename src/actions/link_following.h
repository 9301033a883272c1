// Following a link of the shown document to another document beside or below it.
#pragma once
#include <string>

namespace quorva {

// Opens the link's target in place of the current document, with the link's fragment,
// when it is a document in the current document's real folder or below; refusals are
// reported to the page.
void openRelative(const std::string& href);

}  // namespace quorva
