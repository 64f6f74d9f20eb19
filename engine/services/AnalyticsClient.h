#pragma once
// AnalyticsClient: what the game may ask of an analytics package. One client serves the run
// (Services::Analytics()); on the desktop it is the event log of AnalyticsDesktop.h, in headless
// tests a scripted one.
//
// Contract: every call happens on the main thread. CheckDependenciesAsync does its work on a
// worker thread of the client's, and only the result crosses back: the continuation runs on the
// main thread at the next flush of the services' queue (the start of a frame), never on the
// worker. A client taken down before then calls nothing.
//
// Collection needs two yeses: the game's (SetCollectionEnabled, once the dependencies are there)
// and the player's (SetConsent, kept in the settings store under ANALYTICS_CONSENT_KEY). Until
// both are given LogEvent keeps nothing; the player's no also deletes what was kept.

#include <functional>
#include <string>

namespace engine {

// The player's answer: 1 agreed, 0 not (asked and declined, dismissed, or switched off); absent:
// never asked.
inline constexpr const char* ANALYTICS_CONSENT_KEY = "AnalyticsConsent";

// As analytics packages report their platform dependencies; only the first means usable.
enum class AnalyticsDependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableOther,
};

class AnalyticsClient {
public:
    virtual ~AnalyticsClient() = default;

    // Checks, off the main thread, what the client needs; `continuation` hears the result on the
    // main thread.
    virtual void CheckDependenciesAsync(
        std::function<void(AnalyticsDependencyStatus)> continuation) = 0;

    // The game's switch. The first time it goes on the player is asked, if never asked before.
    virtual void SetCollectionEnabled(bool enabled) = 0;
    virtual bool CollectionEnabled() const = 0;

    // The player's answer (the Options screen's switch). False deletes every kept event.
    virtual void SetConsent(bool allowed) = 0;
    virtual bool Consent() const = 0;

    // Whether events are kept now: both switches on.
    bool Collecting() const { return CollectionEnabled() && Consent(); }

    // One event named `name`, stamped with the time; nothing unless Collecting().
    virtual void LogEvent(const std::string& name) = 0;

    // Once a frame with real seconds (uploads, the consent panel).
    virtual void Tick(float realDeltaSeconds) { (void)realDeltaSeconds; }
};

}  // namespace engine
