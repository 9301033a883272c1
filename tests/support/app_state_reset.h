// Tests share the one global AppState; each starts from a fresh one.
#pragma once
#include <new>

#include "actions/app_state.h"

namespace quorva::test {

inline void resetAppState() {
    app.~AppState();
    new (&app) AppState();
}

}  // namespace quorva::test
