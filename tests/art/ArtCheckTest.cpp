// The build's art checker: each kind of broken art is reported with the file it is in and what
// is wrong, and consistent art passes.

#include <string>
#include <vector>

#include "ArtTestSupport.h"
#include "tools/artcheck/ArtCheck.h"

namespace {

// The three JSON texts agree with one another: the clip's slot "eyes", bone "head" and both eye
// attachments exist in this skeleton, and the controller's state plays "frog_idle". The broken
// cases edit these texts by exact substring, so a change of wording or spacing here must be
// carried into their replace calls.
constexpr const char* SKELETON =
    R"({"bones": [{"name": "body"}, {"name": "head", "parent": "body"}],
    "slots": [{"name": "body", "bone": "body", "attachment": "body"},
              {"name": "eyes", "bone": "head", "attachment": "eyes_open"}],
    "skins": {"default": {"body": {"body": {"image": "frog_body", "width": 1, "height": 1}},
                          "eyes": {"eyes_open": {"image": "eyes_open", "width": 1, "height": 1},
                                   "eyes_blink": {"image": "eyes_blink", "width": 1,
                                                  "height": 1}}}}})";
// One curve for each kind of target: an attachment name, a bone number, a sprite name and a colour
// channel. The first two give no path, which the reports write as "(self)". The object "Glow" and
// the image "glow" differ in case, so replacing "glow" in quotes touches only the image.
constexpr const char* CLIP = R"({"loop": true, "curves": [
    {"property": "slot.eyes.attachment", "keys": [[0, "eyes_open"], [1, "eyes_blink"]]},
    {"property": "bone.head.rotation", "keys": [[0, 0], [1, 5]]},
    {"path": "Glow", "property": "sprite", "keys": [[0, "glow"]]},
    {"path": "Glow", "property": "color.a", "keys": [[0, 1]]}]})";
constexpr const char* CONTROLLER = R"({"parameters": [{"name": "blink", "type": "trigger"}],
    "states": [{"name": "idle", "clip": "frog_idle"}],
    "transitions": [{"from": "any", "to": "idle", "conditions": [{"parameter": "blink"}]}]})";

// Every set gets the same `bg`, so a bad channel is repeated in all of them, though the case below
// expects one report, for colorSets[0].
std::string ColorSets(int count, const std::string& bg = "[0.1, 0.1, 0.3, 1]") {
    std::string sets;
    for (int i = 0; i < count; ++i) {
        // The comma goes before every set but the first, so no trailing comma spoils the JSON; a
        // count of 0 gives an empty array.
        sets += std::string(i ? "," : "") + R"({"name": "set", "bgColor": )" + bg +
                R"(, "gmColor_up": [0.3, 0.2, 0.5, 0.8], "gmColor_down": [0.1, 0.3, 0.4, 0.8],
                    "offsetPreset": [6, 1, -6, 1.2], "cloudColor_body": [0.2, 0.3, 0.5, 1],
                    "cloudColor_edge": [0.5, 0.6, 0.9, 1], "lotusColor": [0.6, 0.7, 0.9, 1]})";
    }
    return R"({"colorSets": [)" + sets + "]}";
}

// A complete, consistent set of art by default. A test that swaps in one broken text can therefore
// put any report down to that text.
struct Files {
    std::vector<std::string> images{"frog_body", "eyes_open", "eyes_blink", "glow", "pointer"};
    std::vector<std::pair<std::string, std::string>> data{
        {"frog.skeleton.json", SKELETON},
        {"frog_idle.anim.json", CLIP},
        {"frog.controller.json", CONTROLLER},
        {"colorsets.json", ColorSets(artcheck::COLOR_SET_COUNT)},
        {"pointer.json", R"({"pivot": [0.5, 0]})"},
    };

    std::vector<std::string> Check() const {
        // A new checker for each call, so names and clips added for one case cannot show up as
        // duplicates in the next.
        artcheck::ArtCheck check;
        for (const auto& image : images)
            check.AddImage(image);
        for (const auto& [file, text] : data)
            check.AddData(file, text);
        return check.Check();
    }
    // Overwrites a file of that name where it stands, or appends a new one. Appending puts
    // "frog_idle_copy.anim.json" after the original clip, and its case expects the copy to be the
    // file reported.
    void Replace(const std::string& file, const std::string& text) {
        for (auto& entry : data) {
            if (entry.first == file) {
                entry.second = text;
                return;
            }
        }
        data.emplace_back(file, text);
    }
};

// No problems give an empty string, so comparing with "" both checks for none and prints any that
// turn up.
std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines)
        out += line + "\n";
    return out;
}

TEST(ArtCheck, ConsistentArtPasses) {
    EXPECT_EQ(Joined(Files().Check()), "");
}

TEST(ArtCheck, ReportsEachBrokenFileWithTheReason) {
    // Changes only the first match, in its own copy of the text: renaming "lotusColor" in twelve
    // sets breaks just colorSets[0]. If `from` is absent, find returns npos and
    // std::string::replace throws std::out_of_range, so a case cannot quietly run on unbroken
    // text.
    auto replace = [](std::string text, const std::string& from, const std::string& to) {
        return text.replace(text.find(from), from.size(), to);
    };
    // Each row breaks one thing. A file name already in Files replaces that file, while a new one
    // such as "notes.txt" is added beside the consistent set. The colour rows spell out 11 and 12,
    // so they must change along with COLOR_SET_COUNT.
    const struct {
        const char* what;
        std::string file;
        std::string text;
        std::string expected;  // part of the one reported line
    } cases[] = {
        {"not JSON", "frog_blink.anim.json", "{\"curves\": [",
         "frog_blink.anim.json: not valid JSON"},
        {"an attachment image that is not drawn", "frog.skeleton.json",
         replace(SKELETON, "\"frog_body\"", "\"frog_bdy\""),
         "frog.skeleton.json: skins.default.body.body: no image 'frog_bdy'"},
        {"a sprite key that is not drawn", "frog_idle.anim.json",
         replace(CLIP, "\"glow\"", "\"glo\""),
         "frog_idle.anim.json: curve 'sprite' on 'Glow': "
         "no image 'glo'"},
        {"an attachment no skin has", "frog_idle.anim.json",
         replace(CLIP, "\"eyes_blink\"]", "\"eyes_wink\"]"),
         "no skin has an attachment 'eyes_wink' in slot 'eyes'"},
        {"a bone no skeleton has", "frog_idle.anim.json",
         replace(CLIP, "bone.head.rotation", "bone.neck.rotation"),
         "curve 'bone.neck.rotation' on '(self)': no skeleton has a bone 'neck'"},
        {"a property nothing animates", "frog_idle.anim.json", replace(CLIP, "color.a", "colour.a"),
         "curve 'colour.a' on 'Glow': no animated property"},
        {"numbers for a name property", "frog_idle.anim.json",
         replace(CLIP, "[[0, \"glow\"]]", "[[0, 1]]"), "curve 'sprite' on 'Glow': takes names"},
        {"a state whose clip is missing", "frog.controller.json",
         replace(CONTROLLER, "frog_idle", "frog_idel"),
         "frog.controller.json: state 'idle' plays clip 'frog_idel', which no clip file holds"},
        {"too few colour sets", "colorsets.json", ColorSets(11),
         "colorsets.json: colour sets field \"colorSets\" holds 11 sets, not 12"},
        {"a colour channel past 1", "colorsets.json", ColorSets(12, "[0.1, 1.5, 0.3, 1]"),
         "colorsets.json: colour sets field \"colorSets[0].bgColor\" should have every channel "
         "between 0 and 1"},
        {"a colour set without its lotus colour", "colorsets.json",
         replace(ColorSets(12), "\"lotusColor\"", "\"lotus\""),
         "colorsets.json: colour sets field \"colorSets[0].lotusColor\" is missing"},
        {"a sidecar field the library does not read", "pointer.json", R"({"pivt": [0.5, 0]})",
         "pointer.json: sprite has no field \"pivt\""},
        {"a sidecar for no image", "pointr.json", R"({"pivot": [0.5, 0]})",
         "pointr.json: sprite 'pointr' has no image 'pointr'"},
        {"a file of no kind", "notes.txt", "hello", "notes.txt: not a skeleton"},
        {"a clip name used twice", "frog_idle_copy.anim.json",
         replace(CLIP, "{\"loop\"", "{\"name\": \"frog_idle\", \"loop\""),
         "frog_idle_copy.anim.json: clip 'frog_idle' is also in frog_idle.anim.json"},
    };
    for (const auto& c : cases) {
        Files files;
        files.Replace(c.file, c.text);
        const std::vector<std::string> problems = files.Check();
        // Exactly one report is wanted: a fault must be found and must not set off further
        // complaints about files that refer to the broken one. ASSERT also ends the test here,
        // which keeps problems[0] from being read on an empty list.
        ASSERT_EQ(problems.size(), 1u) << c.what << ":\n" << Joined(problems);
        // A substring is enough, so a row may leave out the file name or the end of the line, as
        // the 'eyes_wink' row does.
        EXPECT_NE(problems[0].find(c.expected), std::string::npos)
            << c.what << ": expected '" << c.expected << "' in\n"
            << problems[0];
    }
}

}  // namespace
