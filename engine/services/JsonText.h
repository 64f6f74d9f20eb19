#pragma once
// Writing JSON text by hand where this module writes its files (events, the notification
// schedule): reading goes through engine/assets' data reader, which is the only JSON library
// user.

#include <cstdio>
#include <string>

namespace engine::jsontext {

// `text` as a JSON string, quotes included: quotes, backslashes and control characters escaped;
// other bytes as they are (UTF-8).
inline void AppendString(std::string& out, const std::string& text) {
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", byte);
            out += code;
        } else {
            out += c;
        }
    }
    out += '"';
}

}  // namespace engine::jsontext
