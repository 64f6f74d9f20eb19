#pragma once
// AnalyticsLog: the desktop's analytics events on disk, as JSON lines in a folder of their own
// (the data folder's "analytics/"): one event a line,
//
//   {"name":"stage_clear","time":"2027-01-03T04:54:14.123Z"}
//
// in files named by the day (UTC) and a part number, "events-2027-01-03-000.jsonl". A part
// holds at most MAX_PART_BYTES; the folder keeps at most MAX_KEPT_BYTES, the oldest part dropped
// first. Each line goes to its file in one append, so a kill in the middle leaves at most the
// last line torn; the next Open cuts a torn tail off with one logged line.
//
// Main thread only, except ReadBatch and the file names, which the uploader's worker uses on
// finished lines (see AnalyticsUploader.h).

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class AnalyticsLog {
public:
    static constexpr std::size_t MAX_PART_BYTES = 1024 * 1024;
    static constexpr std::size_t MAX_KEPT_BYTES = 5 * 1024 * 1024;
    static constexpr const char* FILE_PREFIX = "events-";
    static constexpr const char* FILE_SUFFIX = ".jsonl";

    explicit AnalyticsLog(std::string folder);

    // Makes the folder if needed and mends a torn last line of the newest part. False, with one
    // logged line, when the folder cannot be made.
    bool Open();

    // Appends one event at `when`. False, with one logged line the first time, when the write
    // fails (the event is lost; the game goes on).
    bool Append(const std::string& name, std::chrono::system_clock::time_point when);

    // Deletes every part (and anything else of the log's in its folder). False when something
    // stays.
    bool DeleteAll();

    // The parts, oldest first (file names, without the folder).
    std::vector<std::string> Parts() const;
    std::uintmax_t KeptBytes() const;
    const std::string& Folder() const { return folder_; }

    // The event line for `name` at `when`, without the line break.
    static std::string EventLine(const std::string& name,
                                 std::chrono::system_clock::time_point when);
    // "events-2027-01-03-000.jsonl" for `when`'s day and `part`.
    static std::string PartName(std::chrono::system_clock::time_point when, int part);

private:
    // The part a line of `bytes` goes to at `when`.
    std::string PartFor(std::chrono::system_clock::time_point when, std::size_t bytes);
    void DropOldest();

    std::string folder_;
    bool toldWriteFailure_ = false;
};

}  // namespace engine
