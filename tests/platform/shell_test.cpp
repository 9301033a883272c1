/*
 * Checks that, without a display, opening a link only writes one `open:` line to stderr, with the
 * UTF-16 address turned into UTF-8.
 */
#include "platform/shell.h"

#include <gtest/gtest.h>

#include "platform/window.h"

namespace quorva::platform {
namespace {

TEST(OpenWebLink, WithoutADisplayTheLinkIsOnlyReported) {
    if (hasDisplay()) GTEST_SKIP() << "with a display the browser would open";
    testing::internal::CaptureStderr();
    openWebLink(u"https://example.com/パス?q=1");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "open: https://example.com/パス?q=1\n");
}

}  // namespace
}  // namespace quorva::platform
