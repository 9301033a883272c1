// The handlers registered with an add_* method, each held with a reference until the web
// view closes. Raising walks a copy, so a handler may register another or close the view.
#pragma once
#include <utility>
#include <vector>

#include "platform/webview2/chromium/com_object.h"

namespace quorva::platform::chromium {

template <class Handler>
class HandlerList {
public:
    HRESULT add(Handler* handler, EventRegistrationToken* token) {
        if (handler == nullptr) return E_INVALIDARG;
        static INT64 nextToken = 1;
        const INT64 value = nextToken++;
        handlers.emplace_back(value, ComRef<Handler>::share(handler));
        if (token) token->value = value;
        return S_OK;
    }

    // Stops early when a handler clears the list (the web view closed).
    template <class... Args>
    void raise(Args... args) const {
        const auto snapshot = handlers;
        const unsigned generationAtStart = generation;
        for (const auto& entry : snapshot) {
            if (generation != generationAtStart) return;
            entry.second->Invoke(args...);
        }
    }

    bool empty() const { return handlers.empty(); }
    void clear() {
        ++generation;
        std::vector<std::pair<INT64, ComRef<Handler>>>().swap(handlers);
    }

private:
    std::vector<std::pair<INT64, ComRef<Handler>>> handlers;
    unsigned generation = 0;
};

}  // namespace quorva::platform::chromium
