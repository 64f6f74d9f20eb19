// The desktop analytics client on real files: the player's consent, the daily files and their
// cap, a kill in the middle of a write, the dependency check's worker, and uploads to a
// collector on this machine that fails before it answers.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"
#include "engine/services/AnalyticsDesktop.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/services/AnalyticsUploader.h"
#include "engine/services/MainThreadQueue.h"
#include "tests/engine/services/LoopbackServer.h"
#include "tests/support/Files.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::system_clock;

// Exercises the analytics client and its log against files in a temporary folder, with settings
// held in memory and a clock the tests move by hand. A test builds a client, has its dependency
// check answered through the main-thread queue, switches collection on, logs events, and reads the
// files back line by line. Consent comes either from SetConsent or from the stored setting, and
// without it nothing is written. Results from worker threads arrive only while the queue is
// flushed, so waiting always means pumping it.
std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Lines come in the order of Parts(), oldest part first, so the last one is the newest. A final
// line without its newline is still returned, which lets the kill test see a torn one.
std::vector<std::string> AllLines(const engine::AnalyticsLog& log) {
    std::vector<std::string> all;
    for (const std::string& part : log.Parts())
        for (std::string& line : Lines(fs::path(log.Folder()) / part))
            all.push_back(std::move(line));
    return all;
}

// Runs the main-thread queue until `done` or two seconds have passed.
template <class Done>
bool FlushUntil(Done done) {
    // 400 rounds of 5 ms make the two seconds. The condition is tested before each flush and once
    // more at the end, so it is called many times and must not change anything.
    for (int i = 0; i < 400 && !done(); ++i) {
        engine::MainThreadQueue::Main().Flush();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

// Gives each test its own folders, settings and clock. The in-memory store is replaced before and
// after every test, so a consent given in one cannot reach the next or the real settings.
class Analytics : public testing::Test {
protected:
    Analytics() {
        engine::SettingsStore::SetMain(engine::SettingsStore::InMemory());
        fs::create_directories(assets);
        // The temporary stream closes at the end of the statement, so the settings are on disk
        // before any client reads them. The data folder is not made here; that is left to the code
        // under test.
        std::ofstream(assets / "analytics.json") << "{\"collector\": \"\"}";
    }
    ~Analytics() override { engine::SettingsStore::SetMain(engine::SettingsStore::InMemory()); }

    std::unique_ptr<engine::DesktopAnalytics> Client() {
        engine::DesktopAnalytics::Options options;
        options.dataFolder = data.string();
        options.assetsFolder = assets.string();
        // The client asks for the time through this reference to the fixture, so a test that moves
        // now changes the date of the following events. The client must not outlive the fixture.
        options.now = [this] { return now; };
        // Retries and the idle wait are cut to 50 ms so that uploads with failures fit into the
        // two seconds of FlushUntil.
        options.upload.firstRetrySeconds = 0.05f;
        options.upload.idleSeconds = 0.05f;
        return std::make_unique<engine::DesktopAnalytics>(std::move(options));
    }
    // Checked and switched on, as the facade does.
    std::unique_ptr<engine::DesktopAnalytics> StartedClient() {
        auto client = Client();
        std::optional<engine::AnalyticsDependencyStatus> status;
        client->CheckDependenciesAsync([&](engine::AnalyticsDependencyStatus s) { status = s; });
        EXPECT_TRUE(FlushUntil([&] { return status.has_value(); }));
        // The optional itself is compared, so a check that never answered fails here without an
        // empty value being read.
        EXPECT_EQ(status, engine::AnalyticsDependencyStatus::Available);
        client->SetCollectionEnabled(true);
        return client;
    }

    // Must stay above data and assets: members are initialised in this order, and both are built
    // from its path.
    testsupport::TempDir temp;
    fs::path data = fs::path(temp.path) / "data";
    fs::path assets = fs::path(temp.path) / "assets";
    Clock::time_point now = Clock::from_time_t(1798761600);  // 2027-01-01 00:00 UTC
};

TEST_F(Analytics, NothingIsWrittenUntilThePlayerAgreesAndANoDeletesWhatWasWritten) {
    auto client = StartedClient();
    client->LogEvent("before_consent");
    EXPECT_FALSE(fs::exists(data / "analytics" / engine::AnalyticsLog::PartName(now, 0)));

    client->SetConsent(true);
    client->LogEvent("stage_clear");
    client->LogEvent("a \"quoted\"\nname");
    const std::vector<std::string> lines = AllLines(client->Log());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "{\"name\":\"stage_clear\",\"time\":\"2027-01-01T00:00:00.000Z\"}");
    EXPECT_EQ(lines[1],
              "{\"name\":\"a \\\"quoted\\\"\\u000aname\",\"time\":\"2027-01-01T00:00:00.000Z\"}");

    client->SetConsent(false);
    EXPECT_FALSE(fs::exists(data / "analytics")) << "switching off deletes every kept event";
    client->LogEvent("after_switch_off");
    EXPECT_FALSE(fs::exists(data / "analytics"));
    // The default of -1 tells a stored "no" from a setting that was never written.
    EXPECT_EQ(engine::SettingsStore::Main().GetInt(engine::ANALYTICS_CONSENT_KEY, -1), 0);
}

TEST_F(Analytics, OneFileADayAndNoMoreThanTheCapKeptOldestDroppedFirst) {
    engine::SettingsStore::Main().SetInt(engine::ANALYTICS_CONSENT_KEY, 1);
    auto client = StartedClient();
    // With the name and a 24-character time a line is 1045 bytes plus its newline, so 2200 of them
    // come to about 2.3 million bytes a day and four days to about 9.2 million.
    const std::string name(1000, 'x');
    const std::size_t perDay = 2200;  // about 2.2 MB a day: three parts
    for (int day = 0; day < 4; ++day) {
        for (std::size_t i = 0; i < perDay; ++i)
            client->LogEvent(name);
        now += std::chrono::hours(24);
    }
    const std::vector<std::string> parts = client->Log().Parts();
    EXPECT_LE(client->Log().KeptBytes(), engine::AnalyticsLog::MAX_KEPT_BYTES);
    // The lower bound catches a log that drops more than it must: what is kept has to stay within
    // 2 MiB of the cap.
    EXPECT_GT(client->Log().KeptBytes(), engine::AnalyticsLog::MAX_KEPT_BYTES - 2 * 1024 * 1024);
    ASSERT_FALSE(parts.empty());
    EXPECT_EQ(parts.back(), "events-2027-01-04-002.jsonl");
    // Dates written year first sort as text. The bare date is a prefix of that day's part names
    // and so smaller than them, which means the front may be from the 2nd but not from the 1st.
    EXPECT_GT(parts.front(), "events-2027-01-02") << "the oldest days went first";
    for (const std::string& part : parts)
        EXPECT_LE(fs::file_size(data / "analytics" / part), engine::AnalyticsLog::MAX_PART_BYTES);
}

TEST_F(Analytics, AKillDuringWritingTearsAtMostTheLastLineAndTheNextStartLeavesItOut) {
    const std::string folder = (data / "analytics").string();
    // Opened before the fork, so the child has only to append and the parent finds the log already
    // set up.
    engine::AnalyticsLog(folder).Open();
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    // The child loops until it is killed and so never returns into the test framework, where it
    // would run the remaining tests a second time.
    if (writer == 0) {
        // Long lines, so a write is more likely caught in the middle.
        engine::AnalyticsLog log(folder);
        const std::string name(20000, 'k');
        for (;;)
            log.Append(name, Clock::now());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    kill(writer, SIGKILL);
    // Waits until the writer is really gone, so the files no longer change while they are read.
    waitpid(writer, nullptr, 0);

    engine::AnalyticsLog log(folder);
    std::vector<std::string> lines = AllLines(log);
    ASSERT_GT(lines.size(), 2u);
    // The last line is left out because it may be the torn one. Writing i + 1 < size avoids the
    // wrap-around that size - 1 would have on an empty list.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        ASSERT_EQ(lines[i].back(), '}') << "line " << i << " of " << lines.size() << " is torn";

    std::vector<std::string> logged;
    const engine::LogSink old =
        engine::SetLogSink([&](engine::LogLevel, const std::string& l) { logged.push_back(l); });
    // The tear may or may not have happened at this kill; make one for certain as well.
    const fs::path newest = fs::path(folder) / log.Parts().back();
    // No newline is written. If the kill already left a fragment, this text joins it on the same
    // line, so there is exactly one torn line either way and one log message to expect.
    std::ofstream(newest, std::ios::app) << "{\"name\":\"tor";
    EXPECT_TRUE(log.Open());
    // Put back before the assertions, since a failing ASSERT returns at once and would leave a
    // sink that refers to a local vector.
    engine::SetLogSink(old);
    EXPECT_EQ(logged.size(), 1u) << "one line for the torn line";
    const std::vector<std::string> after = AllLines(log);
    ASSERT_FALSE(after.empty());
    for (const std::string& line : after)
        ASSERT_EQ(line.back(), '}');
}

TEST_F(Analytics, TheDependencyCheckFailsOnUnreadableSettingsAndAFolderThatCannotBeWritten) {
    std::ofstream(assets / "analytics.json") << "{\"collector\": 12}";
    auto client = Client();
    std::optional<engine::AnalyticsDependencyStatus> status;
    client->CheckDependenciesAsync([&](engine::AnalyticsDependencyStatus s) { status = s; });
    ASSERT_TRUE(FlushUntil([&] { return status.has_value(); }));
    EXPECT_EQ(*status, engine::AnalyticsDependencyStatus::UnavailableInvalid);

    // The events' folder is a file: nothing can be written there.
    std::ofstream(assets / "analytics.json") << "{}";
    // The earlier check may have created the folder, so it is cleared before a plain file takes
    // its name. The settings are valid by now, which leaves the folder as the only fault.
    fs::remove_all(data / "analytics");
    fs::create_directories(data);
    std::ofstream(data / "analytics") << "not a folder";
    status.reset();
    client->CheckDependenciesAsync([&](engine::AnalyticsDependencyStatus s) { status = s; });
    ASSERT_TRUE(FlushUntil([&] { return status.has_value(); }));
    EXPECT_EQ(*status, engine::AnalyticsDependencyStatus::UnavailablePermission);

    // A client gone before its result arrives hears nothing.
    fs::remove(data / "analytics");
    status.reset();
    client->CheckDependenciesAsync([&](engine::AnalyticsDependencyStatus s) { status = s; });
    // The client goes before the queue is flushed, so a result already posted would be delivered
    // by the flush below. It must be dropped there.
    client.reset();
    engine::MainThreadQueue::Main().Flush();
    EXPECT_FALSE(status.has_value());
}

TEST(AnalyticsUploaderRule, OnlyHttpsCollectorsOrPlainHttpOnThisMachine) {
    EXPECT_TRUE(
        engine::AnalyticsUploader::AcceptableCollector("https://collect.example/e", nullptr));
    EXPECT_TRUE(engine::AnalyticsUploader::AcceptableCollector("http://127.0.0.1:9/e", nullptr));
    EXPECT_TRUE(engine::AnalyticsUploader::AcceptableCollector("http://localhost/e", nullptr));
    EXPECT_FALSE(
        engine::AnalyticsUploader::AcceptableCollector("http://collect.example/", nullptr));
    // This host merely begins with the loopback address, so the whole host has to be compared and
    // not a prefix.
    EXPECT_FALSE(
        engine::AnalyticsUploader::AcceptableCollector("http://127.0.0.1.evil.example/", nullptr));
    EXPECT_FALSE(engine::AnalyticsUploader::AcceptableCollector("javascript:alert(1)", nullptr));
}

TEST_F(Analytics, BatchesGoToTheCollectorAfterItsFailuresWithBackOff) {
    testsupport::LoopbackServer collector;
    collector.failFirst = 2;  // two 503s before it takes anything
    // Started before the settings are written, because the port in Url is known only from then on.
    collector.Start();
    std::ofstream(assets / "analytics.json")
        << "{\"collector\": \"" << collector.Url("/events") << "\", \"batchEvents\": 3}";
    engine::SettingsStore::Main().SetInt(engine::ANALYTICS_CONSENT_KEY, 1);
    auto client = StartedClient();
    ASSERT_NE(client->Uploader(), nullptr);
    for (int i = 0; i < 7; ++i)
        client->LogEvent("e" + std::to_string(i));
    ASSERT_TRUE(FlushUntil([&] { return client->Uploader()->EventsSent() == 7; }))
        << "sent " << client->Uploader()->EventsSent();
    EXPECT_EQ(client->Uploader()->FailedTries(), 2);
    const std::vector<testsupport::LoopbackServer::Request> requests = collector.Requests();
    // Seven events in batches of three make three deliveries, the last one sent though it is not
    // full. The two refusals carry the first batch, so index 2 is the first accepted request and
    // index 4 the last.
    ASSERT_EQ(requests.size(), 5u);  // two refused, then 3 + 3 + 1
    for (const auto& r : requests) {
        EXPECT_EQ(r.method, "POST");
        EXPECT_EQ(r.path, "/events");
    }
    EXPECT_EQ(requests[2].body.substr(0, 16), "[{\"name\":\"e0\",\"t");
    EXPECT_NE(requests[4].body.find("\"e6\""), std::string::npos);
    EXPECT_EQ(requests[4].body.find("\"e5\""), std::string::npos) << "nothing is sent twice";

    // Switched off: the uploader stops at once and nothing is left.
    client->SetConsent(false);
    EXPECT_EQ(client->Uploader(), nullptr);
    EXPECT_FALSE(fs::exists(data / "analytics"));
}

}  // namespace
