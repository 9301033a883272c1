// Every text the host shows on the page. The page shows the Japanese text as it comes, or
// its own text for the code in another interface language; a code, once sent, never
// changes its meaning.
#pragma once

namespace quorva {

struct PageText {
    const char* code;
    const char* text;
};

namespace page_text {

inline constexpr PageText OPERATION_FAILED{"operationFailed", "操作を処理できませんでした。"};

inline constexpr PageText NOT_A_DOCUMENT{
    "notADocument", "ローカルドライブまたは WSL 内の Markdown / テキストファイルを選んでください。"};
inline constexpr PageText CANNOT_READ_FILE{
    "cannotReadFile", "ファイルを読み込めません。存在・アクセス権とサイズ（8 MiB 以下）を確認してください。"};
inline constexpr PageText NOT_TEXT{"notText",
                                   "テキストとして読み込めません。UTF-8 / UTF-16 / Shift-JIS に対応しています。"};
inline constexpr PageText FOLDER_UNCHECKED{
    "folderUnchecked",
    "文書を開きました。この WSL 環境ではフォルダーの確認ができないため、相対画像・相対リンクは利用できません。"};

inline constexpr PageText LINK_FOLDER_UNKNOWN{
    "linkFolderUnknown",
    "この環境では文書フォルダーを確認できません。リンク先は「ファイルを開く」から直接選んでください。"};
inline constexpr PageText LINK_NOT_RELATIVE{
    "linkNotRelative", "このリンクは文書と同じフォルダー内の Markdown への相対パスではありません。"};
inline constexpr PageText LINK_NOT_A_DOCUMENT{"linkNotADocument",
                                              "Markdown / テキスト以外のローカルファイルは開けません。"};
inline constexpr PageText LINK_NOT_FOUND{"linkNotFound",
                                         "リンク先が見つからないか、文書フォルダーの外を参照しています。"};

inline constexpr PageText DROP_UNREADABLE{
    "dropUnreadable", "この WebView2 ではドロップを読み取れません。「開く」から選択してください。"};

inline constexpr PageText HTML_TOO_LARGE{"htmlTooLarge", "HTML が大きすぎるため保存できません（32 MiB 上限）。"};
inline constexpr PageText SAVE_FOLDER_UNAVAILABLE{"saveFolderUnavailable", "保存先フォルダーを開けませんでした。"};
inline constexpr PageText SAVE_TARGET_UNAVAILABLE{"saveTargetUnavailable", "保存先を取得できませんでした。"};
inline constexpr PageText HTML_NOT_SAVED{"htmlNotSaved", "HTML を保存できませんでした。"};
inline constexpr PageText HTML_SAVED{"htmlSaved", "HTML を保存しました。"};

}  // namespace page_text

}  // namespace quorva
