// The folders the browser layer keeps its own files in (a browser profile, the host's
// message files): other users must not read them, nor slip a link or a folder of theirs in.
#pragma once
#include <string>

#include "platform/webview2/chromium/owned_fd.h"

namespace quorva::platform::chromium {

struct PrivateFolder {
    OwnedFd fd;           // the folder, open; not valid when refused
    std::string problem;  // why it was refused, for the diagnostic
};

// `name` inside the folder open as `parent` (AT_FDCWD: the current folder), made with mode
// 0700 when missing. One that exists is taken only when it is a folder itself, not a link,
// owned by this user and closed to group and others. The checks are made on the open
// descriptor, so the folder checked is the folder used.
PrivateFolder openPrivateFolder(int parent, const std::string& name);

}  // namespace quorva::platform::chromium
