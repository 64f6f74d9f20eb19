#pragma once
// DesktopWebView: each view is a process of our own helper, HELPER_NAME next to the game's
// binary (tools/webview: a borderless WebKitGTK window with a close button; Escape closes it
// too), placed over the game's window inside the margins. Built only where WebKitGTK is
// installed: without the helper, or without a game window (headless), Open says no.
//
// The helper is given the address as an argument, never through a shell. Views still open when
// the game ends are closed with it.

#include <string>
#include <vector>

#include <sys/types.h>

#include "engine/services/WebView.h"

namespace engine {

class DesktopWebView final : public WebViewProvider {
public:
    static constexpr const char* HELPER_NAME = "lilyvault-webview";

    // `helper`: the helper's path (empty: next to the running binary).
    explicit DesktopWebView(std::string helper = {});
    ~DesktopWebView() override;
    DesktopWebView(const DesktopWebView&) = delete;
    DesktopWebView& operator=(const DesktopWebView&) = delete;

    bool Open(const std::string& url, const WebViewMargins& margins) override;
    int OpenViews() const override { return static_cast<int>(views_.size()); }
    void Tick(float realDeltaSeconds) override;

    const std::string& Helper() const { return helper_; }
    // Where a view reports that its page has loaded, one line each (tests); empty: nowhere.
    std::string reportFile;

private:
    std::string helper_;
    std::vector<pid_t> views_;
};

}  // namespace engine
