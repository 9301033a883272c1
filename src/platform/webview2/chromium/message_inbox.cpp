/*
 * Sorts what page script sends through the binding by the first letter of the payload. Message
 * pieces go through the assembler, and a whole message joins a queue from which deliverReady
 * raises events strictly in order. A message with files takes its place in the queue first and
 * becomes ready after a chain of protocol calls has found the paths. Other letters are short
 * notices, passed on to the outbox, the session or the window. The payload comes from the page, so
 * its form is checked before it is used.
 */
#include "platform/webview2/chromium/message_inbox.h"

#include <charconv>

#include "platform/encoding/text_encoding.h"
#include "platform/posix/drive_map.h"
#include "platform/webview2/chromium/browser_session.h"
#include "platform/webview2/chromium/json_fields.h"
#include "platform/webview2/chromium/message_outbox.h"
#include "platform/webview2/chromium/window_link.h"

namespace quorva::platform::chromium {

namespace {

using nlohmann::json;

// Accepts digits only, and all of them: for the unsigned types used here a sign, a space, trailing
// text or a value too large for Number gives nothing.
template <class Number>
std::optional<Number> decimal(std::string_view digits) {
    Number value{};
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

// The files of one message: how many answers are still out, and what came back.
struct FileCollection {
    // Placed by the File's index in the page's list, not by the order in which the answers arrive.
    AdditionalFiles files;
    int waiting = 0;
    std::string group;
};

}  // namespace

// For example "adn13" is a plain key down of virtual key 13, and "aus18" a system key up of 18.
// The shortest form has three letters and one digit, and a key above 0xFF is refused.
std::optional<KeyNotice> parseKeyNotice(std::string_view payload) {
    if (payload.size() < 4 || payload[0] != 'a') return std::nullopt;
    const char direction = payload[1], modifier = payload[2];
    if ((direction != 'd' && direction != 'u') || (modifier != 's' && modifier != 'n'))
        return std::nullopt;
    const auto key = decimal<UINT>(payload.substr(3));
    if (!key || *key > 0xFF) return std::nullopt;
    const bool down = direction == 'd', system = modifier == 's';
    const auto kind = down ? (system ? COREWEBVIEW2_KEY_EVENT_KIND_SYSTEM_KEY_DOWN
                                     : COREWEBVIEW2_KEY_EVENT_KIND_KEY_DOWN)
                           : (system ? COREWEBVIEW2_KEY_EVENT_KIND_SYSTEM_KEY_UP
                                     : COREWEBVIEW2_KEY_EVENT_KIND_KEY_UP);
    return KeyNotice{kind, *key};
}

void MessageInbox::onBindingCalled(const json& params) {
    if (stringField(params, "name") != session.scriptNames().binding) return;
    const auto payloadField = params.find("payload");
    if (payloadField == params.end() || !payloadField->is_string()) return;
    const std::string& payload = payloadField->get_ref<const std::string&>();
    const int context = params.value("executionContextId", 0);
    if (payload.empty()) return;
    // A view into `params`, valid for this call only; the assembler copies what it keeps.
    const std::string_view body = std::string_view(payload).substr(1);
    switch (payload[0]) {
    case 'c': assembler.add(context, body, false); return;
    case 'm':
        if (auto whole = assembler.add(context, body, true))
            receive(context, std::move(*whole), std::nullopt);
        return;
    case 'o': {
        const std::size_t colon = body.find(':');
        // The id is later pasted into a script expression and an object group name, so nothing but
        // a decimal number may pass. In "o7:{}" the id is 7 and the last piece is {}. When the id
        // is malformed the earlier pieces are forgotten too, or they would become the start of the
        // context's next message.
        if (colon == std::string_view::npos || !decimal<unsigned long>(body.substr(0, colon))) {
            assembler.forget(context);
            return;
        }
        if (auto whole = assembler.add(context, body.substr(colon + 1), true))
            receive(context, std::move(*whole), std::string(body.substr(0, colon)));
        return;
    }
    default: onNotice(context, payload);
    }
}

void MessageInbox::onNotice(int context, std::string_view payload) {
    // Keys, buttons, the window and acknowledgements speak for the page itself: its top frame.
    if (!session.frames().isTopMainWorld(context) || session.inactive()) return;
    switch (payload[0]) {
    case 'k':
        if (const auto seq = decimal<unsigned long long>(payload.substr(1)))
            session.outbox().acknowledged(*seq);
        return;
    case 'r':
        if (const auto seq = decimal<unsigned long long>(payload.substr(1)))
            session.outbox().resend(*seq);
        return;
    case 'a':
        if (const auto key = parseKeyNotice(payload))
            session.raiseAcceleratorKey(key->kind, key->virtualKey);
        return;
    case 'x':
        // Posted rather than sent, so the window handles the command later from its own queue and
        // not inside this binding call.
        if (payload.size() == 2 && (payload[1] == 'b' || payload[1] == 'f') && session.hostWindow())
            postMessage(session.hostWindow(), WM_APPCOMMAND, 0,
                        appCommandLParam(payload[1] == 'b' ? APPCOMMAND_BROWSER_BACKWARD
                                                           : APPCOMMAND_BROWSER_FORWARD));
        return;
    case 'w':
        if (payload.size() == 2 && session.windowLink())
            session.windowLink()->pageNotice(payload[1]);
        return;
    default: return;
    }
}

// Queued before its files are asked for, so that a later message without files cannot overtake it.
// The source address is read now because the context may be gone by the time the files are known.
void MessageInbox::receive(int context, std::string json, std::optional<std::string> objectsId) {
    if (!session.settings.webMessage) return;
    auto message = std::make_shared<Incoming>();
    message->source = toWide(session.frames().urlOfContext(context), CP_UTF8, 0);
    message->json = std::move(json);
    message->ready = !objectsId;
    queue.push_back(message);
    if (objectsId)
        collectFiles(context, *objectsId, message);
    else
        deliverReady();
}

// The page handed the files to the host's isolated world under the message's id; there
// each File has a remote object whose path DOM.getFileInfo tells.
void MessageInbox::collectFiles(int context, const std::string& objectsId,
                                std::shared_ptr<Incoming> message) {
    const std::optional<int> world = session.frames().isolatedWorldBeside(context);
    // With no isolated world there is nobody to ask for the files; the message goes out without
    // them and does not block the queue.
    if (!world) {
        message->ready = true;
        return deliverReady();
    }
    auto collection = std::make_shared<FileCollection>();
    collection->group = "files" + objectsId;
    // The answers may come after the session has ended, so the callbacks hold it weakly and lock
    // it anew each time. The message and the collection are shared, and live as long as a callback
    // needs them.
    std::weak_ptr<BrowserSession> weak = session.weak_from_this();
    const std::string page = session.pageSession();
    // Called once for each unit in `waiting`; the last call lets the page's remote objects go,
    // hands over the files and starts delivery. Every way out of the callbacks below must reach
    // it, or the message would hold up the queue for good.
    auto finishOne = [weak, collection, message, page] {
        if (--collection->waiting > 0) return;
        auto self = weak.lock();
        if (!self) return;
        self->cdp().send("Runtime.releaseObjectGroup", {{"objectGroup", collection->group}}, page);
        message->files = std::move(collection->files);
        message->ready = true;
        self->inbox().deliverReady();
    };
    // The listing itself counts as one, so file answers cannot finish the collection while
    // properties are still being walked. With two Files the count goes 1, 2, 3, then 2 when the
    // listing ends, and reaches 0 with the second answer.
    collection->waiting = 1;
    session.cdp().send(
        "Runtime.evaluate",
        {{"expression", "__host.take(" + objectsId + ")"},
         {"contextId", *world},
         {"objectGroup", collection->group}},
        page, [weak, collection, finishOne, page](const CdpReply& reply) {
            auto self = weak.lock();
            const std::string list =
                reply.ok ? stringField(reply.result.value("result", json::object()), "objectId")
                         : "";
            // No object id means that the call failed or gave no object; the message then goes out
            // with no files.
            if (!self || list.empty()) return finishOne();
            self->cdp().send(
                "Runtime.getProperties", {{"objectId", list}, {"ownProperties", true}}, page,
                [weak, collection, finishOne, page](const CdpReply& properties) {
                    auto self = weak.lock();
                    if (!self || !properties.ok) return finishOne();
                    for (const json& property : properties.result.value("result", json::array())) {
                        // An array's own properties include "length", which is no number and is
                        // skipped here. The upper bound keeps a huge index from growing the vector
                        // without limit.
                        const auto index = decimal<std::size_t>(stringField(property, "name"));
                        if (!index || *index > 4096) continue;
                        // Grown before the type is checked, so an entry that is no File still
                        // keeps its place and the Files after it keep their indexes.
                        if (collection->files.size() <= *index)
                            collection->files.resize(*index + 1);
                        const json value = property.value("value", json::object());
                        if (stringField(value, "className") != "File" ||
                            stringField(value, "objectId").empty())
                            continue;
                        collection->files[*index] =
                            std::u16string();  // a File, even one with no path
                        ++collection->waiting;
                        self->cdp().send("DOM.getFileInfo",
                                         {{"objectId", stringField(value, "objectId")}}, page,
                                         [collection, finishOne, i = *index](const CdpReply& info) {
                                             const std::string path =
                                                 info.ok ? stringField(info.result, "path") : "";
                                             // An unknown path, or one that the drive map cannot
                                             // express, leaves the empty string set above.
                                             if (!path.empty())
                                                 collection->files[i] =
                                                     posix::driveMap().toWindows(path).value_or(
                                                         std::u16string());
                                             finishOne();
                                         });
                    }
                    finishOne();
                });
        });
}

// Stops at the first message still waiting for files; collectFiles calls again when that one is
// ready.
void MessageInbox::deliverReady() {
    while (!queue.empty() && queue.front()->ready) {
        const std::shared_ptr<Incoming> message = queue.front();
        // Taken off before the event is raised, so a handler that leads back into this method does
        // not meet the same message again.
        queue.pop_front();
        // With the session inactive or no listener, the message is used up, not kept for later.
        if (session.inactive() || session.events.webMessageReceived.empty()) continue;
        auto args = ComRef<WebMessageReceivedArgs>::adopt(new WebMessageReceivedArgs(
            message->source, toWide(message->json, CP_UTF8, 0), std::move(message->files)));
        session.events.webMessageReceived.raise(session.webViewSender, args.get());
    }
}

}  // namespace quorva::platform::chromium
