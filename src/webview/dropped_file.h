// The file a "drop" message carries as an additional object of the web view.
#pragma once
#include "actions/dropped_file.h"

struct ICoreWebView2WebMessageReceivedEventArgs;

namespace quorva {

// Unreadable when the runtime has no additional objects for the message; otherwise the
// path of the first object when it is a file that has one. Every reference taken is
// given back.
DroppedFile droppedFileOf(ICoreWebView2WebMessageReceivedEventArgs* args);

}  // namespace quorva
