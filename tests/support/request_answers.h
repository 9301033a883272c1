// The addresses and answers the request tables are written in, for the routing decision
// and for the web view's side of it alike: what a request should get, spelled out.
#pragma once
#include <string>
#include <utility>

namespace quorva::test::requests {

inline const std::u16string APP = u"https://app.kestrune.invalid/";
inline const std::u16string DOC = u"https://doc.kestrune.invalid/";
inline const std::u16string PAGE_ORIGIN = u"https://app.kestrune.invalid";

inline const std::string INDEX = "<!doctype html><title>Kestrune</title>";

struct Answer {
    int status = 0;  // 0: no answer, the request goes on to the network
    std::string body;
    std::u16string type;
    bool pageProfile = false;
};

inline Answer served(std::string body, std::u16string type, bool fromAppOrigin) {
    return {200, std::move(body), std::move(type), fromAppOrigin};
}
inline Answer refused(int status, std::string text) { return {status, std::move(text), u"text/plain", false}; }

inline const Answer LET_THROUGH{};
inline const Answer BLOCKED = refused(403, "Blocked");
inline const Answer NETWORK_BLOCKED = refused(403, "Network request blocked");
inline const Answer UNAVAILABLE = refused(404, "Resource unavailable");
inline const Answer BUDGET_SPENT = refused(429, "Image budget exceeded");

}  // namespace quorva::test::requests
