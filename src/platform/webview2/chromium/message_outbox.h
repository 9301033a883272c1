// Host messages to the page's top document. The JSON text never becomes a JavaScript
// literal object: it reaches the page as a string and goes through JSON.parse there. Small
// messages travel inside one Runtime.evaluate as a string literal; big ones as a file that
// the host's isolated world reads through its file input, which is several times faster
// than the protocol carries megabytes of script. A big message that differs little from
// the big one before it (a document saved again) goes as the difference alone, which the
// page applies to the text it kept. Sequence numbers keep the order.
#pragma once
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com.h"
#include "platform/webview2/chromium/main_loop.h"

namespace quorva::platform::chromium {

class BrowserSession;

class MessageOutbox {
public:
    // UTF-16 units from which a message goes as a file. Measured: below, an evaluated
    // string is faster (8 ms for 33K units against 20 ms for a file); above, the file (21 ms
    // for 131K units against 38 ms; 56 against 146 ms for 524K).
    static constexpr std::size_t FILE_THRESHOLD = 64u << 10;

    explicit MessageOutbox(BrowserSession& session) : session(session) {}
    ~MessageOutbox() { discardAll(); }

    // E_INVALIDARG for text that is not JSON. With no document to take it (none loaded
    // yet), the message is dropped, as a page that is not listening drops it.
    HRESULT post(std::u16string_view json);
    // The page has read host message `seq`: its file goes.
    void acknowledged(unsigned long long seq);
    // The page could not apply the difference `seq`: it goes again whole.
    void resend(unsigned long long seq);
    // A new top document (its isolated world): numbering starts again and files for the
    // old document go.
    void topDocumentChanged(int isolatedWorld);
    void discardAll();

private:
    struct MessageFile {
        std::string path;
        std::chrono::steady_clock::time_point written;
    };
    using Text = std::shared_ptr<const std::u16string>;
    void evaluate(unsigned long long seq, const std::string& literal);
    void run(unsigned long long seq, const std::string& expression);
    void sendWhole(unsigned long long seq, const Text& text);
    bool sendDifference(unsigned long long seq, const Text& text);
    bool writeFile(unsigned long long seq, std::u16string_view json, std::string& path);
    void requestInput();
    void setFile(unsigned long long seq);
    void deliverFileByEvaluate(unsigned long long seq);
    void removeFile(unsigned long long seq);
    void sweepStaleFiles();

    BrowserSession& session;
    int context = 0;  // the top document's isolated world
    unsigned long long nextSeq = 0;
    std::string inputObject;
    bool inputRequested = false;
    std::vector<unsigned long long> waitingForInput;
    std::map<unsigned long long, MessageFile> files;
    // The last big message as the page keeps it, once the page has it (acknowledged).
    Text base;
    unsigned long long baseSeq = 0;
    bool baseAcknowledged = false;
    // Differences the page has not acknowledged yet, whole, in case it asks again.
    std::map<unsigned long long, Text> differences;
    LoopSource staleSweep;
};

}  // namespace quorva::platform::chromium
