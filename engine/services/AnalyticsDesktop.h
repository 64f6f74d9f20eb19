#pragma once
// DesktopAnalytics: the desktop's analytics client. Events are kept as JSON lines in the data
// folder's "analytics/" (AnalyticsLog.h) and, when the client's settings name a collector, sent
// there in batches (AnalyticsUploader.h).
//
// The dependency check (a worker thread) makes sure the events' folder can be written and reads
// the client's settings, SETTINGS_FILE: the data folder's copy when there is one, else the one
// shipped in the assets folder. Its fields: "collector" (an address; empty, the default, sends
// nothing) and "batchEvents". A settings file that is there but does not read makes the check
// fail, and analytics stay off for the run.
//
// The player decides (ANALYTICS_CONSENT_KEY in the main settings store): the first time the game
// switches collection on, a small panel (CONSENT_PREFAB) asks once, at the bottom of the screen,
// without stopping the game; Allow agrees, "No, thanks" or a press anywhere else does not. Until
// the player agrees nothing is written; a no later on stops collection at once and deletes
// every kept event.

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/Object.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/services/AnalyticsUploader.h"

namespace engine {

class GameObject;
class Prefab;

// The client's settings, as SETTINGS_FILE holds them.
struct AnalyticsSettings {
    std::string collector;
    int batchEvents = 50;
    void Fields(class FieldVisitor& fields);
};

class DesktopAnalytics final : public AnalyticsClient {
public:
    static constexpr const char* FOLDER = "analytics";
    static constexpr const char* SETTINGS_FILE = "analytics.json";
    static constexpr const char* CONSENT_PREFAB = "prefabs/AnalyticsConsent.json";
    // Objects of the consent panel, by path from its root.
    static constexpr const char* CONSENT_PANEL = "Panel";
    static constexpr const char* ALLOW_BUTTON = "Panel/AllowButton";
    static constexpr const char* DECLINE_BUTTON = "Panel/DeclineButton";

    struct Options {
        std::string dataFolder;
        std::string assetsFolder;
        // The clock events are stamped with (tests move it across days).
        std::function<std::chrono::system_clock::time_point()> now;
        UploadPolicy upload;
    };

    explicit DesktopAnalytics(Options options);
    ~DesktopAnalytics() override;
    DesktopAnalytics(const DesktopAnalytics&) = delete;
    DesktopAnalytics& operator=(const DesktopAnalytics&) = delete;

    void CheckDependenciesAsync(
        std::function<void(AnalyticsDependencyStatus)> continuation) override;
    void SetCollectionEnabled(bool enabled) override;
    bool CollectionEnabled() const override { return enabled_; }
    void SetConsent(bool allowed) override;
    bool Consent() const override;
    void LogEvent(const std::string& name) override;
    void Tick(float realDeltaSeconds) override;

    const AnalyticsLog& Log() const { return log_; }
    const AnalyticsSettings& Settings() const { return settings_; }
    // The consent panel while it is up, else null.
    GameObject* ConsentPanel() const;
    // The uploader while events are being sent, else null.
    const AnalyticsUploader* Uploader() const { return uploader_.get(); }

private:
    void ShowConsentPanel();
    void CloseConsentPanel();
    bool PressOnPanel() const;
    void StartOrStopUploader();

    Options options_;
    AnalyticsLog log_;
    AnalyticsSettings settings_;
    bool enabled_ = false;
    bool logOpen_ = false;
    Ref<GameObject> panel_;
    std::shared_ptr<const Prefab> consentPrefab_;
    std::unique_ptr<AnalyticsUploader> uploader_;
    // The dependency check's worker, and what tells its posted result that the client is gone.
    std::thread checker_;
    std::shared_ptr<DesktopAnalytics*> self_;
};

}  // namespace engine
