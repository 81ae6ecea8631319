#pragma once
// The keys of a JSON object's top level, in order, read without a JSON
// library: enough for the reports' flat objects. `depthAtEnd` is 0 when the
// brackets balance.

#include <string>
#include <vector>

namespace slots::math::test {

inline std::vector<std::string> topLevelKeys(const std::string& json, int* depthAtEnd = nullptr) {
    std::vector<std::string> keys;
    int depth = 0;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (c == '{' || c == '[') ++depth;
        if (c == '}' || c == ']') --depth;
        if (c == '"') {
            const std::size_t end = json.find('"', i + 1);
            if (end == std::string::npos) break;
            if (depth == 1) keys.push_back(json.substr(i + 1, end - i - 1));
            i = end;
        }
    }
    if (depthAtEnd) *depthAtEnd = depth;
    return keys;
}

} // namespace slots::math::test
