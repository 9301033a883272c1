// The texts the page must be told, spelled out here rather than taken from the host: the
// Japanese text byte for byte, and the code the page shows its own text by.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace quorva::test {

// A code and its text are kept as one value, so a test names a single constant and checks both
// halves of the message together.
struct ToldText {
    std::string code;
    std::string text;
};

// Inline, so all test files that include this share one object per text instead of each having a
// copy.
inline const ToldText OPERATION_FAILED{"operationFailed", "操作を処理できませんでした。"};
inline const ToldText NOT_A_DOCUMENT{"notADocument",
                                     "ローカルドライブまたは WSL 内の Markdown / テキストファイルを選んでください。"};
// The size limit is part of the wording, so a new limit in the host's text has to be repeated
// here.
inline const ToldText CANNOT_READ{"cannotReadFile",
                                  "ファイルを読み込めません。存在・アクセス権とサイズ（8 MiB 以下）を確認してください。"};
inline const ToldText NOT_TEXT{"notText", "テキストとして読み込めません。UTF-8 / UTF-16 / Shift-JIS に対応しています。"};
inline const ToldText FOLDER_UNCHECKED{
    "folderUnchecked",
    "文書を開きました。この WSL 環境ではフォルダーの確認ができないため、相対画像・相対リンクは利用できません。"};
inline const ToldText LINK_FOLDER_UNKNOWN{
    "linkFolderUnknown",
    "この環境では文書フォルダーを確認できません。リンク先は「ファイルを開く」から直接選んでください。"};
inline const ToldText LINK_NOT_RELATIVE{"linkNotRelative",
                                        "このリンクは文書と同じフォルダー内の Markdown への相対パスではありません。"};
inline const ToldText LINK_NOT_A_DOCUMENT{"linkNotADocument", "Markdown / テキスト以外のローカルファイルは開けません。"};
inline const ToldText LINK_NOT_FOUND{"linkNotFound", "リンク先が見つからないか、文書フォルダーの外を参照しています。"};
inline const ToldText DROP_UNREADABLE{"dropUnreadable",
                                      "この WebView2 ではドロップを読み取れません。「開く」から選択してください。"};
inline const ToldText HTML_TOO_LARGE{"htmlTooLarge", "HTML が大きすぎるため保存できません（32 MiB 上限）。"};
inline const ToldText SAVE_FOLDER_UNAVAILABLE{"saveFolderUnavailable", "保存先フォルダーを開けませんでした。"};
inline const ToldText SAVE_TARGET_UNAVAILABLE{"saveTargetUnavailable", "保存先を取得できませんでした。"};
inline const ToldText HTML_NOT_SAVED{"htmlNotSaved", "HTML を保存できませんでした。"};
inline const ToldText HTML_SAVED{"htmlSaved", "HTML を保存しました。"};

// The braces build a JSON object with exactly three keys. Compared with a posted message, an extra
// or missing field fails, while key order does not matter.
inline nlohmann::json errorMessage(const ToldText& told) {
    return {{"type", "error"}, {"code", told.code}, {"message", told.text}};
}

// Differs from errorMessage in the type alone, so a text sent as the wrong kind of message fails
// the comparison.
inline nlohmann::json statusMessage(const ToldText& told) {
    return {{"type", "status"}, {"code", told.code}, {"message", told.text}};
}

}  // namespace quorva::test
