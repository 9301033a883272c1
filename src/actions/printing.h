// The page's "print".
#pragma once

namespace quorva {

// The browser's print preview, or window.print() where the runtime has none.
void printPage();

}  // namespace quorva
