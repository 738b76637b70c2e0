/*
 * Tests collisions between two models of each style, the shape cache kept per application time,
 * the pass over category pairs that runs collision lists, the checks that collision definitions
 * add, and the stop response that moves a model back. Templates come from AddTemplate and live
 * clones from Spawn. TestPair compares two models directly, while CheckCollisions and Step go
 * through the checks in ModelContext.CollisionChecks. Hits are observed through records added to
 * OnCollision lists and logged in TRecordEvent::Log.
 */
#include "models/collision.h"

#include <gmock/gmock.h>

#include <string>

#include "models/collision_shape.h"
#include "tests/models/models_fixture.h"
#include "models/live_models.h"

namespace vanu::test {
namespace {

using testing::ElementsAre;

// The inputs for one model in a pairwise case; Turn and ScaleX default to an unturned, unscaled
// model.
struct TShapeSetup {
  uint8_t Style;
  TRectF Size;         // x, y, z, w
  TVector3F Position;
  float Turn = 0;      // Rotation.z
  float ScaleX = 1;
};

class CollisionTest : public ModelsTest {
 protected:
  // Fills a template directly, so TestPair can compare models that never went live.
  TModel* Shaped(const TShapeSetup& setup) {
    TModel* model = AddTemplate();
    model->CollisionShape = setup.Style;
    model->CollisionSize = setup.Size;
    model->Position = setup.Position;
    model->Rotation.z = setup.Turn;
    model->Scale.x = setup.ScaleX;
    return model;
  }
  // A live clone of category `category`: a Rect2D of 1 x 1 at `position`
  // unless its style and size are changed afterwards.
  TModel* LiveBox(uint8_t category, TVector3F position) {
    // Each call adds a template of its own in that category and spawns one clone of it.
    TModel* model = AddTemplate(category);
    model->CollisionSize = {1, 1, 0, 0};
    TModel* live = Spawn(model);
    live->Position = position;
    return live;
  }
  TCollisionChecks& Checks() { return *ModelContext.CollisionChecks; }
};

TEST_F(CollisionTest, StylePairsCollideAsTheirTestSaysWhicheverModelIsTested) {
  struct Case {
    const char* Name;
    TShapeSetup A, B;
    bool Collide;
  };
  // Sizes as the numbers show them: a rect or square of size 2 spans 1 on either side of its
  // centre, so two of them at distance 2 only touch. Spheres and circles take Size.x as their
  // radius, and a box of size 1 spans 1 on either side. Touching counts as a hit only for box
  // against box and sphere against box.
  const Case cases[] = {
      {"rects touching", {0, {2, 2, 0, 0}, {0, 0, 0}}, {0, {2, 2, 0, 0}, {2, 0, 0}}, false},
      {"rects overlapping", {0, {2, 2, 0, 0}, {0, 0, 0}}, {0, {2, 2, 0, 0}, {1.999f, 0, 0}}, true},
      {"rects apart in y", {0, {2, 2, 0, 0}, {0, 0, 0}}, {0, {2, 2, 0, 0}, {0, 3, 0}}, false},
      {"spheres touching", {1, {1, 0, 0, 0}, {0, 0, 0}}, {1, {1, 0, 0, 0}, {2, 0, 0}}, false},
      {"spheres overlapping", {1, {1, 0, 0, 0}, {0, 0, 0}}, {1, {1, 0, 0, 0}, {0, 0, 1.9f}}, true},
      {"sphere touching box", {1, {1, 0, 0, 0}, {2, 0, 0}}, {2, {1, 1, 1, 0}, {0, 0, 0}}, true},
      {"sphere off a box corner", {1, {1, 0, 0, 0}, {1.8f, 1.8f, 0}}, {2, {1, 1, 1, 0}, {0, 0, 0}}, false},
      {"sphere above a box", {1, {1, 0, 0, 0}, {0, 0, 3}}, {2, {1, 1, 1, 0}, {0, 0, 0}}, false},
      {"boxes touching", {2, {1, 1, 1, 0}, {0, 0, 0}}, {2, {1, 1, 1, 0}, {2, 0, 0}}, true},
      {"boxes apart", {2, {1, 1, 1, 0}, {0, 0, 0}}, {2, {1, 1, 1, 0}, {0, 0, 2.001f}}, false},
      {"rect and circle never", {0, {2, 2, 0, 0}, {0, 0, 0}}, {4, {1, 0, 0, 0}, {0, 0, 0}}, false},
      {"rect and sphere never", {0, {2, 2, 0, 0}, {0, 0, 0}}, {1, {1, 0, 0, 0}, {0, 0, 0}}, false},
      {"style 5 never", {5, {2, 2, 2, 2}, {0, 0, 0}}, {5, {2, 2, 2, 2}, {0, 0, 0}}, false},
      {"circles overlapping", {4, {1, 0, 0, 0}, {0, 0, 0}}, {4, {1, 0, 0, 0}, {1.9f, 0, 5}}, true},
      {"circles touching", {4, {1, 0, 0, 0}, {0, 0, 0}}, {4, {1, 0, 0, 0}, {0, 2, 0}}, false},
      {"scaled circle", {4, {0.5f, 0, 0, 0}, {0, 0, 0}, 0, 2}, {4, {1, 0, 0, 0}, {1.9f, 0, 0}}, true},
      {"square beside square", {3, {2, 2, 0, 0}, {0, 0, 0}}, {3, {2, 2, 0, 0}, {1.9f, 0, 0}}, true},
      {"square apart", {3, {2, 2, 0, 0}, {0, 0, 0}}, {3, {2, 2, 0, 0}, {2.1f, 0, 0}}, false},
      {"turned square reaching", {3, {2, 2, 0, 0}, {0, 0, 0}}, {3, {2, 2, 0, 0}, {2.3f, 0, 0}, 0.125f}, true},
      {"turned square short", {3, {2, 2, 0, 0}, {0, 0, 0}}, {3, {2, 2, 0, 0}, {2.5f, 0, 0}, 0.125f}, false},
      {"scaled square", {3, {2, 2, 0, 0}, {0, 0, 0}, 0, 2}, {3, {2, 2, 0, 0}, {2.9f, 0, 0}}, true},
      {"circle at a side", {3, {2, 2, 0, 0}, {0, 0, 0}}, {4, {0.5f, 0, 0, 0}, {1.4f, 0, 0}}, true},
      {"circle off a side", {3, {2, 2, 0, 0}, {0, 0, 0}}, {4, {0.5f, 0, 0, 0}, {0, -1.6f, 0}}, false},
      {"circle at a corner", {3, {2, 2, 0, 0}, {0, 0, 0}}, {4, {0.5f, 0, 0, 0}, {1.3f, 1.3f, 0}}, true},
      {"circle off a corner", {3, {2, 2, 0, 0}, {0, 0, 0}}, {4, {0.5f, 0, 0, 0}, {1.4f, 1.4f, 0}}, false},
      {"circle inside", {3, {2, 2, 0, 0}, {0, 0, 0}}, {4, {0.1f, 0, 0, 0}, {0.5f, 0.5f, 0}}, true},
      {"circle by a turned side", {3, {2, 2, 0, 0}, {0, 0, 0}, 0.125f}, {4, {0.5f, 0, 0, 0}, {1.8f, 0, 0}}, true},
  };
  // Worked cases: (1.8, 1.8) lies about 1.13 from the box corner (1, 1), beyond radius 1. Circles
  // ignore z, so z 5 still overlaps. A radius of 0.5 scaled by 2 reaches 1, and 1.9 < 2. A square
  // scaled by 2 has a half-width of 2, and 2 + 1 = 3 > 2.9. The circle centres (1.3, 1.3) and
  // (1.4, 1.4) lie 0.42 and 0.57 from the corner (1, 1), against a radius of 0.5.
  for (const Case& c : cases) {
    TModel* a = Shaped(c.A);
    TModel* b = Shaped(c.B);
    EXPECT_EQ(TestPair(a, b), c.Collide) << c.Name;
    EXPECT_EQ(TestPair(b, a), c.Collide) << c.Name << ", reversed";
  }
}

TEST_F(CollisionTest, ShapeIsComputedOncePerApplicationTime) {
  TModel* a = Shaped({0, {2, 2, 0, 0}, {0, 0, 0}});
  TModel* b = Shaped({0, {2, 2, 0, 0}, {1, 0, 0}});
  EXPECT_TRUE(TestPair(a, b));
  b->Position.x = 5;
  EXPECT_TRUE(TestPair(a, b));  // the same Time: the cached shape
  // Advancing Time makes the next test recompute b's shape at x 5, too far from a.
  App->Time += 0.1f;
  EXPECT_FALSE(TestPair(a, b));
}

TEST_F(CollisionTest, EveryPairOfACategoryIsTestedOnceAndEachHitRunsFourLists) {
  TModel* models[3];
  for (int32_t i = 0; i < 3; ++i) {
    // The boxes at 0, 0.1 and 0.2 all overlap, so each of the pairs 0-1, 0-2 and 1-2 hits.
    models[i] = LiveBox(0, {0.1f * i, 0, 0});
    auto* state = MakeAs<TModelState>(35, models[i]->States);
    models[i]->CurrentState = state;
    // Tag i comes from the model's own list, and tag 10 + i from its current state's list.
    AddRecord(models[i]->OnCollision, i);
    AddRecord(state->OnCollision, 10 + i);
  }
  DefineCollision(Checks(), 0, 0, caReportOnly);
  CheckCollisions(Checks());
  // Each hit runs the first model's list, then its state's list, then the same two for the other
  // model; the pairs come in the order 0-1, 0-2, 1-2.
  EXPECT_THAT(RecordedTags(), ElementsAre(0, 10, 1, 11, 0, 10, 2, 12, 1, 11, 2, 12));
  // The third entry, tag 1, is logged with models[1], the model whose list ran.
  EXPECT_EQ(TRecordEvent::Log[2].second, models[1]);
}

TEST_F(CollisionTest, ModelsAskedToGoAreSkippedOnBothSides) {
  TModel* gone = LiveBox(1, {});
  TModel* tested = LiveBox(1, {});
  TModel* goneCandidate = LiveBox(2, {});
  TModel* candidate = LiveBox(2, {});
  for (TModel* m : {gone, tested, goneCandidate, candidate}) AddRecord(m->OnCollision, m->Category);
  // Once removed before the pass, gone and goneCandidate must be skipped both as the tested model
  // and as the candidate.
  RemoveModel(*ModelContext.Models, gone);
  RemoveModel(*ModelContext.Models, goneCandidate);
  DefineCollision(Checks(), 1, 2, caReportOnly);
  CheckCollisions(Checks());
  ASSERT_EQ(TRecordEvent::Log.size(), 2u);
  EXPECT_EQ(TRecordEvent::Log[0].second, tested);
  EXPECT_EQ(TRecordEvent::Log[1].second, candidate);
  // After the candidate's list ran, OtherCategory is left at 1, the tested model's category.
  EXPECT_EQ(App->OtherCategory, 1);
}

TEST_F(CollisionTest, CategoryAndStyleOutsideTheirRangesNeverCollide) {
  LiveBox(0, {});
  // Style 200 is out of range, so no pair among the three boxes can collide; the first box keeps
  // its default style.
  LiveBox(0, {})->CollisionShape = 200;
  TModel* last = LiveBox(0, {});
  last->CollisionShape = 200;
  AddRecord(last->OnCollision, 1);
  // The first three definitions name categories out of range; they give no hits and add no
  // category lists, as the count of 1 shows.
  DefineCollision(Checks(), -1, 0, caStopMovement);
  DefineCollision(Checks(), 0, 256, caStopMovement);
  DefineCollision(Checks(), 2147483647, -2147483647 - 1, caReportOnly);
  DefineCollision(Checks(), 0, 0, caReportOnly);
  CheckCollisions(Checks());
  EXPECT_TRUE(TRecordEvent::Log.empty());
  EXPECT_EQ(CategoryListCount(*ModelContext.Models), 1);
}

TEST_F(CollisionTest, DefineCollisionCommandAddsACheckEachTimeItRuns) {
  auto* define = MakeAs<TDefineCollision>(88, App->OnUpdate);
  define->CategoryA = 3;
  define->CategoryB = 1;
  define->Action = caStopMovement;
  // Running the command twice adds two identical checks; they are not merged.
  define->Execute();
  define->Execute();
  ASSERT_EQ(Checks().Checks.size(), 2u);
  EXPECT_EQ(Checks().Checks[1].CategoryA, 3);
  EXPECT_EQ(Checks().Checks[1].Action, caStopMovement);
  EXPECT_EQ(CategoryListCount(*ModelContext.Models), 4);  // lists up to category 3 exist
}

// The stop response, through whole frames: the mover (category 0, 1 x 1)
// starts at Start with Velocity; Rect2D walls of category 1 (a wall of size
// zero is no wall) stand in its way.
TEST_F(CollisionTest, StopMovementMovesBackAlongTheAxisThatEndsTheCollision) {
  struct Case {
    const char* Name;
    TVector3F Start, Velocity;
    TRectF WallSize;
    TVector3F Wall;
    TRectF SecondWallSize;
    TVector3F SecondWall;
    TVector3F ExpectedPosition, ExpectedVelocity;
    bool StillOverlaps;
  };
  // In the diagonal case one frame takes the mover from x 0.7 to 1.1 and from y 0 to 0.1, which is
  // a tenth of its velocity. Its right edge at 1.6 then passes the wall's left edge at 1.5. Moving
  // back in x alone frees it, so only x is undone and Velocity.x becomes 0.
  const Case cases[] = {
      // Diagonally into a wall that only blocks x: back in x, y kept.
      {"diagonal", {0.7f, 0, 0}, {4, 1, 0}, {1, 100, 0, 0}, {2, 0, 0}, {}, {},
       {0.7f, 0.1f, 0}, {0, 1, 0}, false},
      // Moving back in z changes no 2D shape: back completely, stopped.
      {"z only", {0, 0, 0}, {0, 0, 5}, {1, 1, 0, 0}, {0.5f, 0, 0}, {}, {},
       {0, 0, 0}, {0, 0, 0}, true},
      // Diagonally into an inner corner: each axis alone still hits a wall.
      {"corner", {1.6f, 1.6f, 0}, {-5, -5, 0}, {2, 100, 0, 0}, {0, 0, 0}, {100, 2, 0, 0}, {0, 0, 0},
       {1.6f, 1.6f, 0}, {0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    TModel* wall = LiveBox(1, c.Wall);
    wall->CollisionSize = c.WallSize;
    // In the corner case both walls reach up to 1. The mover starts at 1.6 and moves by -0.5 per
    // axis, ending with edges from 0.6 to 1.6, so it overlaps both walls.
    LiveBox(1, c.SecondWall)->CollisionSize = c.SecondWallSize;
    TModel* mover = LiveBox(0, c.Start);
    mover->Velocity = c.Velocity;
    DefineCollision(Checks(), 0, 1, caStopMovement);
    Step();
    EXPECT_EQ(mover->Position.x, c.ExpectedPosition.x) << c.Name;
    EXPECT_EQ(mover->Position.y, c.ExpectedPosition.y) << c.Name;
    EXPECT_EQ(mover->Position.z, c.ExpectedPosition.z) << c.Name;
    EXPECT_EQ(mover->Velocity.x, c.ExpectedVelocity.x) << c.Name;
    EXPECT_EQ(mover->Velocity.y, c.ExpectedVelocity.y) << c.Name;
    EXPECT_EQ(mover->Velocity.z, c.ExpectedVelocity.z) << c.Name;
    EXPECT_EQ(TestPair(mover, wall), c.StillOverlaps) << c.Name << ": the cached shape follows the move";
    // Clearing the models, running a zero-length frame and clearing the checks gives each case a
    // scene of its own.
    RemoveAllModels(*ModelContext.Models);
    Step(0);
    Checks().Checks.clear();
  }
}

// The re-test includes the tested model itself, so within one category a
// StopMovement check moves it back along all axes and stops it.
TEST_F(CollisionTest, StopMovementWithinOneCategoryAlwaysStopsTheModel) {
  // After one frame the mover spans -0.3 to 0.7 in x and overlaps the other box's 0 to 1, so the
  // check fires; the other box has no velocity and stays where it is.
  TModel* mover = LiveBox(0, {-0.8f, 0, 0});
  mover->Velocity = {5, 1, 0};  // into the other box; moving back in x alone would free it
  TModel* other = LiveBox(0, {0.5f, 0, 0});
  DefineCollision(Checks(), 0, 0, caStopMovement);
  Step();
  EXPECT_EQ(mover->Position.x, -0.8f);
  EXPECT_EQ(mover->Position.y, 0.0f);
  EXPECT_EQ(mover->Velocity.y, 0.0f);
  EXPECT_EQ(other->Position.x, 0.5f);
}

}  // namespace
}  // namespace vanu::test
