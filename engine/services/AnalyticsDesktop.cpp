/*
 * Ties the player's consent, the game's switch, the event log and the uploader together.
 * CheckDependenciesAsync reads the settings on a worker thread and posts the result, and the main
 * thread stores it in settings_ just before the continuation runs. Collection should therefore be
 * enabled from that continuation: enabled earlier, the collector is still empty and no uploader
 * starts until a switch is set again. Both switches end in StartOrStopUploader, which compares
 * what is wanted with what is running. LogEvent writes to log_ first and then wakes the uploader,
 * which works from the log's folder.
 */
#include "engine/services/AnalyticsDesktop.h"

#include <filesystem>
#include <utility>
#include <vector>

#include "engine/assets/DataReader.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/FileRead.h"
#include "engine/platform/SettingsStore.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// A settings file of a few fields; a larger one is not ours.
constexpr std::size_t MAX_SETTINGS_BYTES = 16 * 1024;
constexpr std::size_t MAX_PREFAB_BYTES = 256 * 1024;

// What the worker found, for the main thread.
struct CheckResult {
    // Available until Check meets a reason against it, so the successful path never assigns a
    // status.
    AnalyticsDependencyStatus status = AnalyticsDependencyStatus::Available;
    AnalyticsSettings settings;
    std::string problem;  // one line for the log, when not available
};

// Can a file be made and removed in `folder`?
bool Writable(const fs::path& folder, std::string& problem) {
    std::error_code error;
    // The error is not looked at: if the folder could not be made, opening the probe below fails
    // and supplies the reason.
    fs::create_directories(folder, error);
    const fs::path probe = folder / ".write-check";
    {
        std::FILE* file = std::fopen(probe.c_str(), "wb");
        if (!file || std::fputs("ok", file) < 0 || std::fclose(file) != 0) {
            if (file) std::fclose(file);
            problem = "cannot write in " + folder.string();
            return false;
        }
    }
    fs::remove(probe, error);
    return true;
}

// The worker's part: files only, nothing of the main thread's.
CheckResult Check(const std::string& dataFolder, const std::string& assetsFolder) {
    CheckResult result;
    if (!Writable(fs::path(dataFolder) / DesktopAnalytics::FOLDER, result.problem)) {
        result.status = AnalyticsDependencyStatus::UnavailablePermission;
        return result;
    }
    for (const std::string& folder : {dataFolder, assetsFolder}) {
        const std::string path = folder + "/" + DesktopAnalytics::SETTINGS_FILE;
        const SmallFile file = ReadSmallFile(path, MAX_SETTINGS_BYTES);
        // Only a missing file passes the search on to the assets folder. A copy in the data folder
        // that is there but broken ends it, so the shipped settings never hide the mistake.
        if (file.status == SmallFile::Status::Missing) continue;
        std::string error;
        if (file.status != SmallFile::Status::Read) {
            result.status = AnalyticsDependencyStatus::UnavailableInvalid;
            result.problem = path + ": " + file.reason;
        } else if (!ReadData(file.bytes, path, "analytics settings", result.settings, &error)) {
            result.status = AnalyticsDependencyStatus::UnavailableInvalid;
            result.problem = error;
        }
        return result;  // the first one there decides
    }
    result.status = AnalyticsDependencyStatus::UnavailableMissing;
    result.problem = std::string("no ") + DesktopAnalytics::SETTINGS_FILE + " in " + dataFolder +
                     " or " + assetsFolder;
    return result;
}

// Null, after one warning, when the file cannot be read or parsed. ShowConsentPanel then leaves
// the answer at the no it has already stored.
std::shared_ptr<const Prefab> LoadPrefab(const std::string& path) {
    const SmallFile file = ReadSmallFile(path, MAX_PREFAB_BYTES);
    std::string error;
    std::shared_ptr<const Prefab> prefab;
    if (file.status == SmallFile::Status::Read) prefab = Prefab::Parse(file.bytes, path, &error);
    if (!prefab) {
        LogWarning("analytics: no consent panel (%s); the player is not asked",
                   file.status == SmallFile::Status::Read ? error.c_str() : file.reason.c_str());
    }
    return prefab;
}

}  // namespace

void AnalyticsSettings::Fields(FieldVisitor& f) {
    f.Optional("collector", collector);
    f.Optional("batchEvents", batchEvents);
    // Checked on reading only: a file with 0 is reported as invalid, one with 1 passes.
    if (f.IsReading() && batchEvents < 1) f.Invalid("batchEvents", "should be 1 or more");
}

DesktopAnalytics::DesktopAnalytics(Options options)
    : options_(std::move(options)),
      log_((fs::path(options_.dataFolder) / FOLDER).string()),
      self_(std::make_shared<DesktopAnalytics*>(this)) {
    // Filled in only when the caller gave no clock, so LogEvent can call options_.now without a
    // test.
    if (!options_.now) options_.now = [] { return std::chrono::system_clock::now(); };
}

DesktopAnalytics::~DesktopAnalytics() {
    self_.reset();  // a result still queued finds nobody
    // A std::thread destroyed while still joinable ends the program, so a running check is waited
    // for. Its result may be posted after self_ is gone, and is then dropped.
    if (checker_.joinable()) checker_.join();
    uploader_.reset();
    // The panel survives scene changes and its buttons hold a pointer to this client, so it may
    // not outlive it.
    if (GameObject* panel = panel_.Get(); panel && Runtime::HasCurrent()) {
        panel->SetActive(false);
        Destroy(panel);
    }
}

void DesktopAnalytics::CheckDependenciesAsync(
    std::function<void(AnalyticsDependencyStatus)> continuation) {
    if (checker_.joinable()) checker_.join();  // a second check waits for the first
    // The posted result can run after the client is destroyed, so it carries a weak pointer
    // instead of `this`. The two folder names are copied into the thread for the same reason: the
    // worker reads no member of the client.
    std::weak_ptr<DesktopAnalytics*> weak = self_;
    checker_ = std::thread([weak = std::move(weak), continuation = std::move(continuation),
                            data = options_.dataFolder, assets = options_.assetsFolder]() mutable {
        CheckResult result = Check(data, assets);
        // The worker stops here: the rest belongs to the main thread.
        MainThreadQueue::Main().Post([weak = std::move(weak), result = std::move(result),
                                      continuation = std::move(continuation)] {
            const std::shared_ptr<DesktopAnalytics*> self = weak.lock();
            if (!self) return;
            if (result.status == AnalyticsDependencyStatus::Available) {
                (*self)->settings_ = result.settings;
            } else {
                LogWarning("analytics: off for this run: %s", result.problem.c_str());
            }
            if (continuation) continuation(result.status);
        });
    });
}

bool DesktopAnalytics::Consent() const {
    // A missing key reads as 0, so a player who was never asked counts as a no.
    return SettingsStore::Main().GetInt(ANALYTICS_CONSENT_KEY, 0) == 1;
}

void DesktopAnalytics::SetCollectionEnabled(bool enabled) {
    enabled_ = enabled;
    // Tests for the key, not for a yes: a stored 0 is an answer and does not bring the panel back.
    // The panel does not wait for its answer, so the uploader starts on the next line only if
    // consent was given before; otherwise Allow starts it through SetConsent.
    if (enabled && !SettingsStore::Main().HasKey(ANALYTICS_CONSENT_KEY)) ShowConsentPanel();
    StartOrStopUploader();
}

void DesktopAnalytics::SetConsent(bool allowed) {
    SettingsStore& store = SettingsStore::Main();
    store.SetInt(ANALYTICS_CONSENT_KEY, allowed ? 1 : 0);
    store.Save();  // logs its own failure
    if (!allowed) {
        // At once: nothing more is sent, then nothing kept is left.
        uploader_.reset();
        log_.DeleteAll();
        // DeleteAll removes the folder too, so after a later yes LogEvent has to open the log
        // again.
        logOpen_ = false;
    }
    // After a yes this starts sending if the game's switch is on; after a no it finds nothing
    // wanted.
    StartOrStopUploader();
}

void DesktopAnalytics::LogEvent(const std::string& name) {
    if (!Collecting()) return;
    // Opened at the first event kept, so no event file is touched before both switches are on. A
    // failed Open leaves the flag false and is tried again at the next event.
    if (!logOpen_) logOpen_ = log_.Open();
    if (!logOpen_) return;
    if (log_.Append(name, options_.now()) && uploader_) uploader_->Nudge();
}

void DesktopAnalytics::StartOrStopUploader() {
    const bool wanted = Collecting() && !settings_.collector.empty();
    if (!wanted) {
        uploader_.reset();
        return;
    }
    // A running uploader is kept as it is, with the collector and batch size it was started with.
    if (uploader_) return;
    std::string reason;
    if (!AnalyticsUploader::AcceptableCollector(settings_.collector, &reason)) {
        LogWarning("analytics: the collector in %s is not used: %s", SETTINGS_FILE, reason.c_str());
        // With the address emptied, later calls find no uploader wanted and do not repeat the
        // warning.
        settings_.collector.clear();
        return;
    }
    UploadPolicy policy = options_.upload;
    // The batch size from the settings file replaces the one in the options; the rest of the
    // policy stays.
    policy.batchEvents = settings_.batchEvents;
    uploader_ = std::make_unique<AnalyticsUploader>(log_.Folder(), settings_.collector, policy);
    uploader_->Start();
}

// ---- The consent panel ----

GameObject* DesktopAnalytics::ConsentPanel() const {
    return panel_.Get();
}

void DesktopAnalytics::ShowConsentPanel() {
    // One panel at a time. Without a runtime this returns before the 0 is stored, so a later call
    // can still ask.
    if (panel_.Get() || !Runtime::HasCurrent()) return;
    // Asked once: from now on the answer is no until the player says yes.
    SettingsStore& store = SettingsStore::Main();
    store.SetInt(ANALYTICS_CONSENT_KEY, 0);
    store.Save();
    if (!consentPrefab_) consentPrefab_ = LoadPrefab(options_.assetsFolder + "/" + CONSENT_PREFAB);
    if (!consentPrefab_) return;
    GameObject* panel = consentPrefab_->Instantiate();
    // The game goes on while the panel is up and may change scenes before the player answers.
    DontDestroyOnLoad(*panel);
    panel_ = panel;
    // Shared by both buttons. A press elsewhere does not come through here: Tick only closes the
    // panel, and the 0 stored above stands as the answer.
    auto answer = [this](bool allowed) {
        CloseConsentPanel();
        SetConsent(allowed);
    };
    if (GameObject* allow = panel->FindChild(ALLOW_BUTTON))
        if (auto* button = allow->GetComponent<Button>())
            button->OnClick().Add([answer] { answer(true); });
    if (GameObject* decline = panel->FindChild(DECLINE_BUTTON))
        if (auto* button = decline->GetComponent<Button>())
            button->OnClick().Add([answer] { answer(false); });
}

// Leaves the stored answer alone. The reference is cleared at once, so ConsentPanel() gives null
// and a second call does nothing more.
void DesktopAnalytics::CloseConsentPanel() {
    if (GameObject* panel = panel_.Get()) {
        panel->SetActive(false);
        Destroy(panel);
    }
    panel_.Reset();
}

// Only the first hit decides, so a press on something in front of the panel counts as a press
// elsewhere. So does one that hits nothing, or comes when there is no event system, and Tick then
// closes the panel.
bool DesktopAnalytics::PressOnPanel() const {
    EventSystem* events = EventSystem::Current();
    GameObject* root = panel_.Get();
    if (!events || !root) return false;
    std::vector<RaycastHit> hits;
    const glm::vec3 mouse = Input::MousePosition();
    events->RaycastAll({mouse.x, mouse.y}, hits);
    return !hits.empty() && hits.front().gameObject->transform->IsChildOf(*root->transform);
}

void DesktopAnalytics::Tick(float /*realDeltaSeconds*/) {
    // The panel does not hold the game up: a press anywhere else is a "not now", and the press
    // goes on to whatever it was meant for.
    if (panel_.Get() && Input::GetMouseButtonDown(0) && !PressOnPanel()) CloseConsentPanel();
}

}  // namespace engine
