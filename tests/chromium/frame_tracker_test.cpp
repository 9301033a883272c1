// Which frame and URL a binding call came from: the host trusts a message by its sender's
// URL, so a subframe must never pass for the top frame.
#include <gtest/gtest.h>

#include "platform/webview2/chromium/frame_tracker.h"

namespace quorva::platform::chromium {
namespace {

using nlohmann::json;

// Builds the description of a script context as the browser reports it. The frame and the default
// flag sit in auxData; a context with isDefault true is the page's own world, and other worlds are
// told apart by name.
json context(int id, const std::string& frame, bool isDefault, const std::string& name = "") {
    return {
        {"id", id}, {"name", name}, {"auxData", {{"frameId", frame}, {"isDefault", isDefault}}}};
}

TEST(FrameTracker, TellsTheSendersFrameAndUrl) {
    FrameTracker frames("TOP", "world");
    frames.frameNavigated({{"id", "TOP"}, {"url", "https://app.kestrune.invalid/index.html"}});
    frames.frameNavigated(
        {{"id", "SUB"}, {"parentId", "TOP"}, {"url", "https://doc.kestrune.invalid/f.html"}});
    frames.contextCreated(context(1, "TOP", true));
    frames.contextCreated(context(2, "SUB", true));
    // Contexts 3 and 4 share the top frame and are both not default, so only the name given to the
    // constructor picks out 3.
    frames.contextCreated(context(3, "TOP", false, "world"));
    frames.contextCreated(context(4, "TOP", false, "someone else's world"));

    EXPECT_EQ(frames.urlOfContext(1), "https://app.kestrune.invalid/index.html");
    EXPECT_EQ(frames.urlOfContext(2), "https://doc.kestrune.invalid/f.html");
    // An unknown context gives an empty URL, not that of the top frame.
    EXPECT_EQ(frames.urlOfContext(99), "");
    EXPECT_TRUE(frames.isTopMainWorld(1));
    EXPECT_FALSE(frames.isTopMainWorld(2));
    EXPECT_FALSE(frames.isTopMainWorld(3));
    EXPECT_FALSE(frames.isTopMainWorld(4));
    EXPECT_EQ(frames.topIsolatedWorld(), 3);
    EXPECT_EQ(frames.isolatedWorldBeside(1), 3);
    // The isolated world must belong to the same frame; the one in TOP is no answer for a context
    // in SUB.
    EXPECT_EQ(frames.isolatedWorldBeside(2), std::nullopt);
}

TEST(FrameTracker, FollowsNavigationsFragmentsAndGoneContexts) {
    FrameTracker frames("TOP", "world");
    // The fragment comes apart from the URL and has to be joined to it, whereas a navigation
    // within the document brings the whole URL.
    frames.frameNavigated({{"id", "TOP"},
                           {"url", "https://app.kestrune.invalid/index.html"},
                           {"urlFragment", "#top"}});
    EXPECT_EQ(frames.topUrl(), "https://app.kestrune.invalid/index.html#top");
    frames.navigatedWithinDocument("TOP", "https://app.kestrune.invalid/index.html#next");
    EXPECT_EQ(frames.topUrl(), "https://app.kestrune.invalid/index.html#next");

    frames.contextCreated(context(5, "TOP", false, "world"));
    frames.contextCreated(context(9, "TOP", false, "world"));  // the next document's, before 5 goes
    // The newest world counts, and when it goes the one before it counts again, so the tracker has
    // to remember both.
    EXPECT_EQ(frames.topIsolatedWorld(), 9);
    frames.contextDestroyed(9);
    EXPECT_EQ(frames.topIsolatedWorld(), 5);
    frames.contextsCleared();
    EXPECT_EQ(frames.topIsolatedWorld(), std::nullopt);

    frames.frameNavigated({{"id", "SUB"}, {"url", "https://x.invalid/"}});
    frames.contextCreated(context(6, "SUB", true));
    frames.frameDetached("SUB");
    // Detaching the frame takes away the URL of its context, although no contextDestroyed came for
    // 6.
    EXPECT_EQ(frames.urlOfContext(6), "");
    frames.frameDetached("TOP");  // the top frame is never forgotten
    EXPECT_EQ(frames.topUrl(), "https://app.kestrune.invalid/index.html#next");
}

}  // namespace
}  // namespace quorva::platform::chromium
