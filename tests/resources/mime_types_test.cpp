/*
 * Checks which content type a path gets from its extension, once with every servable type allowed
 * and once with images only. A row pairs a path with both expected answers, and an empty string
 * stands for no type. No files are created for the paths, so the answers have to come from their
 * text.
 */
#include "resources/mime_types.h"

#include <gtest/gtest.h>

#include "platform/encoding/text_encoding.h"

namespace quorva {
namespace {

TEST(MimeTypes, TheTableByLowerCasedExtension) {
    struct Case {
        const char16_t* path;
        const char16_t* anyFile;  // imagesOnly false
        const char16_t* image;    // imagesOnly true
    };
    // The extension is what follows the last dot of the last component, compared without case:
    // Photo.JPG is image/jpeg, a.png.exe has no type, and neither has README in the folder d.png.
    // A name that is nothing but an extension, .png, still counts as an image.
    const Case cases[] = {
        {u"C:\\d\\a.png", u"image/png", u"image/png"},
        {u"C:\\d\\Photo.JPG", u"image/jpeg", u"image/jpeg"},
        {u"C:\\d\\photo.jpg", u"image/jpeg", u"image/jpeg"},
        {u"C:\\d\\a.JPEG", u"image/jpeg", u"image/jpeg"},
        {u"C:\\d\\a.gif", u"image/gif", u"image/gif"},
        {u"C:\\d\\a.webp", u"image/webp", u"image/webp"},
        {u"C:\\d\\a.avif", u"image/avif", u"image/avif"},
        {u"C:\\d\\a.bmp", u"image/bmp", u"image/bmp"},
        {u"C:\\d\\favicon.ico", u"image/x-icon", u"image/x-icon"},
        {u"C:\\d\\a.svg", u"image/svg+xml", u"image/svg+xml"},
        {u"C:\\d\\index.html", u"text/html; charset=utf-8", u""},
        {u"C:\\d\\app.js", u"text/javascript; charset=utf-8", u""},
        {u"C:\\d\\app.mjs", u"text/javascript; charset=utf-8", u""},
        {u"C:\\d\\app.css", u"text/css; charset=utf-8", u""},
        {u"C:\\d\\data.json", u"application/json; charset=utf-8", u""},
        {u"C:\\d\\f.woff2", u"font/woff2", u""},
        {u"C:\\d\\f.woff", u"font/woff", u""},
        {u"C:\\d\\f.TTF", u"font/ttf", u""},
        {u"C:\\d\\page.htm", u"", u""},
        {u"C:\\d\\notes.txt", u"", u""},
        {u"C:\\d\\notes.md", u"", u""},
        {u"C:\\d\\a.png.exe", u"", u""},
        {u"C:\\d\\a.pngx", u"", u""},
        {u"C:\\d\\png", u"", u""},
        {u"C:\\d.png\\README", u"", u""},  // the dot of a folder name
        {u"C:\\d\\.png", u"image/png", u"image/png"},
        {u"", u"", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mimeTypeForPath(c.path, false), c.anyFile) << toUtf8(c.path);
        EXPECT_EQ(mimeTypeForPath(c.path, true), c.image) << toUtf8(c.path);
    }
}

}  // namespace
}  // namespace quorva
