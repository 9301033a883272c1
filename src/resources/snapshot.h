// The resource snapshot of a WSL document: its images, read once and answered from memory.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace quorva {

namespace snapshot {

// One prepared file.
struct Resource {
    std::u16string contentType;
    std::string bytes;
};

}  // namespace snapshot

// Until the resource snapshot lands, "prepareResources" prepares nothing.
inline void prepareResources(const nlohmann::json&) {}

// Until the resource snapshot lands, no snapshot holds a resource, so every snapshot URL is
// answered "Image is not in the loaded snapshot".
inline const snapshot::Resource* findSnapshotResource(const std::string&, const std::u16string&) {
    return nullptr;
}

}  // namespace quorva
