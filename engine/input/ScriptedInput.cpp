/*
 * Reads a text script of timed input, one event per line, and plays it back frame by frame. Parse
 * splits the text into lines and tokens, ParseLine turns each line into one or two pending events,
 * and a sort by frame then lets EventsForFrame find a frame's events by binary search. Taps name
 * an interface element by path, and their position is looked up only when their frame is played.
 * FormatLine goes the other way, writing an event as a line that ParseLine accepts.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {
namespace {

// Long enough for any sensible token, short enough that a binary file stays readable in a message.
constexpr size_t QUOTED_TOKEN_MAX = 40;

// Cuts the token to QUOTED_TOKEN_MAX characters; the dots show that something was left out.
std::string Quoted(std::string_view token) {
    std::string quoted = "'";
    quoted.append(token.substr(0, QUOTED_TOKEN_MAX));
    if (token.size() > QUOTED_TOKEN_MAX) quoted.append("...");
    quoted.push_back('\'');
    return quoted;
}

// Counts '\r' as blank so that scripts with CRLF line ends parse the same; '\n' can't occur, since
// Parse has already split on it.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The views point into the script text and must not outlive it. A '#' starts a comment even in the
// middle of a token, and a line with nothing before it gives no tokens.
std::vector<std::string_view> Tokens(std::string_view line) {
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) {
        line = line.substr(0, hash);
    }
    std::vector<std::string_view> tokens;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsSpace(line[i]))
            ++i;
        const size_t start = i;
        while (i < line.size() && !IsSpace(line[i]))
            ++i;
        if (i > start) tokens.push_back(line.substr(start, i - start));
    }
    return tokens;
}

// Whole-token parses; from_chars alone would accept "12abc" as 12. Numbers too long for a long
// long saturate, so they read as too large rather than as not numbers.
std::optional<long long> WholeNumber(std::string_view token) {
    long long value = 0;
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    // Checked before the range error: from_chars moves `end` past all the digits even when the
    // value doesn't fit, so a long number with trailing letters is still not a number.
    if (end != token.data() + token.size()) return std::nullopt;
    if (ec == std::errc::result_out_of_range) return token[0] == '-' ? LLONG_MIN : LLONG_MAX;
    if (ec != std::errc{}) return std::nullopt;
    return value;
}

std::optional<float> Coordinate(std::string_view token) {
    float value = 0.0f;
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    // from_chars also accepts "inf" and "nan", which are no use as a position or a wheel turn.
    if (ec != std::errc{} || end != token.data() + token.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// An event as parsed, before sorting. A path that isn't empty marks a tap's press, whose event
// holds no real position yet.
struct Pending {
    int frame;
    int rank;  // 0 for the releases of keys and taps, so they come before the frame's own lines
    InputEvent event;
    std::string tapPath;  // a tap's press: found on its frame
};

// Parses one line's tokens (not empty) into out; returns what is wrong, or an empty string.
std::string ParseLine(const std::vector<std::string_view>& tokens, std::vector<Pending>& out) {
    const std::optional<long long> frameNumber = WholeNumber(tokens[0]);
    if (!frameNumber) return "frame number " + Quoted(tokens[0]) + " is not a whole number";
    if (*frameNumber < 1) return "frame number " + Quoted(tokens[0]) + " must be 1 or more";
    // One below the largest int, so a key's release still has a frame.
    if (*frameNumber >= INT_MAX) return "frame number " + Quoted(tokens[0]) + " is too large";
    const int frame = static_cast<int>(*frameNumber);
    if (tokens.size() < 2)
        return "an event (down, move, up, fingers, key, wheel or tap) must follow the frame";

    const std::string_view verb = tokens[1];
    if (verb == "tap") {
        if (tokens.size() < 3) return "'tap' needs the object path of an interface element";
        // An object path may hold blanks ("Main Camera"): the rest of the line is the path.
        std::string path(tokens[2]);
        // Tokens dropped the original blanks, so any run of them becomes a single space in the
        // path.
        for (size_t i = 3; i < tokens.size(); ++i)
            path.append(" ").append(tokens[i]);
        // The zero position is a placeholder; EventsForFrame builds a new press from the position
        // it finds. The release needs no position, so its path stays empty.
        out.push_back({frame, 1, InputEvent::PointerDown(0.0f, 0.0f), std::move(path)});
        out.push_back({frame + 1, 0, InputEvent::PointerUp(), {}});
        return {};
    }
    size_t arguments = 0;
    if (verb == "down" || verb == "move") {
        arguments = 2;
    } else if (verb == "up") {
        arguments = 0;
    } else if (verb == "fingers" || verb == "key" || verb == "wheel") {
        arguments = 1;
    } else {
        return "unknown event " + Quoted(verb) +
               " (expected down, move, up, fingers, key, wheel or tap)";
    }
    // Can't wrap around, as at least two tokens are certain here.
    const size_t given = tokens.size() - 2;
    if (given < arguments) {
        static const char* const NEEDS[] = {"", "one argument", "X and Y"};
        return Quoted(verb) + " needs " + NEEDS[arguments];
    }
    if (given > arguments) {
        // The first token too many sits after the frame, the verb and the expected arguments: in
        // "5 down 10 20 30" that is tokens[4], the 30.
        return "unexpected " + Quoted(tokens[2 + arguments]) + " after " + Quoted(verb);
    }

    if (verb == "down" || verb == "move") {
        const std::optional<float> x = Coordinate(tokens[2]);
        if (!x) return "X " + Quoted(tokens[2]) + " is not a number";
        const std::optional<float> y = Coordinate(tokens[3]);
        if (!y) return "Y " + Quoted(tokens[3]) + " is not a number";
        out.push_back(
            {frame,
             1,
             verb == "down" ? InputEvent::PointerDown(*x, *y) : InputEvent::PointerMove(*x, *y),
             {}});
    } else if (verb == "up") {
        out.push_back({frame, 1, InputEvent::PointerUp(), {}});
    } else if (verb == "fingers") {
        const std::optional<long long> count = WholeNumber(tokens[2]);
        // Saturated values from WholeNumber fall outside this range, so the cast below can't
        // overflow.
        if (!count || *count < 0 || *count > INT_MAX) {
            return "finger count " + Quoted(tokens[2]) + " is not a whole number 0 or more";
        }
        out.push_back({frame, 1, InputEvent::Fingers(static_cast<int>(*count)), {}});
    } else if (verb == "wheel") {
        const std::optional<float> notches = Coordinate(tokens[2]);
        if (!notches) return "wheel notches " + Quoted(tokens[2]) + " is not a number";
        out.push_back({frame, 1, InputEvent::Wheel(*notches), {}});
    } else {
        const std::optional<Key> key = KeyFromName(tokens[2]);
        if (!key) return "unknown key " + Quoted(tokens[2]);
        out.push_back({frame, 1, InputEvent::KeyDown(*key), {}});
        // A key line is a whole keystroke: "5 key A" presses on frame 5 and releases on frame 6.
        out.push_back({frame + 1, 0, InputEvent::KeyUp(*key), {}});
    }
    return {};
}

}  // namespace

std::optional<ScriptedInput> ScriptedInput::Parse(std::string_view text, std::string fileName,
                                                  std::string* error) {
    std::vector<Pending> pending;
    std::vector<int> lines;  // the script line of each pending event
    int lineNumber = 0;
    size_t start = 0;
    // Runs once more when `start` equals the size, which covers empty text and the empty piece
    // after a final line break. `start` then passes the size and the loop ends.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        ++lineNumber;
        const std::vector<std::string_view> tokens = Tokens(text.substr(start, end - start));
        if (!tokens.empty()) {
            const std::size_t before = pending.size();
            const std::string problem = ParseLine(tokens, pending);
            // Keeps `lines` parallel to `pending`; a tap or a key adds two events that share one
            // line number.
            for (std::size_t i = before; i < pending.size(); ++i)
                lines.push_back(lineNumber);
            if (!problem.empty()) {
                if (error) *error = fileName + ":" + std::to_string(lineNumber) + ": " + problem;
                return std::nullopt;
            }
        }
        start = end + 1;
    }

    // Indexes are sorted instead of the events, so that `lines` still matches `pending` by
    // position.
    std::vector<std::size_t> order(pending.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Lines may stand in any frame order, and being stable the sort keeps script order within a
    // frame. Rank matters when "6 key A" stands above "5 key A": the release on frame 6 must
    // precede the new press, or Input would drop that press as a repeat of a key already down.
    std::stable_sort(order.begin(), order.end(), [&pending](std::size_t a, std::size_t b) {
        const Pending& pa = pending[a];
        const Pending& pb = pending[b];
        return pa.frame != pb.frame ? pa.frame < pb.frame : pa.rank < pb.rank;
    });
    ScriptedInput script;
    script.fileName = std::move(fileName);
    script.events.reserve(pending.size());
    for (std::size_t i : order)
        script.events.push_back(
            {pending[i].frame, pending[i].event, std::move(pending[i].tapPath), lines[i]});
    return script;
}

std::optional<ScriptedInput> ScriptedInput::LoadFile(const std::string& path, std::string* error) {
    std::error_code ec;
    // Some platforms let a folder be opened like a file, so it is ruled out first to give a clear
    // message. If the check itself fails it returns false without throwing, and opening the file
    // decides.
    if (std::filesystem::is_directory(path, ec)) {
        if (error) *error = "cannot read input script " + path + ": it is a folder";
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        if (error) *error = "cannot read input script " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad()) {
        if (error) *error = "cannot read input script " + path + ": read failed";
        return std::nullopt;
    }
    return Parse(text, path, error);
}

// Appends to `out` without clearing it. When a tap's element isn't found it returns false at once,
// leaving in `out` the events that came before the tap.
bool ScriptedInput::EventsForFrame(int frame, std::vector<InputEvent>& out,
                                   const TapFinder& findTap, std::string* error) const {
    // Relies on Parse having sorted the events by frame. A frame without events lands on a later
    // one or the end, and the loop doesn't run.
    const auto first = std::lower_bound(events.begin(), events.end(), frame,
                                        [](const Timed& t, int f) { return t.frame < f; });
    for (auto it = first; it != events.end() && it->frame == frame; ++it) {
        if (it->tapPath.empty()) {
            out.push_back(it->event);
            continue;
        }
        // Without a finder a tap counts as not found.
        const std::optional<glm::vec2> at = findTap ? findTap(it->tapPath) : std::nullopt;
        if (!at) {
            if (error)
                *error = fileName + ":" + std::to_string(it->line) + ": no interface element at '" +
                         it->tapPath + "' on frame " + std::to_string(frame);
            return false;
        }
        out.push_back(InputEvent::PointerDown(at->x, at->y));
    }
    return true;
}

// Meant for scripts without taps: with no finder, the frame's events stop at its first tap, and
// nothing reports it.
void ScriptedInput::EventsForFrame(int frame, std::vector<InputEvent>& out) const {
    EventsForFrame(frame, out, {}, nullptr);
}

// Includes the added releases, so a script of just "5 key A" ends on frame 6. Frames start at 1,
// which leaves 0 to mean no events.
int ScriptedInput::LastFrame() const {
    return events.empty() ? 0 : events.back().frame;
}

std::string ScriptedInput::FormatLine(int frame, const InputEvent& event) {
    // Shortest text that reads back as the same float.
    const auto number = [](float value) {
        char text[32];
        const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
        return ec == std::errc{} ? std::string(text, end) : std::string("0");
    };
    std::string line = std::to_string(frame);
    switch (event.type) {
        case InputEvent::Type::PointerDown:
        case InputEvent::Type::PointerMove:
            line.append(event.type == InputEvent::Type::PointerDown ? " down " : " move ")
                .append(number(event.position.x))
                .append(" ")
                .append(number(event.position.y));
            return line;
        case InputEvent::Type::PointerUp:
            return line.append(" up");
        case InputEvent::Type::Fingers:
            return line.append(" fingers ").append(std::to_string(event.fingers));
        case InputEvent::Type::KeyDown:
            // KeyName gives the canonical name, which KeyFromName reads back to the same key.
            return line.append(" key ").append(KeyName(event.key));
        case InputEvent::Type::KeyUp:
            // The script has no verb for a key release, because ParseLine adds one itself on the
            // frame after the press. Callers get an empty string and have no line to write.
            return {};
        case InputEvent::Type::Wheel:
            return line.append(" wheel ").append(number(event.wheel));
    }
    return {};
}

}  // namespace engine
