// Services: analytics, push messages, local notifications and the web view, each chosen from
// its table like the advertisements (Services.cpp).

#include <cassert>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/services/AnalyticsDesktop.h"
#include "engine/services/AnalyticsScripted.h"
#include "engine/services/NotificationDesktop.h"
#include "engine/services/NotificationScripted.h"
#include "engine/services/PushDesktop.h"
#include "engine/services/Services.h"
#include "engine/services/WebViewDesktop.h"

namespace engine {

namespace {

constexpr const char* DESKTOP = "desktop";
constexpr const char* SCRIPTED = "scripted";

// A request without a folder falls back to the application's data folder, so the desktop providers
// built here are given a folder either way.
std::string DataFolderOf(const ServiceRequest& request) {
    return request.dataFolder.empty() ? DataFolder() : request.dataFolder;
}

std::unique_ptr<AnalyticsClient> MakeDesktopAnalytics(const ServiceRequest& request) {
    DesktopAnalytics::Options options;
    options.dataFolder = DataFolderOf(request);
    options.assetsFolder = request.assetsFolder;
    return std::make_unique<DesktopAnalytics>(std::move(options));
}
std::unique_ptr<AnalyticsClient> MakeScriptedAnalytics(const ServiceRequest&) {
    return std::make_unique<ScriptedAnalytics>();
}
std::unique_ptr<PushChannel> MakeDesktopPush(const ServiceRequest& request) {
    return std::make_unique<DesktopPushChannel>(request.pushMessageFile, DataFolderOf(request));
}
// The plain PushChannel base serves as the scripted double; it takes no message file and no
// folder, unlike the desktop channel.
std::unique_ptr<PushChannel> MakeScriptedPush(const ServiceRequest&) {
    return std::make_unique<PushChannel>();
}
// alertBoxes is passed on from the request, so a headless run has to turn it off there: the
// request's own default is true.
std::unique_ptr<NotificationProvider> MakeDesktopNotifications(const ServiceRequest& request) {
    DesktopNotifications::Options options;
    options.dataFolder = DataFolderOf(request);
    options.alertBoxes = request.alertBoxes;
    return std::make_unique<DesktopNotifications>(std::move(options));
}
std::unique_ptr<NotificationProvider> MakeScriptedNotifications(const ServiceRequest&) {
    return std::make_unique<ScriptedNotifications>();
}
std::unique_ptr<WebViewProvider> MakeDesktopWebView(const ServiceRequest&) {
    return std::make_unique<DesktopWebView>();
}
std::unique_ptr<WebViewProvider> MakeScriptedWebView(const ServiceRequest&) {
    return std::make_unique<ScriptedWebView>();
}

// In each of these four tables the desktop row is the one not marked demand-only, so it serves
// when the request leaves the name empty; the doubles have to be named.
const ProviderEntry<AnalyticsClient> ANALYTICS[] = {
    {DESKTOP, MakeDesktopAnalytics, false},
    {SCRIPTED, MakeScriptedAnalytics, true},
};
const ProviderEntry<PushChannel> PUSH[] = {
    {DESKTOP, MakeDesktopPush, false},
    {SCRIPTED, MakeScriptedPush, true},
};
const ProviderEntry<NotificationProvider> NOTIFICATIONS[] = {
    {DESKTOP, MakeDesktopNotifications, false},
    {SCRIPTED, MakeScriptedNotifications, true},
};
const ProviderEntry<WebViewProvider> WEB_VIEWS[] = {
    {DESKTOP, MakeDesktopWebView, false},
    {SCRIPTED, MakeScriptedWebView, true},
};

// Each interface type instantiates its own static, so the type alone picks the slot:
// Slot<PushChannel>() gives the same pointer wherever it is called in this file. The setters,
// Installed, Choose and TickMessaging all meet here.
template <class Provider>
std::unique_ptr<Provider>& Slot() {
    static std::unique_ptr<Provider> provider;
    return provider;
}

// A service asked for before it is installed: said once, and a scripted stand-in that keeps
// nothing of consequence answers.
template <class Provider, class Stand>
Provider& Installed(const char* what) {
    // The normal path: the reference points into the slot, so it is good only until a setter or a
    // new install replaces that provider. Callers should ask again rather than keep it.
    if (Provider* provider = Slot<Provider>().get()) return *provider;
    assert(false && "a service asked for before InstallServices");
    // Static per instantiation, so each service logs its own line once however often it is asked
    // for.
    static bool reported = false;
    if (!reported) {
        reported = true;
        LogError("%s asked for before any provider is installed", what);
    }
    // Built at the first such request and kept until the program ends, so the returned reference
    // stays valid. It does not enter the slot: HasMessaging still answers false and TickMessaging
    // passes it by.
    static Stand stand;
    return stand;
}

// Looks the name up and, if that gives no provider, logs the names there are and looks up again
// with an empty name. For example, push "desktpo" is logged, the desktop channel is installed and
// false is returned; an empty name installs the same channel and returns true.
template <class Provider>
bool Choose(std::span<const ProviderEntry<Provider>> table, const std::string& name,
            const ServiceRequest& request, const char* what) {
    ChosenProvider<Provider> chosen = ChooseProvider(table, name, request);
    bool known = true;
    if (!chosen.provider) {
        LogError("%s: no provider named '%s' (there are %s); using the default", what, name.c_str(),
                 ProviderNames(table).c_str());
        known = false;
        chosen = ChooseProvider(table, "", request);
    }
    // Replaces, and so destroys, whatever provider an earlier install or setter left in the slot.
    Slot<Provider>() = std::move(chosen.provider);
    return known;
}

}  // namespace

std::span<const ProviderEntry<AnalyticsClient>> AnalyticsClients() {
    return ANALYTICS;
}
std::span<const ProviderEntry<PushChannel>> PushChannels() {
    return PUSH;
}
std::span<const ProviderEntry<NotificationProvider>> NotificationProviders() {
    return NOTIFICATIONS;
}
std::span<const ProviderEntry<WebViewProvider>> WebViewProviders() {
    return WEB_VIEWS;
}

AnalyticsClient& Services::Analytics() {
    return Installed<AnalyticsClient, ScriptedAnalytics>("analytics");
}
PushChannel& Services::Push() {
    return Installed<PushChannel, PushChannel>("push messages");
}
NotificationProvider& Services::Notifications() {
    return Installed<NotificationProvider, ScriptedNotifications>("notifications");
}
WebViewProvider& Services::WebView() {
    return Installed<WebViewProvider, ScriptedWebView>("the web view");
}

// True only with all four present; taking a single one out with a null setter turns it false,
// though the other three still answer and tick.
bool Services::HasMessaging() {
    return Slot<AnalyticsClient>() && Slot<PushChannel>() && Slot<NotificationProvider>() &&
           Slot<WebViewProvider>();
}

void Services::SetAnalytics(std::unique_ptr<AnalyticsClient> client) {
    Slot<AnalyticsClient>() = std::move(client);
}
void Services::SetPush(std::unique_ptr<PushChannel> channel) {
    Slot<PushChannel>() = std::move(channel);
}
void Services::SetNotifications(std::unique_ptr<NotificationProvider> provider) {
    Slot<NotificationProvider>() = std::move(provider);
}
void Services::SetWebView(std::unique_ptr<WebViewProvider> provider) {
    Slot<WebViewProvider>() = std::move(provider);
}

// Goes through the setters, not the tables, so it needs no ServiceRequest and replaces providers
// already installed.
void Services::SetScriptedMessaging() {
    SetAnalytics(std::make_unique<ScriptedAnalytics>());
    SetPush(std::make_unique<PushChannel>());
    SetNotifications(std::make_unique<ScriptedNotifications>());
    SetWebView(std::make_unique<ScriptedWebView>());
}

// Reads the slots directly instead of calling Analytics() and the rest, which would assert and log
// for an empty one. Each slot is checked by itself, so a partly installed set still ticks.
void Services::TickMessaging(float realDeltaSeconds) {
    if (AnalyticsClient* analytics = Slot<AnalyticsClient>().get())
        analytics->Tick(realDeltaSeconds);
    if (PushChannel* push = Slot<PushChannel>().get()) push->Tick(realDeltaSeconds);
    if (NotificationProvider* notifications = Slot<NotificationProvider>().get())
        notifications->Tick(realDeltaSeconds);
    if (WebViewProvider* view = Slot<WebViewProvider>().get()) view->Tick(realDeltaSeconds);
}

bool InstallMessagingServices(const ServiceRequest& request) {
    bool known = Choose(AnalyticsClients(), request.analytics, request, "analytics");
    // Choose comes before && known, so it runs even after an earlier name was unknown. With a bad
    // analytics name and a good push name, both services end up installed and the result is false;
    // the other order would leave the push slot as it was.
    known = Choose(PushChannels(), request.push, request, "push messages") && known;
    known =
        Choose(NotificationProviders(), request.notifications, request, "notifications") && known;
    known = Choose(WebViewProviders(), request.webView, request, "the web view") && known;
    return known;
}

}  // namespace engine
