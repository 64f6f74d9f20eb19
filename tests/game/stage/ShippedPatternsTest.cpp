// The patterns the game ships: every one loads and builds without a logged error, keeps to the
// pattern frame both ways round (moving pieces over their whole track), leaves the frog a way
// up, normal and hard ones close the middle, and the set as a whole uses every kind of piece,
// each kind of mover and contact block as the idea of at least two patterns.

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/terrain/PathTerrain.h"
#include "game/obstacles/AnimationPlaybackSpeed.h"
#include "game/obstacles/Coin.h"
#include "game/obstacles/Creeper.h"
#include "game/obstacles/Death.h"
#include "game/obstacles/FallingObject.h"
#include "game/obstacles/JumpingBlock.h"
#include "game/obstacles/MovingObstacle.h"
#include "game/obstacles/ObstacleMoveForwardBack.h"
#include "game/obstacles/ObstacleMoveHorizontal.h"
#include "game/obstacles/ObstacleRotate.h"
#include "game/obstacles/SceneObjectRotate.h"
#include "tests/game/support/GameSceneFixture.h"

namespace {

using PT = GameManager::PatternType;

// Loads the shipped pools through the real game scene and checks them as geometry and as content.
// For geometry, Place puts a template into the lowest slot, and Measure reduces each direct child
// to boxes relative to that slot, with Outline giving collider points and Swept widening them by
// movement. The tests then hold these boxes against the frame and look for passages between them.
// As instances share one slot, the geometry tests destroy each before placing the next. Content is
// checked through logged lines and by counting components on the templates.
constexpr float HALF_WIDTH = 5.4f;
constexpr float HEIGHT = 50.0f;
constexpr float FROG_DIAMETER = 0.9f;
// The narrowest opening that counts as a way through, wider than the frog so that it need not fit
// exactly. Beside a wall, a gap from 0.9 up to 1.5 is rejected: the frog could enter it but has
// too little room.
constexpr float MIN_GAP = 1.5f;
// Allows for float rounding after transforms, so that a piece placed exactly on the frame's border
// still passes.
constexpr float EPS = 1e-3f;
// A patrol may overshoot its limit by one frame's travel (at 30 frames a second, to be safe).
constexpr float PATROL_FRAME = 1.0f / 30.0f;

struct Box {
    // Starts inside out, so the first point added sets all four sides and a box without points can
    // be told by x0 > x1.
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    void Add(glm::vec2 p) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    void Include(const Box& b) {
        // An empty box holds infinities; adding its corners as points would stretch this box over
        // the whole plane.
        if (b.Empty()) return;
        Add(glm::vec2(b.x0, b.y0));
        Add(glm::vec2(b.x1, b.y1));
    }
    bool Empty() const { return x0 > x1; }
    // The gap between two boxes: 0 or less when they touch or overlap.
    float Gap(const Box& o) const {
        // The larger of the separations along x and y, so overlap on one axis does not hide a gap
        // on the other. Two boxes 2 apart in x and overlapping by 1 in y give 2. For boxes apart
        // on both axes it is less than the straight distance: 3 across and 4 up gives 4, not 5.
        return std::max(std::max(o.x0 - x1, x0 - o.x1), std::max(o.y0 - y1, y0 - o.y1));
    }
};

// The world outline points of a collider as placed (offset, rotation, scale, mirroring).
std::vector<glm::vec2> Outline(const engine::Collider2D& collider) {
    const engine::Transform& t = *collider.transform;
    auto world = [&t](glm::vec2 p) { return glm::vec2(t.TransformPoint({p, 0.0f})); };
    std::vector<glm::vec2> out;
    const glm::vec2 o = collider.Offset();
    if (const auto* box = dynamic_cast<const engine::BoxCollider2D*>(&collider)) {
        // The four corners are transformed one by one, so a rotated box yields its true corners.
        const glm::vec2 h = box->Size() * 0.5f;
        for (glm::vec2 c : {glm::vec2(-h.x, -h.y), glm::vec2(h.x, -h.y), glm::vec2(h.x, h.y),
                            glm::vec2(-h.x, h.y)})
            out.push_back(world(o + c));
    } else if (const auto* circle = dynamic_cast<const engine::CircleCollider2D*>(&collider)) {
        // Mirroring makes a scale negative, hence the absolute values, and the larger axis sets
        // the radius: 0.5 under a scale of (-1, 2) becomes 1. The four points are added after the
        // transform, along the world axes, so their bounding box is that of the circle at any
        // rotation.
        const glm::vec3 s = t.LossyScale();
        const float r = circle->Radius() * std::max(std::abs(s.x), std::abs(s.y));
        const glm::vec2 c = world(o);
        for (glm::vec2 d : {glm::vec2(-r, 0), glm::vec2(r, 0), glm::vec2(0, -r), glm::vec2(0, r)})
            out.push_back(c + d);
    } else if (const auto* polygon = dynamic_cast<const engine::PolygonCollider2D*>(&collider)) {
        for (const auto& path : polygon->Paths())
            for (glm::vec2 p : path)
                out.push_back(world(o + p));
    }
    return out;
}

Box BoxOf(const std::vector<glm::vec2>& points) {
    Box b;
    for (glm::vec2 p : points)
        b.Add(p);
    return b;
}

// What a piece (a child of the pattern root) covers over its life, in the slot's space.
struct Piece {
    std::string name;
    Box now;    // as placed
    Box swept;  // over its whole track; empty for a falling piece, which leaves by design
    bool solid = false;
    bool deadly = false;
    bool moves = false;
};

template <class T>
T* OnSelfOrAbove(const engine::GameObject& object, const engine::GameObject& root) {
    // Walks from the object upwards and stops before the root, so the nearest component wins and
    // one on the pattern root itself is not considered.
    for (const engine::GameObject* o = &object; o && o != &root; o = o->Parent())
        if (T* c = o->GetComponent<T>()) return c;
    return nullptr;
}

// The swept box of outline points moved by the first mover on the piece or above it.
// Points are in the slot's space, `origin` the slot's world position.
Box Swept(const engine::GameObject& object, const engine::GameObject& root, glm::vec2 origin,
          const std::vector<glm::vec2>& points, bool* moves, bool* falls) {
    // The movers are tried in a fixed order and the first one found decides the box. The flags are
    // only ever set here, not cleared, because Measure passes the same ones for each collider of a
    // piece: one moving part makes the whole piece count as moving.
    Box b = BoxOf(points);
    if (OnSelfOrAbove<FallingObject>(object, root)) {
        *moves = *falls = true;
        return b;
    }
    if (const auto* patrol = OnSelfOrAbove<ObstacleMoveHorizontal>(object, root)) {
        *moves = true;
        // The points are in the slot's space but the limits are in the world. Only distances from
        // the patrol's own x are used, so the slot's position cancels out.
        const float x = patrol->transform->Position().x;  // the limits are world x
        const float reach = patrol->speed * PATROL_FRAME;
        Box s;
        // For a collider from -1 to 1 on a patrol at x 0 with limits -3 and 3 and speed 3, reach
        // is 0.1 and the box runs from -4.1 to 4.1. The min and max with x keep the starting place
        // inside when it lies beyond a limit.
        s.Add(glm::vec2(b.x0 + std::min(patrol->leftEnd, x) - x - reach, b.y0));
        s.Add(glm::vec2(b.x1 + std::max(patrol->rightEnd, x) - x + reach, b.y1));
        return s;
    }
    if (const auto* shuttle = OnSelfOrAbove<ObstacleMoveForwardBack>(object, root)) {
        *moves = true;
        // TransformVector also applies scale, so the direction is normalised to make the two ends
        // plain distances along it.
        const glm::vec2 up =
            glm::normalize(glm::vec2(shuttle->transform->TransformVector({0, 1, 0})));
        // The track is straight, so the resting box and the points at both ends bound it. A point
        // at height 10 moving straight up, with a forward end of 4 and a backward end of 2, covers
        // 8 to 14.
        Box s = b;
        for (glm::vec2 p : points) {
            s.Add(p + up * shuttle->forwardEnd);
            s.Add(p - up * shuttle->backwardEnd);
        }
        return s;
    }
    if (const auto* rotor = OnSelfOrAbove<ObstacleRotate>(object, root)) {
        *moves = true;
        // The pivot is brought into the slot's space, where the points already are.
        const glm::vec2 c = glm::vec2(rotor->transform->Position()) - origin;
        float r = 0.0f;
        for (glm::vec2 p : points)
            r = std::max(r, glm::length(p - c));
        // A square around the circle drawn by the farthest point: a corner 3 across and 4 up from
        // the pivot gives a radius of 5 and a box of 10 by 10, whatever the angle at the start.
        Box s;
        s.Add(c - glm::vec2(r));
        s.Add(c + glm::vec2(r));
        return s;
    }
    if (OnSelfOrAbove<MovingObstacle>(object, root)) *moves = true;  // kept in view by itself
    return b;
}

// Every piece of an instance placed in `slot`, measured from its colliders and terrain edges.
std::vector<Piece> Measure(const engine::GameObject& instance, const engine::Transform& slot) {
    std::vector<Piece> pieces;
    const glm::vec2 origin = slot.Position();
    for (std::size_t i = 0; i < instance.ChildCount(); ++i) {
        const engine::GameObject& child = *instance.Child(i);
        Piece piece;
        piece.name = child.name;
        bool falls = false;
        std::vector<engine::Collider2D*> colliders;
        child.GetComponentsInChildren(colliders, true);
        for (const engine::Collider2D* collider : colliders) {
            std::vector<glm::vec2> points = Outline(*collider);
            for (glm::vec2& p : points)
                p -= origin;
            piece.now.Include(BoxOf(points));
            piece.swept.Include(
                Swept(*collider->gameObject, instance, origin, points, &piece.moves, &falls));
            piece.solid = piece.solid || !collider->IsTrigger();
            piece.deadly = piece.deadly || OnSelfOrAbove<Death>(*collider->gameObject, instance);
        }
        // The edge strip is centred on the path and reaches further at corners.
        std::vector<engine::PathTerrain*> terrains;
        child.GetComponentsInChildren(terrains, true);
        for (const engine::PathTerrain* terrain : terrains) {
            const float reach = terrain->edgeWidth * 0.5f * engine::PathTerrain::MITER_LIMIT;
            for (glm::vec2 p : terrain->points) {
                const glm::vec2 w = glm::vec2(terrain->transform->TransformPoint({p, 0})) - origin;
                piece.now.Add(w - glm::vec2(reach));
                piece.now.Add(w + glm::vec2(reach));
            }
            piece.swept.Include(piece.now);
        }
        if (falls) piece.swept = Box{};
        pieces.push_back(piece);
    }
    return pieces;
}

// Collects logged lines while alive.
class LogCapture {
public:
    LogCapture() {
        // Lines go into the vector alone and are not passed on to the previous sink. The lambda
        // keeps a pointer to this object, so the destructor has to take it out again.
        previous_ = engine::SetLogSink(
            [this](engine::LogLevel, const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { engine::SetLogSink(previous_); }
    std::vector<std::string> lines;

private:
    engine::LogSink previous_;
};

// The real game scene, its controller holding the shipped pools.
class ShippedPatternsTest : public gametest::GameSceneFixture {
protected:
    static constexpr PT POOLS[] = {PT::START, PT::EASY, PT::NORMAL, PT::HARD, PT::FEVER};
    static const char* Word(PT type) {
        switch (type) {
            case PT::START:
                return "start";
            case PT::EASY:
                return "easy";
            case PT::NORMAL:
                return "normal";
            case PT::HARD:
                return "hard";
            case PT::FEVER:
                return "fever";
        }
        return "";
    }

    void LoadShipped() {
        Load();
        ASSERT_NE(gm, nullptr);
    }

    // An instance in the lowest slot as the stage builder makes one: mirrored or not, then its
    // terrain built.
    engine::GameObject* Place(const GameManager::PatternTemplate& pattern, bool mirrored) {
        engine::Transform* slot = gm->patternLayout[0].Get();
        engine::GameObject* instance = pattern->Instantiate(slot);
        // Set before the terrain is built, so the blocks are made on an instance that is already
        // turned round.
        if (mirrored) instance->transform->SetLocalScale(GameManager::INVERSED_SCALE_X);
        std::vector<engine::PathTerrain*> terrains;
        instance->GetComponentsInChildren(terrains, false);
        GameManager::BuildBlocks(terrains);
        return instance;
    }
};

TEST_F(ShippedPatternsTest, EveryPoolLoadsWithoutAnErrorAndHoldsEnough) {
    LogCapture log;
    LoadShipped();
    // The pools as the controller loaded them, at creation.
    const std::map<PT, std::size_t> least = {
        {PT::START, 10}, {PT::EASY, 12}, {PT::NORMAL, 16}, {PT::HARD, 16}, {PT::FEVER, 12}};
    for (PT type : POOLS)
        EXPECT_GE(gm->PatternPool(type).size(), least.at(type)) << Word(type);
    ASSERT_EQ(gm->patterns_start.size(), 10u);
    for (int n = 1; n <= 10; ++n) {
        const std::string prefix = (n < 10 ? "0" : "") + std::to_string(n) + "_";
        EXPECT_EQ(gm->patterns_start[n - 1]->Name().substr(0, 3), prefix);
    }
    // Placed both ways round and run for a moment: no piece finds its data wanting.
    for (PT type : POOLS)
        for (const auto& pattern : gm->PatternPool(type))
            for (bool mirrored : {false, true})
                engine::Destroy(Place(pattern, mirrored));
    Frames(3);
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

TEST_F(ShippedPatternsTest, EveryPieceKeepsToTheFrameBothWaysRoundOverItsWholeTrack) {
    LoadShipped();
    for (PT type : POOLS) {
        for (const auto& pattern : gm->PatternPool(type)) {
            // Both ways are needed although the frame is symmetric: a patrol's limits are world x
            // and do not turn round with the piece, so a track may fit one way and leave the frame
            // the other.
            for (bool mirrored : {false, true}) {
                engine::GameObject* instance = Place(pattern, mirrored);
                for (const Piece& piece : Measure(*instance, *gm->patternLayout[0].Get())) {
                    const std::string where = std::string(Word(type)) + "/" + pattern->Name() +
                                              "/" + piece.name + (mirrored ? " (mirrored)" : "");
                    // A falling piece has an empty swept box and is judged by its placed box
                    // alone.
                    for (const Box& b : {piece.now, piece.swept}) {
                        if (b.Empty()) continue;
                        EXPECT_GE(b.x0, -HALF_WIDTH - EPS) << where;
                        EXPECT_LE(b.x1, HALF_WIDTH + EPS) << where;
                        EXPECT_GE(b.y0, -EPS) << where;
                        EXPECT_LE(b.y1, HEIGHT + EPS) << where;
                    }
                }
                // Removed at once, not at the end of a frame, because no frame runs in this loop
                // and the instances would otherwise pile up in the slot.
                engine::Runtime::Current().DestroyImmediate(instance);
            }
        }
    }
}

// Solid pieces that stand still either touch, or leave the frog room to pass (between each
// other and beside the walls); and at every height some opening is wide enough.
TEST_F(ShippedPatternsTest, StillSolidPiecesLeaveTheFrogAWayUp) {
    LoadShipped();
    for (PT type : POOLS) {
        for (const auto& pattern : gm->PatternPool(type)) {
            // One way round is enough here: mirroring swaps left and right but changes no width
            // between still pieces.
            engine::GameObject* instance = Place(pattern, false);
            std::vector<Piece> still;
            for (const Piece& piece : Measure(*instance, *gm->patternLayout[0].Get()))
                if (piece.solid && !piece.moves && !piece.now.Empty()) still.push_back(piece);
            const std::string name = std::string(Word(type)) + "/" + pattern->Name();

            for (std::size_t i = 0; i < still.size(); ++i) {
                for (std::size_t j = i + 1; j < still.size(); ++j) {
                    // Touching or overlapping passes, and so does 1.5 or more; a gap of 1.0 fails.
                    // The boxes are measured, not the shapes, so a slanted piece counts with its
                    // full width and height.
                    const float gap = still[i].now.Gap(still[j].now);
                    EXPECT_TRUE(gap <= EPS || gap >= MIN_GAP - EPS)
                        << name << ": " << still[i].name << " and " << still[j].name << " are "
                        << gap << " apart";
                }
                // Beside a wall a narrow slit is allowed as long as the frog cannot enter: 0.5
                // passes, 1.2 fails, 1.5 passes. A piece that reaches into the wall gives a
                // negative gap and passes too.
                for (float wallGap : {still[i].now.x0 + HALF_WIDTH, HALF_WIDTH - still[i].now.x1})
                    EXPECT_TRUE(wallGap < FROG_DIAMETER || wallGap >= MIN_GAP - EPS)
                        << name << ": " << still[i].name << " is " << wallGap << " from a wall";
            }
            // Samples 201 heights, both ends included; 0.25 is exact in binary, so the sum reaches
            // 50 without drift.
            for (float y = 0.0f; y <= HEIGHT; y += 0.25f) {
                std::vector<std::pair<float, float>> spans;
                for (const Piece& piece : still)
                    if (piece.now.y0 <= y && y <= piece.now.y1)
                        spans.emplace_back(piece.now.x0, piece.now.x1);
                // Sorted by left edge, so a single pass from wall to wall meets the openings in
                // order.
                std::sort(spans.begin(), spans.end());
                float x = -HALF_WIDTH, widest = 0.0f;
                for (auto [x0, x1] : spans) {
                    // With spans from -5.4 to -1 and from 0 to 2, the openings are 0, then 1, and
                    // 3.4 remains to the right wall, so this height is open.
                    widest = std::max(widest, x0 - x);
                    // The max matters when a span lies within an earlier one: after -5 to 3, a
                    // span from -2 to 0 must not pull x back and report an opening that is
                    // covered.
                    x = std::max(x, x1);
                }
                // The last opening, up to the right wall. At a height without any piece it is the
                // full 10.8.
                widest = std::max(widest, HALF_WIDTH - x);
                EXPECT_GE(widest, MIN_GAP) << name << " is closed at height " << y;
            }
            engine::Runtime::Current().DestroyImmediate(instance);
        }
    }
}

TEST_F(ShippedPatternsTest, TheSetUsesEveryKindOfPieceAndFeverIsCoinRich) {
    LoadShipped();
    std::map<std::string, int> kinds;
    auto count = [&kinds](const engine::GameObject& root) {
        std::vector<engine::Component*> components;
        root.GetComponentsInChildren(components, true);
        // The checks are independent, so one component may count towards several kinds. Those
        // below the sprite test need the picture's name to tell pieces apart.
        for (const engine::Component* c : components) {
            if (dynamic_cast<const engine::PathTerrain*>(c)) ++kinds["terrain"];
            if (dynamic_cast<const Coin*>(c)) ++kinds["coin"];
            if (dynamic_cast<const JumpingBlock*>(c)) ++kinds["JumpingBlock"];
            if (dynamic_cast<const Creeper*>(c)) ++kinds["Creeper"];
            if (dynamic_cast<const ObstacleMoveHorizontal*>(c)) ++kinds["ObstacleMoveHorizontal"];
            if (dynamic_cast<const ObstacleMoveForwardBack*>(c)) ++kinds["ObstacleMoveForwardBack"];
            if (dynamic_cast<const ObstacleRotate*>(c)) ++kinds["ObstacleRotate"];
            if (dynamic_cast<const SceneObjectRotate*>(c)) ++kinds["SceneObjectRotate"];
            if (dynamic_cast<const FallingObject*>(c)) ++kinds["FallingObject"];
            if (dynamic_cast<const AnimationPlaybackSpeed*>(c)) ++kinds["AnimationPlaybackSpeed"];
            const auto* sprite = dynamic_cast<const engine::SpriteRenderer*>(c);
            if (!sprite) continue;
            const std::string art = sprite->SpriteName();
            const bool deadly = c->gameObject->GetComponent<Death>() != nullptr;
            const auto* box = c->gameObject->GetComponent<engine::BoxCollider2D>();
            // A block is known by its picture and a solid box on the same object; a picture alone,
            // or one with a trigger box, does not count.
            if (art.starts_with("block_") && box && !box->IsTrigger()) ++kinds["block"];
            for (const char* hazard : {"urchin", "thorn", "spike"})
                if (deadly && art.starts_with(hazard)) ++kinds[std::string("Death ") + hazard];
        }
    };
    // Counts on the templates themselves, so nothing has to be placed or destroyed.
    for (PT type : POOLS)
        for (const auto& pattern : gm->PatternPool(type))
            count(pattern->Root());
    // A kind that was never met is created with 0 by the map's operator[], so it fails the check
    // under its own name.
    for (const char* kind :
         {"block", "terrain", "coin", "JumpingBlock", "Creeper", "Death urchin", "Death thorn",
          "Death spike", "ObstacleMoveHorizontal", "ObstacleMoveForwardBack", "ObstacleRotate",
          "SceneObjectRotate", "FallingObject", "AnimationPlaybackSpeed"})
        EXPECT_GT(kinds[kind], 0) << kind;

    // A fever pattern is a rush: many coins, nothing deadly.
    for (const auto& pattern : gm->patterns_fever) {
        // Inactive objects are searched too, so a deadly piece that starts switched off would
        // still be found.
        std::vector<Coin*> coins;
        pattern->Root().GetComponentsInChildren(coins, true);
        std::vector<Death*> deadly;
        pattern->Root().GetComponentsInChildren(deadly, true);
        EXPECT_GE(coins.size(), 12u) << pattern->Name();
        EXPECT_TRUE(deadly.empty()) << pattern->Name();
    }
}

// Deadly pieces share one look: each is drawn with hazard art (and only deadly pieces are), and
// each breathes, its colour dimming a little and coming back within a couple of seconds.
TEST_F(ShippedPatternsTest, EveryDeadlyPieceWearsTheHazardLookAndBreathes) {
    LoadShipped();
    Find("PlayObjects")->SetActive(true);  // as in play: the pieces animate
    const auto hazardArt = [](const std::string& art) {
        return art == "urchin" || art == "thorn" || art == "spike" || art == "spike_strip";
    };
    for (PT type : POOLS) {
        for (const auto& pattern : gm->PatternPool(type)) {
            engine::GameObject* instance = Place(pattern, false);
            std::vector<engine::SpriteRenderer*> sprites;
            instance->GetComponentsInChildren(sprites, true);
            struct Seen {
                engine::SpriteRenderer* sprite;
                float low = 1.0f, high = 0.0f;
            };
            std::vector<Seen> deadly;
            for (engine::SpriteRenderer* sprite : sprites) {
                const bool isDeadly = sprite->gameObject->GetComponent<Death>() != nullptr;
                EXPECT_EQ(hazardArt(sprite->SpriteName()), isDeadly)
                    << pattern->Name() << ": " << sprite->gameObject->Path() << " ("
                    << sprite->SpriteName() << ")";
                if (isDeadly) deadly.push_back({sprite});
            }
            for (int frame = 0; frame < 2 * 60; ++frame) {
                Frames(1);
                for (Seen& seen : deadly) {
                    seen.low = std::min(seen.low, seen.sprite->color.r);
                    seen.high = std::max(seen.high, seen.sprite->color.r);
                }
            }
            for (const Seen& seen : deadly)
                EXPECT_TRUE(seen.low <= 0.85f && seen.high >= 0.97f)
                    << pattern->Name() << ": " << seen.sprite->gameObject->Path()
                    << " does not breathe (" << seen.low << " to " << seen.high << ")";
            engine::Destroy(instance);
        }
    }
}

// A frog thrown straight up the middle meets something in every normal and hard pattern: a
// solid or deadly piece standing in, or moving across, the frog-wide column at x = 0.
TEST_F(ShippedPatternsTest, NormalAndHardPatternsCloseTheMiddle) {
    LoadShipped();
    const float half = FROG_DIAMETER * 0.5f;
    for (PT type : {PT::NORMAL, PT::HARD}) {
        for (const auto& pattern : gm->PatternPool(type)) {
            engine::GameObject* instance = Place(pattern, false);
            bool closed = false;
            for (const Piece& piece : Measure(*instance, *gm->patternLayout[0].Get())) {
                if (!piece.solid && !piece.deadly) continue;
                const Box& b = piece.moves && !piece.swept.Empty() ? piece.swept : piece.now;
                closed = closed || (b.x0 <= -half && b.x1 >= half);
            }
            EXPECT_TRUE(closed) << Word(type) << "/" << pattern->Name()
                                << " leaves the middle open";
            engine::Runtime::Current().DestroyImmediate(instance);
        }
    }
}

// Each kind of mover and contact block is what at least two patterns are about: the pattern's
// name says so, and it has at least two pieces of that kind.
TEST_F(ShippedPatternsTest, EveryMoverAndContactBlockIsTheIdeaOfTwoPatterns) {
    LoadShipped();
    struct Idea {
        const char* kind;
        std::vector<const char*> words;  // in the pattern's name
        int (*count)(const engine::GameObject&);
    };
    auto counter = []<class T>(T*) {
        return +[](const engine::GameObject& root) {
            std::vector<T*> found;
            root.GetComponentsInChildren(found, true);
            return static_cast<int>(found.size());
        };
    };
    const Idea ideas[] = {
        {"sweeper", {"sweeper"}, counter(static_cast<MovingObstacle*>(nullptr))},
        {"shuttle", {"shuttle", "lift"}, counter(static_cast<ObstacleMoveForwardBack*>(nullptr))},
        {"patrol", {"drift", "patrol"}, counter(static_cast<ObstacleMoveHorizontal*>(nullptr))},
        {"rotor", {"rotor", "windmill"}, counter(static_cast<ObstacleRotate*>(nullptr))},
        {"falling",
         {"stone", "pebble", "rockfall", "falling"},
         counter(static_cast<FallingObject*>(nullptr))},
        {"spring", {"spring", "jump"}, counter(static_cast<JumpingBlock*>(nullptr))},
        {"creeper", {"reed"}, counter(static_cast<Creeper*>(nullptr))},
        {"deadly", {"urchin", "thorn", "spike"}, counter(static_cast<Death*>(nullptr))},
    };
    for (const Idea& idea : ideas) {
        std::vector<std::string> about;
        for (PT type : POOLS) {
            for (const auto& pattern : gm->PatternPool(type)) {
                const std::string& name = pattern->Name();
                const bool named =
                    std::any_of(idea.words.begin(), idea.words.end(),
                                [&](const char* w) { return name.find(w) != std::string::npos; });
                if (named && idea.count(pattern->Root()) >= 2) about.push_back(name);
            }
        }
        EXPECT_GE(about.size(), 2u) << idea.kind;
    }
}

}  // namespace
