// Reading the protocol's JSON, where a field may be missing or of another type.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace quorva::platform::chromium {

// The string member `key`, or empty when it is missing or no string.
inline std::string stringField(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace quorva::platform::chromium
