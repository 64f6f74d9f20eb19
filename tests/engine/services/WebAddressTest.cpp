// The one rule for outside web addresses: a table of what is refused and what is opened.

#include <gtest/gtest.h>

#include <string>

#include "engine/services/WebAddress.h"

namespace {

// The expected text is stored apart from the address because an accepted address may come back
// rewritten.
struct AddressCase {
    std::string address;
    const char* opened;  // what is opened; null: refused
};

TEST(WebAddress, OnlyPlainWebAddressesWithAHostAreOpened) {
    // Common URL parsers drop tabs, which would join the two halves into a script scheme, so the
    // tab itself must cause the refusal.
    const std::string control = std::string("java\tscript:alert(1)");
    const AddressCase cases[] = {
        {"javascript:alert(1)", nullptr},
        {"JaVaScRiPt:alert(document.cookie)", nullptr},
        {"  javascript:alert(1)", nullptr},
        {"\x01\x02javascript:alert(1)", nullptr},
        {control, nullptr},
        {"https://example.com/\npath", nullptr},
        {"data:text/html,<script>alert(1)</script>", nullptr},
        {"file:///etc/passwd", nullptr},
        {"intent://scan/#Intent;scheme=zxing;end", nullptr},
        {"vbscript:msgbox(1)", nullptr},
        {"http://good.example@evil.example/", nullptr},
        {"https://evil.example\\@good.example", nullptr},
        {"http:/x", nullptr},
        {"http:x", nullptr},
        {"//evil.example", nullptr},
        {"https://", nullptr},
        {"https://example.com:99999/", nullptr},
        {"https://example.com:0/", nullptr},
        {"ftp://example.com/file", nullptr},
        {"https://exa mple.com/", nullptr},
        {"https://example.com/" + std::string(8 * 1024, 'a'), nullptr},
        {"", nullptr},
        {"http://example.com", "http://example.com"},
        {"https://example.com/", "https://example.com/"},
        {"https://example.com:8443/a/b?x=1&y=%20z#part",
         "https://example.com:8443/a/b?x=1&y=%20z#part"},
        {"HTTPS://Example.COM/Path?Q=A", "https://example.com/Path?Q=A"},
        {"http://127.0.0.1:8080/page.html", "http://127.0.0.1:8080/page.html"},
        {"http://[::1]:80/", "http://[::1]:80/"},
    };
    for (const AddressCase& c : cases) {
        std::string reason;
        const std::optional<std::string> opened = engine::SafeWebAddress(c.address, &reason);
        // Cut to 60 characters so the case with 8192 letters does not flood a failure message.
        const std::string shown = c.address.substr(0, 60);
        if (c.opened) {
            // Has to stop here, since the next line reads the optional's value.
            ASSERT_TRUE(opened.has_value()) << "'" << shown << "' refused: " << reason;
            EXPECT_EQ(*opened, c.opened) << shown;
        } else {
            EXPECT_FALSE(opened.has_value())
                << "'" << shown << "' opened as " << opened.value_or("");
            // A refusal must also say why.
            EXPECT_FALSE(reason.empty()) << shown;
        }
    }
}

}  // namespace
