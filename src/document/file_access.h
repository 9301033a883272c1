// Whole files read and written through canonical paths.
#pragma once
#include <cstdint>
#include <string>

#include "platform/files.h"

namespace quorva {

// Reads the whole file, if it is at most sizeLimit bytes. With finalPathOut or a required
// directory, the final path of the opened file is taken; a required directory must contain
// it, which keeps links from leading out of a folder. Without a required directory, a WSL
// file whose final path cannot be told is still read (finalPathOut is then empty). `bytes`
// is unspecified on failure.
bool readWholeFile(const std::u16string& path, std::uint32_t sizeLimit, std::string& bytes,
                   std::u16string* finalPathOut = nullptr, const std::u16string& requiredDirectory = {});
// Creates or replaces the file at the path exactly as passed, with no sharing and no flush.
bool writeWholeFile(const std::u16string& path, const std::string& bytes);

}  // namespace quorva
