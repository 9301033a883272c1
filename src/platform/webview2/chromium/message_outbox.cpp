/*
 * Sends host messages to the top document, numbered from 0 for each document. Short texts travel
 * as a string literal in a script call. Long ones go as edits against the last large text when the
 * page has confirmed holding it, otherwise as a file that is set on an input element. The page's
 * acknowledgement frees the file or the kept text and makes the base usable for the next
 * difference; a resend request turns a difference into a whole text. Answers are matched against
 * `context`, because the same number means another message in another document.
 */
#include "platform/webview2/chromium/message_outbox.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>

#include "platform/encoding/text_encoding.h"
#include "platform/webview2/chromium/browser_session.h"
#include "platform/webview2/chromium/json_check.h"
#include "platform/webview2/chromium/json_escape.h"
#include "platform/webview2/chromium/page_script.h"
#include "platform/webview2/chromium/profile_slot.h"
#include "platform/webview2/chromium/random_name.h"
#include "platform/webview2/chromium/text_difference.h"

namespace quorva::platform::chromium {

namespace {

using nlohmann::json;

// A file the page never acknowledged (it hung, or went) is removed after this.
constexpr auto STALE_AFTER = std::chrono::seconds(60);

// write may take only part of the data: if 4 of 10 bytes went out, the next call starts at offset
// 4 with 6 left. A call interrupted by a signal is repeated.
bool writeAll(int fd, std::string_view data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t written = write(fd, data.data() + done, data.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

HRESULT MessageOutbox::post(std::u16string_view text) {
    if (!isJsonText(text)) return E_INVALIDARG;
    const std::optional<int> world = session.frames().topIsolatedWorld();
    // With no document to receive it, the message is dropped and uses up no number.
    if (!world) return S_OK;
    // Must come before the number is taken, since a new document starts counting again.
    if (*world != context) topDocumentChanged(*world);
    const unsigned long long seq = nextSeq++;
    // Counts UTF-16 units, not the bytes that finally travel.
    if (text.size() < FILE_THRESHOLD) {
        evaluate(seq, jsStringLiteral(text));
        return S_OK;
    }
    // One shared copy serves both as the base and as the text kept for a resend.
    const Text whole = std::make_shared<const std::u16string>(text);
    if (!sendDifference(seq, whole)) sendWhole(seq, whole);
    return S_OK;
}

// Only against the text the page has said it holds, with nothing else big on the way, and
// only when the difference is small enough to travel as a string.
bool MessageOutbox::sendDifference(unsigned long long seq, const Text& text) {
    if (!base || !baseAcknowledged || !files.empty() || !differences.empty()) return false;
    const auto edits = smallDifference(*base, *text, FILE_THRESHOLD);
    if (!edits) return false;
    std::string list;
    // Builds the inside of an array of [start,end,"text"] entries; edits (3,5,x) and (9,9,y)
    // become [3,5,"x"],[9,9,"y"], and the call below adds the outer brackets.
    for (const TextEdit& edit : *edits)
        list += (list.empty() ? "[" : ",[") + std::to_string(edit.start) + "," +
                std::to_string(edit.end) + "," + jsStringLiteral(edit.text) + "]";
    run(seq, "__host.patch(" + std::to_string(seq) + "," + std::to_string(baseSeq) + ",[" + list +
                 "])");
    // Kept until acknowledged, so that resend can still send the whole text if the page asks for
    // it.
    differences[seq] = text;
    base = text;
    baseSeq = seq;
    // Until the page confirms this text, the next large one goes whole.
    baseAcknowledged = false;
    return true;
}

void MessageOutbox::sendWhole(unsigned long long seq, const Text& text) {
    std::string path;
    // On failure nothing has been recorded yet, so the old base stays in place and the text goes
    // by script call.
    if (!writeFile(seq, *text, path)) {
        evaluate(seq, jsStringLiteral(*text));
        return;
    }
    files[seq] = {path, std::chrono::steady_clock::now()};
    // The file holds an unpaired surrogate as its JSON escape, so the page's copy would not match ours.
    base = isValidUtf16(*text) ? text : nullptr;
    baseSeq = seq;
    baseAcknowledged = false;
    if (!staleSweep.active())
        staleSweep = runEvery(5000, [this] {
            sweepStaleFiles();
            return !files.empty();
        });
    if (inputObject.empty()) {
        waitingForInput.push_back(seq);
        requestInput();
    } else {
        setFile(seq);
    }
}

// `literal` is pasted in as script, so it must already be a complete JavaScript literal, as
// jsStringLiteral makes it.
void MessageOutbox::evaluate(unsigned long long seq, const std::string& literal) {
    run(seq, "__host.deliver(" + std::to_string(seq) + "," + literal + ")");
}

void MessageOutbox::run(unsigned long long seq, const std::string& expression) {
    const std::string number = std::to_string(seq);
    std::weak_ptr<CdpConnection> pipe = session.connectionHandle();
    // The world is fixed at sending time: a late replacement for number 5 must not count as number
    // 5 of a newer document.
    const int world = context;
    const std::string page = session.pageSession();
    session.cdp().send(
        "Runtime.evaluate", {{"expression", expression}, {"contextId", world}},
        page, [pipe, world, page, number](const CdpReply& reply) {
            // Too big for the pipe: the page still learns the number is used, or
            // every later message would wait for it.
            if (reply.error != "too large") return;
            if (auto connection = pipe.lock())
                connection->send(
                    "Runtime.evaluate",
                    {{"expression", "__host.deliver(" + number + ",null)"}, {"contextId", world}},
                    page);
        });
}

bool MessageOutbox::writeFile(unsigned long long seq, std::u16string_view json, std::string& path) {
    // The profile's private folder, open since the start, so the file lands there and
    // nowhere else.
    const int directory = session.profile().messageFolder();
    const std::string name = messageFileName(seq, randomHex(8));
    const int fd =
        openat(directory, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // The text is written piece by piece; the first failed write stops the conversion.
    bool written = fd >= 0 && writeJsonTextAsUtf8(json, [fd](std::string_view piece) {
                       return writeAll(fd, piece);
                   });
    // A write error may show only at close, so a failure there counts as not written, and the
    // incomplete file is removed below. `path` is set in either case but means something only when
    // the result is true.
    if (fd >= 0 && close(fd) != 0) written = false;
    if (fd >= 0 && !written) unlinkat(directory, name.c_str(), 0);
    path = session.profile().messageFolderPath() + "/" + name;
    return written;
}

void MessageOutbox::requestInput() {
    if (inputRequested) return;
    inputRequested = true;
    std::weak_ptr<BrowserSession> weak = session.weak_from_this();
    const int world = context;
    session.cdp().send(
        "Runtime.evaluate",
        {{"expression", "__host.input"}, {"contextId", world}, {"objectGroup", "host-input"}},
        session.pageSession(), [weak, world](const CdpReply& reply) {
            auto self = weak.lock();
            if (!self || self->inactive()) return;
            MessageOutbox& outbox = self->outbox();
            // An answer for an earlier document is ignored; the waiting numbers now belong to the
            // new one.
            if (outbox.context != world) return;
            outbox.inputObject =
                reply.ok ? reply.result.value("result", json::object()).value("objectId", "") : "";
            const std::vector<unsigned long long> waiting = std::move(outbox.waitingForInput);
            outbox.waitingForInput.clear();
            for (unsigned long long seq : waiting) {
                if (outbox.inputObject.empty())
                    outbox.deliverFileByEvaluate(seq);
                else
                    outbox.setFile(seq);
            }
        });
}

void MessageOutbox::setFile(unsigned long long seq) {
    // The file may be gone by now, acknowledged or swept, and then there is nothing to hand over.
    const auto file = files.find(seq);
    if (file == files.end()) return;
    std::weak_ptr<BrowserSession> weak = session.weak_from_this();
    const int world = context;
    session.cdp().send(
        "DOM.setFileInputFiles",
        {{"files", json::array({file->second.path})}, {"objectId", inputObject}},
        session.pageSession(), [weak, world, seq](const CdpReply& reply) {
            auto self = weak.lock();
            // Success needs no step here, as the page's acknowledgement removes the file. A
            // failure counts only while the same document is there.
            if (reply.ok || !self || self->inactive() || self->outbox().context != world) return;
            self->outbox().deliverFileByEvaluate(seq);
        });
}

// The file way failed: the message still goes, the slow way, so that no number is missing
// and those behind it are not held back for ever.
void MessageOutbox::deliverFileByEvaluate(unsigned long long seq) {
    const auto file = files.find(seq);
    if (file == files.end()) return;
    // The outbox may hold no other copy of the text, so it is read back before removeFile deletes
    // it.
    std::ifstream in(file->second.path, std::ios::binary);
    const std::string utf8((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    removeFile(seq);
    if (seq == baseSeq) base.reset();  // the page keeps only what it read from a file
    evaluate(seq, jsStringLiteral(toWide(utf8, CP_UTF8, 0)));
}

// Numbers of short messages match no entry and change nothing. With a base of 7, acknowledging 6
// frees what 6 held but leaves the base unconfirmed.
void MessageOutbox::acknowledged(unsigned long long seq) {
    removeFile(seq);
    differences.erase(seq);
    if (seq == baseSeq) baseAcknowledged = true;
}

// Answers only for a difference still kept. The text is held by a copy of the pointer before its
// entry is erased, and goes out under the same number, for which the page is waiting.
void MessageOutbox::resend(unsigned long long seq) {
    const auto found = differences.find(seq);
    if (found == differences.end()) return;
    const Text text = found->second;
    differences.erase(found);
    sendWhole(seq, text);
}

void MessageOutbox::removeFile(unsigned long long seq) {
    const auto file = files.find(seq);
    if (file == files.end()) return;
    unlink(file->second.path.c_str());
    files.erase(file);
}

void MessageOutbox::sweepStaleFiles() {
    const auto now = std::chrono::steady_clock::now();
    for (auto it = files.begin(); it != files.end();) {
        if (now - it->second.written < STALE_AFTER) {
            ++it;
            continue;
        }
        unlink(it->second.path.c_str());
        it = files.erase(it);
    }
}

// The order matters: old files go first, and requestInput reads `context` and `inputRequested`, so
// both must be set before it. Asking now means the input object is often there when the first
// large text comes.
void MessageOutbox::topDocumentChanged(int isolatedWorld) {
    discardAll();
    context = isolatedWorld;
    nextSeq = 0;
    inputObject.clear();
    inputRequested = false;
    requestInput();
}

// Drops everything tied to the old document, including its files on disk. Numbers and the input
// object are left for topDocumentChanged to reset.
void MessageOutbox::discardAll() {
    for (const auto& [seq, file] : files) unlink(file.path.c_str());
    files.clear();
    waitingForInput.clear();
    differences.clear();
    base.reset();
    staleSweep.remove();
}

}  // namespace quorva::platform::chromium
