#pragma once
// WebViewProvider: in-app web views (Services::WebView()). Main thread only. Each Open shows
// another view over the game, `margins` pixels in from the game's edges; the player closes it
// (a close button, or Escape). Addresses reach Open already checked (WebAddress.h).

#include <string>
#include <vector>

namespace engine {

struct WebViewMargins {
    int left = 0, top = 0, right = 0, bottom = 0;
};

class WebViewProvider {
public:
    virtual ~WebViewProvider() = default;

    // False when no view can be made here (no helper, no window): the caller decides what then.
    virtual bool Open(const std::string& url, const WebViewMargins& margins) = 0;
    // Views on screen now.
    virtual int OpenViews() const = 0;

    virtual void Tick(float realDeltaSeconds) { (void)realDeltaSeconds; }
};

// The web view of headless tests (demand-only): remembers what it was asked to open; every view
// stays open.
class ScriptedWebView final : public WebViewProvider {
public:
    struct Opened {
        std::string url;
        WebViewMargins margins;
    };
    std::vector<Opened> opened;
    bool Open(const std::string& url, const WebViewMargins& margins) override {
        opened.push_back({url, margins});
        return true;
    }
    int OpenViews() const override { return static_cast<int>(opened.size()); }
};

}  // namespace engine
