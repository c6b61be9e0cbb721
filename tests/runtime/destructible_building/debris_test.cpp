/*
 * Breaks a building into pooled debris pieces and checks their placement, mass, impulse and return
 * to the pool. Build makes a pool from the piece prefab and a building with force ranges, runs a
 * frame, then hands the pool to the creator, which refuses to break without one. The tests call
 * BreakBuilding or CreateSingleDebris and inspect the pool's children: active ones are live
 * pieces, and IdleCount tells how many wait for reuse. Random strengths come from a generator
 * reset to a fixed seed, so runs repeat.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/content/content_project.h"
#include "engine/content/scene_loader.h"
#include "engine/core/math.h"
#include "engine/physics/physics_content_types.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/render_content_types.h"
#include "runtime/destructible_building/debris_creator.h"
#include "runtime/destructible_building/debris_pool_object.h"
#include "runtime/destructible_building/destructible_building_settings.h"
#include "runtime/math/random_f.h"
#include "runtime/pools/object_pool/abstract_pool.h"
#include "runtime/runtime_content_types.h"
#include "support/engine_fixture.h"
#include "support/test_paths.h"
#include "support/vector_expectations.h"

using Code::Vantrel::DestructibleBuilding::Runtime::DebrisPoolObject;
using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using testing_support::ExpectNear;
using Vantrel::Runtime::DestructibleBuilding::Messages::DebrisCreator;
using Vantrel::Runtime::DestructibleBuilding::Messages::DestructibleBuildingSettings;
using Vantrel::Runtime::Pools::ObjectPool::AbstractPool;

namespace {

// Kept away from the origin so that a piece placed without the building's offset is noticed.
const Vector3 kDebrisBuildingPosition{10, 5, 0};

// The defaults give 27 cells and 14 pieces, which fit the pool without growth, and no gravity to
// disturb velocities. Scale and mass must remain the first two fields, because the grid test fills
// them by position.
struct DebrisStage {
    Vector3 scale{3, 3, 3};
    float mass = 12;
    int poolSize = 32;
    bool gravity = false;
};

class DebrisTest : public testing_support::EngineTest {
protected:
    DebrisTest() {
        // Registration comes before Build loads the piece prefab, whose components are described
        // in content.
        engine::RegisterPhysicsContentTypes();
        engine::RegisterRenderContentTypes();
        Vantrel::Runtime::RegisterRuntimeContentTypes();
        files_ =
            engine::content::LoadContentProject(std::string(testing_support::SourceDir()) + "/content").files;
        Vantrel::Runtime::Math::RandomF::ResetForTests(7);
    }

    // A pool of inactive piece copies and a building with unit cubes, pushes of 5 to 10 and
    // single throws of 2 to 4, started and given the pool.
    void Build(const DebrisStage& stage) {
        LoadScene([&](engine::Scene&) {
            // The game's own piece template.
            GameObject& piece = engine::content::SceneLoader(*files_).LoadPrefab("prefabs/debris_piece.json");
            piece.GetComponent<engine::Rigidbody>()->useGravity = stage.gravity;
            auto poolObject = piece.GetComponent<DebrisPoolObject>();
            // The template is switched off so its copies start inactive. It is not a child of the
            // pool, so PoolChildren counts the copies alone.
            piece.SetActive(false);
            pool_ = GameObject::Create("DebrisPool")->AddComponent<AbstractPool>();
            pool_->poolObjectTemplate = poolObject;
            pool_->poolSize = stage.poolSize;

            auto building = GameObject::Create("Building");
            building->transform().SetPosition(kDebrisBuildingPosition);
            building->transform().SetLocalScale(stage.scale);
            auto body = building->AddComponent<engine::Rigidbody>();
            // A kinematic body is not moved by forces, so the building stays where the expected
            // offsets are measured from.
            body->SetIsKinematic(true);
            body->SetMass(stage.mass);
            auto settings = building->AddComponent<DestructibleBuildingSettings>();
            settings->pushForce = {5, 10};
            settings->singlePushForce = {2, 4};
            creator_ = building->AddComponent<DebrisCreator>();
        });
        Frames(1);
        creator_->SetPool(*pool_);
    }

    // Returns a snapshot in child order, so TurnOffAll can switch pieces off while looping. It
    // tests activeSelf, not the state in the hierarchy, so pieces under a switched-off pool count
    // as live unless they were turned off themselves.
    std::vector<Ref<DebrisPoolObject>> LivePieces() const {
        std::vector<Ref<DebrisPoolObject>> out;
        for (engine::Transform* child : pool_->transform().children())
            if (child->gameObject().activeSelf())
                out.push_back(child->gameObject().GetComponent<DebrisPoolObject>());
        return out;
    }
    int PoolChildren() const { return pool_->transform().childCount(); }
    // Counts objects in the whole scene, which also catches any created outside the pool.
    std::size_t SceneObjects() { return engine_.activeScene().objects().size(); }
    void TurnOffAll() {
        for (auto& piece : LivePieces()) piece->TurnOff();
    }

    std::shared_ptr<engine::content::ContentFiles> files_;
    Ref<AbstractPool> pool_;
    Ref<DebrisCreator> creator_;
};

struct DebrisGridCase {
    Vector3 scale;
    float mass;
    Vector3 counts;
    // The scale divided by the counts, so the pieces together span the box even when the scale is
    // not whole.
    Vector3 pieceSize;
    // Half the building's mass divided by the sum of the three counts, not by their product: for
    // 3, 3, 3 and mass 12 that is 12 / 9 * 0.5, about 0.67.
    float pieceMass;
    // Cells with an even running index get a piece: 27 cells have indices 0 to 26, of which 14 are
    // even.
    int pieces;
    // The centre of cell 0, which is half a piece in from the box's corner: -1.5 + 0.5 = -1 for a
    // scale of 3.
    Vector3 firstOffset;  // from the building's position
};

TEST_F(DebrisTest, BreakFillsTheBoxWithSizedWeightedPiecesOnEvenCellsEachPushedOnceWithinRange) {
    const DebrisGridCase cases[] = {
        // Checkerboard of x + y + z even.
        {{3, 3, 3}, 12, {3, 3, 3}, {1, 1, 1}, 12.f / 9 * 0.5f, 14, {-1, -1, -1}},
        // An even z count: the whole z = 0 layer and nothing in z = 1.
        {{4, 6, 2}, 12, {4, 6, 2}, {1, 1, 1}, 12.f / 12 * 0.5f, 24, {-1.5f, -2.5f, -0.5f}},
        {{2, 2, 2}, 12, {2, 2, 2}, {1, 1, 1}, 1, 4, {-0.5f, -0.5f, -0.5f}},
        // 2.5 rounds to 2: pieces of 1.25, centred, so the grid still fills the box.
        {{2.5f, 1, 1}, 12, {2, 1, 1}, {1.25f, 1, 1}, 12.f / 4 * 0.5f, 1, {-0.625f, 0, 0}},
    };
    // Three different components reveal swapped axes. The vector is not normalised either: a
    // strength of 6 must give an impulse of (0, 6, 12).
    const Vector3 push{0, 1, 2};
    for (const DebrisGridCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale.x << "," << c.scale.y << "," << c.scale.z);
        Build({c.scale, c.mass});
        ExpectNear(creator_->CubesNumber(), c.counts);
        // One strength is kept for each cell, including those left empty, so it is looked up by
        // cell index and not by piece number.
        ASSERT_EQ(creator_->FullDestructionPushForces().size(),
                  static_cast<std::size_t>(c.counts.x * c.counts.y * c.counts.z));
        creator_->BreakBuilding(push);
        EXPECT_FALSE(creator_->gameObject().activeSelf());
        const auto pieces = LivePieces();
        ASSERT_EQ(static_cast<int>(pieces.size()), c.pieces);
        ExpectNear(pieces.front()->transform().position() - kDebrisBuildingPosition, c.firstOffset);

        std::set<std::tuple<int, int, int>> cells;
        for (const auto& piece : pieces) {
            ExpectNear(piece->transform().localScale(), c.pieceSize);
            EXPECT_FLOAT_EQ(piece->Rigidbody()->mass(), c.pieceMass);
            EXPECT_FALSE(piece->Rigidbody()->isKinematic());
            // Inside the building's box, on a grid cell whose running index is even.
            const Vector3 offset = piece->transform().position() - kDebrisBuildingPosition;
            // Reverses the placement: an offset of -0.625 in a box 2.5 wide becomes 0.625 from the
            // edge, then 0.5 after dividing by 1.25, then cell 0. A piece off the grid gives a
            // fraction, which the comparison with the rounded value catches.
            const Vector3 cell = (offset + c.scale * 0.5f) / c.pieceSize - Vector3(0.5f, 0.5f, 0.5f);
            const Vector3 whole = glm::round(cell);
            ExpectNear(cell, whole);
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_GE(whole[axis], 0);
                EXPECT_LT(whole[axis], c.counts[axis]);
            }
            // z runs fastest and x slowest. In the 3 by 3 by 3 grid, cell (1, 0, 0) has index 9
            // and stays empty, while (1, 0, 1) has index 10 and is filled.
            const int index = static_cast<int>((whole.x * c.counts.y + whole.y) * c.counts.z + whole.z);
            EXPECT_EQ(index % 2, 0);
            EXPECT_TRUE(cells.emplace(int(whole.x), int(whole.y), int(whole.z)).second)
                << "two pieces in one cell";
            // One impulse along the push direction, of the strength drawn for that cell.
            const Vector3 momentum = piece->Rigidbody()->velocity() * c.pieceMass;
            ExpectNear(momentum, push * creator_->FullDestructionPushForces()[index], 1e-3f);
            EXPECT_GE(creator_->FullDestructionPushForces()[index], 5.f);
            EXPECT_LT(creator_->FullDestructionPushForces()[index], 10.f);
        }
    }
}

TEST_F(DebrisTest, FallenPiecesGoBackOnceAndTheNextBreakReusesThem) {
    // The pool holds exactly the 14 pieces this break needs, so any piece not returned would force
    // the next break to create a new one.
    Build({.scale = {3, 3, 3}, .poolSize = 14, .gravity = true});
    creator_->BreakBuilding({1, 0, 0});
    ASSERT_EQ(LivePieces().size(), 14u);
    EXPECT_EQ(pool_->IdleCount(), 0u);

    // A piece already below the height goes back at the first frame that sees it there.
    auto first = LivePieces().front();
    // The other pieces start between y = 4 and y = 6 and cannot fall that far in one frame, so
    // this one alone goes back.
    first->transform().SetPosition({0, -10.5f, 0});
    Frames(1);
    EXPECT_FALSE(first->gameObject().activeSelf());
    EXPECT_TRUE(first->Rigidbody()->isKinematic());
    EXPECT_EQ(pool_->IdleCount(), 1u);
    // Turning it off again, as anything might, does not queue it twice.
    first->TurnOff();
    EXPECT_EQ(pool_->IdleCount(), 1u);

    // At 9.81 units per second squared three seconds is a fall of about 44 units, well beyond the
    // 16.5 from the highest start to the height used above.
    Seconds(3);  // the rest falls through
    EXPECT_TRUE(LivePieces().empty());
    EXPECT_EQ(pool_->IdleCount(), 14u);

    const std::size_t objects = SceneObjects();
    creator_->BreakBuilding({1, 0, 0});
    EXPECT_EQ(LivePieces().size(), 14u);
    EXPECT_EQ(SceneObjects(), objects);
    EXPECT_EQ(PoolChildren(), 14);
    // A reused piece keeps none of its fall: only the new impulse (1 to 2 per unit of mass).
    for (const auto& piece : LivePieces()) EXPECT_LT(std::abs(piece->Rigidbody()->velocity().y), 1e-4f);
}

// Four pieces exist and 14 are needed, so ten are added. They become children of the pool and
// return to it like the original ones.
TEST_F(DebrisTest, ABreakLargerThanThePoolGrowsItByOnePiecePerMissingOne) {
    Build({.scale = {3, 3, 3}, .poolSize = 4});
    ASSERT_EQ(PoolChildren(), 4);
    creator_->BreakBuilding({0, 0, 1});
    EXPECT_EQ(LivePieces().size(), 14u);
    EXPECT_EQ(PoolChildren(), 14);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
    TurnOffAll();
    EXPECT_EQ(pool_->IdleCount(), 14u);
}

TEST_F(DebrisTest, AThousandBreaksOnAWarmPoolMakeNoNewObjects) {
    Build({.scale = {4, 4, 4}, .poolSize = 8});
    // 4 by 4 by 4 gives 64 cells, half of them filled. The object count is taken after this growth
    // so that the loop has to run without any.
    creator_->BreakBuilding({0, 1, 0});  // warms the pool up to the 32 pieces a break needs
    TurnOffAll();
    const std::size_t objects = SceneObjects();
    for (int i = 0; i < 1000; ++i) {
        // The building has been inactive since the first break; the creator still answers direct
        // calls.
        creator_->BreakBuilding({0, 1, 0});
        // Most rounds follow each other within a single frame, so reuse cannot depend on a frame
        // passing in between.
        if (i % 100 == 0) Frames(1);
        TurnOffAll();
    }
    EXPECT_EQ(SceneObjects(), objects);
    EXPECT_EQ(PoolChildren(), 32);
    EXPECT_EQ(pool_->IdleCount(), 32u);
}

TEST_F(DebrisTest, SingleDebrisStartsAtTheBuildingAndIsNeverThrownDownwards) {
    Build({});
    // Zero and negative counts are accepted and produce no pieces.
    for (int none : {0, -3}) creator_->CreateSingleDebris(none);
    EXPECT_TRUE(LivePieces().empty());

    // Forty is more than the default pool of 32, so this also makes the pool grow.
    creator_->CreateSingleDebris(40);
    const auto pieces = LivePieces();
    ASSERT_EQ(pieces.size(), 40u);
    bool sideways = false;
    for (const auto& piece : pieces) {
        ExpectNear(piece->transform().position(), kDebrisBuildingPosition);
        const Vector3 impulse = piece->Rigidbody()->velocity() * piece->Rigidbody()->mass();
        // A direction may be drawn anywhere in the unit sphere, but its vertical part must never
        // end up negative.
        EXPECT_GE(impulse.y, 0.f);
        EXPECT_LT(glm::length(impulse), 4.f);  // inside the unit sphere times at most 4
        sideways = sideways || std::abs(impulse.x) > 0.1f;
    }
    EXPECT_TRUE(sideways);  // the directions are drawn, not all straight up
}

TEST_F(DebrisTest, DisabledPiecesGoBackDestroyedOnesDoNotAndMissingPartsAreReported) {
    Build({.poolSize = 14});
    creator_->BreakBuilding({1, 0, 0});
    // Switching the pool off disables the pieces under it, and each hands itself back. Switching
    // it on again must not bring them back to life.
    pool_->gameObject().SetActive(false);
    pool_->gameObject().SetActive(true);
    EXPECT_TRUE(LivePieces().empty());
    EXPECT_EQ(pool_->IdleCount(), 14u);

    // A live piece destroyed by anything is not handed back: the pool never gives out a dead one.
    creator_->BreakBuilding({1, 0, 0});
    engine::Destroy(LivePieces().front()->gameObject());
    // The frame lets the destruction take effect before the remaining 13 pieces are returned.
    Frames(1);
    TurnOffAll();
    EXPECT_EQ(pool_->IdleCount(), 13u);
    // Takes out the full idle count, so a dead piece anywhere in the queue would be met.
    for (int i = 0; i < 13; ++i) EXPECT_TRUE(pool_->Get()->gameObject().alive());

    // No settings: start logs it once.
    LoadScene([&](engine::Scene&) {
        auto building = GameObject::Create("Building");
        building->AddComponent<engine::Rigidbody>();
        building->AddComponent<DebrisCreator>();
    });
    // The second frame would reveal a message repeated after start.
    Frames(2);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "IDestructibleBuildingSettings"), 1);

    // No pool set: the break is refused before the building is hidden.
    Ref<DebrisCreator> unpooled;
    LoadScene([&](engine::Scene&) {
        auto building = GameObject::Create("Building");
        building->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        building->AddComponent<DestructibleBuildingSettings>();
        unpooled = building->AddComponent<DebrisCreator>();
    });
    Frames(1);
    EXPECT_THROW(unpooled->BreakBuilding({1, 0, 0}), engine::MissingReferenceError);
    EXPECT_TRUE(unpooled->gameObject().activeSelf());
}

}  // namespace
