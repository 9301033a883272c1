// The scripts every document of the page gets before its own: the page's side of
// window.chrome.webview in its main world, and the host's helpers in an isolated world the
// page cannot reach. The names they share with the host are random per run.
#pragma once
#include <string>

namespace quorva::platform::chromium {

// The switches of the settings object that the page's own script carries out.
struct ScriptSwitches {
    bool webMessage = true;
    bool devTools = true;
    bool contextMenus = true;
    bool browserAccelerators = true;
    bool operator==(const ScriptSwitches&) const = default;
};

struct PageScriptNames {
    std::string binding;        // Runtime.addBinding; captured by the script, then deleted
    std::string world;          // the isolated world
    std::string deliverEvent;   // isolated world -> main world: a host message
    std::string filesEvent;     // main world -> isolated world: additional objects
    std::string switchesEvent;  // isolated world -> main world: new switches
    static PageScriptNames random();
};

// Binding payloads, by their first character:
//   'm' JSON        a whole message, or the last piece of one
//   'c' JSON        a piece with more to follow (128K UTF-16 units, never half a pair)
//   'o' N ':' JSON  the last piece of a message whose additional objects wait under id N
//   'k' N           host message N has reached the page (its file can go)
//   'r' N           host message N came as a difference the page could not apply: send it whole
//   'a' d|u s|n VK  an accelerator key down or up, with or without Alt
//   'x' b|f         the mouse's back or forward button
//   'w' r|v|f       the window was resized, shown or hidden, or focused
std::string mainWorldScript(const PageScriptNames& names, const ScriptSwitches& switches,
                            bool headed);

// Its global `__host` offers: deliver(seq, text), input (a file input whose files are host
// messages named "m<seq>-...", handed to the main world to read and acknowledge),
// patch(seq, baseSeq, edits) (message seq is the text of big message baseSeq with each
// [start, end, text] of `edits`, in order, replacing units [start, end)), take(id) (the
// files of message id), title(text) (keeps the document's title the host's), switches(object).
std::string isolatedWorldScript(const PageScriptNames& names);

// Host message files are named so the isolated world knows their sequence number.
std::string messageFileName(unsigned long long seq, const std::string& randomPart);

}  // namespace quorva::platform::chromium
