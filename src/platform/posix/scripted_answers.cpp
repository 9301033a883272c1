/*
 * Answers file dialogs and clipboard writes from files named by environment variables.
 * scriptedFileChooser logs the request as one JSON line and hands the answers path to a chooser,
 * whose choose() consumes one line of that file per call. The answers file is the only state kept
 * between calls, so a new chooser carries on where the last one stopped.
 */
#include "platform/posix/scripted_answers.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace quorva::platform::posix {

namespace {

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

void report(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

std::optional<std::string> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // The braces matter: with parentheses this could be parsed as a function declaration.
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return std::nullopt;
    return bytes;
}

bool write(const std::string& path, std::string_view bytes, std::ios::openmode mode) {
    std::ofstream out(path, std::ios::binary | mode);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing before the test flushes the buffer, so an error that shows only when the bytes reach
    // the file still counts.
    out.close();
    return !out.fail();
}

// The first line, taken off the file; empty when there is none. A file that keeps its first
// line would give it forever, so one that cannot be rewritten gives nothing.
std::string takeFirstLine(const std::string& path) {
    const std::optional<std::string> content = readAll(path);
    if (!content || content->empty()) return {};
    const std::size_t end = content->find('\n');
    // For "a\nb\n" the rest is "b\n" and the result "a"; a last line without a newline leaves the
    // file empty.
    const std::string_view rest =
        end == std::string::npos ? std::string_view() : std::string_view(*content).substr(end + 1);
    if (!write(path, rest, std::ios::trunc)) {
        report("cannot rewrite the dialog answers: " + path);
        return {};
    }
    return content->substr(0, end);
}

nlohmann::json describe(const ChooserRequest& request) {
    nlohmann::json filters = nlohmann::json::array();
    for (const auto& [name, patterns] : request.filters)
        filters.push_back(nlohmann::json::array({name, patterns}));
    if (!request.save) return {{"dialog", "open"}, {"title", request.title}, {"filters", filters}};
    return {{"dialog", "save"},
            {"title", request.title},
            {"fileName", request.fileName},
            {"folder", request.folder},
            {"fileTypes", filters},
            {"defaultExtension", request.defaultExtension}};
}

class ScriptedChooser final : public FileChooser {
public:
    explicit ScriptedChooser(std::string answers) : answers_(std::move(answers)) {}

    std::optional<std::string> choose() override {
        if (answers_.empty()) return std::nullopt;
        std::string line = takeFirstLine(answers_);
        // An empty line has been consumed by now, so it cancels this pick and not the next one
        // too.
        if (line.empty() || line == "cancel") return std::nullopt;
        return line;
    }

    void refuse(const std::string& path, int error) override {
        report("refused: " + path + ": " + std::strerror(error));
    }

    bool confirmOverwrite(const std::string& path) override {
        report("confirm overwrite: " + path);
        return true;
    }

private:
    std::string answers_;
};

}  // namespace

std::unique_ptr<FileChooser> scriptedFileChooser(const ChooserRequest& request) {
    std::string answers = variable("KESTRUNE_TEST_DIALOG_ANSWERS");
    if (!answers.empty()) {
        // The indent of -1 keeps the object on one line, and the replace handler keeps dump from
        // throwing when a title or file name holds invalid UTF-8.
        const std::string line =
            describe(request).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
        if (!write(answers + ".log", line, std::ios::app))
            report("cannot log the dialog: " + answers + ".log");
    }
    // Moved only here, because the log path above is still built from answers.
    return std::make_unique<ScriptedChooser>(std::move(answers));
}

bool setScriptedClipboardText(std::string_view text) {
    const std::string file = variable("KESTRUNE_TEST_CLIPBOARD");
    return !file.empty() && write(file, text, std::ios::trunc);
}

}  // namespace quorva::platform::posix
