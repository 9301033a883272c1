// The host with documents to open: HostTest over TestVolumes, so C:\ is <temp>/c, WSL
// Ubuntu is <temp>/wsl and Legacy (no final paths) is <temp>/legacy.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "actions/app_state.h"
#include "actions/document_opening.h"
#include "platform/encoding/text_encoding.h"
#include "platform/window.h"
#include "support/host_fixture.h"
#include "support/page_texts.h"
#include "support/volumes.h"

namespace quorva::test {

class DocumentHostTest : public HostTest {
protected:
    // Writes a file below the volumes' root ("c/docs/a.md", "wsl/home/a.md").
    void write(std::string_view relative, std::string_view bytes) const { volumes.write(relative, bytes); }

    // A document opened the way the open dialog opens it.
    static void open(const std::u16string& path) { openDocument(path, OpenMode::Normal); }

    static std::string title() { return toUtf8(platform::windowTitle(app.window)); }

    const nlohmann::json& lastPosted() const {
        static const nlohmann::json none;
        return webView.posted.empty() ? none : webView.posted.back();
    }

    std::vector<std::string> postedTypes() const {
        std::vector<std::string> types;
        for (const nlohmann::json& message : webView.posted) types.push_back(message.value("type", ""));
        return types;
    }

    // Everything a load may change, so a failure can be shown to have changed none of it.
    static nlohmann::json observableState() {
        nlohmann::json entries = nlohmann::json::array();
        for (const auto& entry : app.history.entries)
            entries.push_back({toUtf8(entry->document.path), entry->navigationId, entry->weight});
        return {{"entries", entries},
                {"index", app.history.index},
                {"totalBytes", app.history.totalBytes},
                {"lastNavigationId", app.history.lastNavigationId},
                {"title", title()},
                {"recent", app.recent},
                {"snapshotCounter", app.snapshotCounter},
                {"watchGeneration", app.watchGeneration},
                {"watching", app.watcher.running()}};
    }

    TestVolumes volumes;
};

}  // namespace quorva::test
