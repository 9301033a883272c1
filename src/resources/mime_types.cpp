/*
 * Finds a content type by comparing the lowercased end of a path with a fixed table. An empty
 * result means the file must not be served, so adding a row here widens what the host hands out.
 */
#include "resources/mime_types.h"

#include <string_view>

#include "document/paths.h"

namespace quorva {

namespace {

struct ContentType {
    std::u16string_view extension;
    std::u16string_view type;
    // True for the rows that remain when the caller asks for images only.
    bool image;
};

constexpr ContentType CONTENT_TYPES[] = {
    {u".png", u"image/png", true},
    {u".jpg", u"image/jpeg", true},
    {u".jpeg", u"image/jpeg", true},
    {u".gif", u"image/gif", true},
    {u".webp", u"image/webp", true},
    {u".avif", u"image/avif", true},
    {u".bmp", u"image/bmp", true},
    {u".ico", u"image/x-icon", true},
    {u".svg", u"image/svg+xml", true},
    {u".html", u"text/html; charset=utf-8", false},
    {u".js", u"text/javascript; charset=utf-8", false},
    {u".mjs", u"text/javascript; charset=utf-8", false},
    {u".css", u"text/css; charset=utf-8", false},
    {u".json", u"application/json; charset=utf-8", false},
    {u".woff2", u"font/woff2", false},
    {u".woff", u"font/woff", false},
    {u".ttf", u"font/ttf", false},
};

}  // namespace

std::u16string mimeTypeForPath(const std::u16string& path, bool imagesOnly) {
    const std::u16string lower = toLowerCase(path);
    const std::size_t dot = lower.rfind(u'.');
    // The dot stays part of the extension, as in the table: "Photo.PNG" gives ".png" and so
    // image/png.
    if (dot == lower.npos) return {};
    // Everything from the last dot: a dot in a folder name gives an extension with a "\".
    const std::u16string_view extension = std::u16string_view(lower).substr(dot);
    for (const ContentType& row : CONTENT_TYPES) {
        // With imagesOnly, "app.js" matches no row and gives an empty type, although its extension
        // is listed.
        if ((row.image || !imagesOnly) && row.extension == extension) return std::u16string(row.type);
    }
    return {};
}

}  // namespace quorva
