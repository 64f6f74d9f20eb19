/*
 * Runs each web view as a child process and tracks it by process id. Open checks for a helper and
 * a game window, turns window bounds and margins into a geometry argument, spawns the helper and
 * stores its pid in views_. Tick must run regularly, since only there do views that have exited
 * leave the list and the OpenViews count. The destructor ends the rest.
 */
#include "engine/services/WebViewDesktop.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/Browser.h"

extern char** environ;

namespace engine {

namespace fs = std::filesystem;

namespace {

// Follows the link to the running binary, so the working directory does not matter. A failed read
// gives an empty path, which Open reports as no helper.
std::string BesideBinary(const char* name) {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return (self.parent_path() / name).string();
}

}  // namespace

DesktopWebView::DesktopWebView(std::string helper)
    : helper_(helper.empty() ? BesideBinary(HELPER_NAME) : std::move(helper)) {}

DesktopWebView::~DesktopWebView() {
    // An exited child keeps its pid until it is waited for, so an id still listed here has not
    // passed to another process.
    for (const pid_t view : views_) {
        ::kill(view, SIGTERM);
        ::waitpid(view, nullptr, 0);
    }
}

bool DesktopWebView::Open(const std::string& url, const WebViewMargins& margins) {
    std::error_code error;
    if (helper_.empty() || !fs::exists(helper_, error)) {
        LogInfo("web view: this build has no web view helper (WebKitGTK was not installed)");
        return false;
    }
    WindowBounds game;
    if (!GameWindowBounds(game)) {
        LogInfo("web view: no game window on a screen in this run");
        return false;
    }
    // A game window of 800x600 at (100, 50) with margins of 10 gives "780x580+110+60". Margins
    // wider than the window still leave a size of 1.
    const int x = game.x + margins.left, y = game.y + margins.top;
    const int width = std::max(game.width - margins.left - margins.right, 1);
    const int height = std::max(game.height - margins.top - margins.bottom, 1);
    const std::string geometry = std::to_string(width) + "x" + std::to_string(height) + "+" +
                                 std::to_string(x) + "+" + std::to_string(y);
    std::vector<std::string> arguments = {helper_, "--geometry", geometry};
    if (!reportFile.empty()) {
        arguments.push_back("--report");
        arguments.push_back(reportFile);
    }
    // The address last, after "--": it can never be taken for an option.
    arguments.push_back("--");
    arguments.push_back(url);
    // These pointers lead into the strings of arguments, which must not grow or change from here
    // until the spawn; the null ends the list.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t view = 0;
    // posix_spawn returns the error number itself, so strerror gets that and not errno.
    if (const int failed =
            posix_spawn(&view, helper_.c_str(), nullptr, nullptr, argv.data(), environ)) {
        LogWarning("web view: the helper %s does not start: %s", helper_.c_str(),
                   std::strerror(failed));
        return false;
    }
    views_.push_back(view);
    LogInfo("web view: opened %s", url.c_str());
    return true;
}

void DesktopWebView::Tick(float /*realDeltaSeconds*/) {
    // Closed views are reaped, so they neither count nor linger.
    std::erase_if(views_, [](pid_t view) { return ::waitpid(view, nullptr, WNOHANG) == view; });
}

}  // namespace engine
