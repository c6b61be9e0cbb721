/*
 * Turns gizmo commands into line vertices and checks the result, two vertices to a segment. The
 * tests pass their commands through Lines, which starts from an empty vector, so indices into the
 * result count from the first command's first vertex. One test checks vertex counts and command
 * order, the other the geometry of the wire sphere and wire cube.
 */
#include "engine/render/gizmo_lines.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <set>
#include <tuple>
#include <vector>

namespace {

using engine::Color;
using engine::GizmoCommand;
using engine::GizmoLineVertex;
using engine::Vector3;

std::vector<GizmoLineVertex> Lines(std::vector<GizmoCommand> commands) {
    std::vector<GizmoLineVertex> out;
    engine::AppendGizmoLines(commands, out);
    return out;
}

TEST(GizmoLines, EachShapeGivesItsSegmentsInCommandOrderAndSolidsGiveNone) {
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    struct Case {
        GizmoCommand command;
        std::size_t vertices;
    };
    // A wire sphere is 3 circles of 32 segments, so 3 * 32 * 2 = 192 vertices; a cube has 12
    // edges, so 24. Solid kinds must add no vertices at all.
    const Case cases[] = {
        {{GizmoCommand::Kind::Line, {0, 0, 0}, {1, 2, 3}, 0, red}, 2},
        {{GizmoCommand::Kind::WireSphere, {0, 0, 0}, {}, 1, red}, 3 * 32 * 2},
        {{GizmoCommand::Kind::WireCube, {0, 0, 0}, {1, 1, 1}, 0, red}, 12 * 2},
        {{GizmoCommand::Kind::Sphere, {0, 0, 0}, {}, 1, red}, 0},
        {{GizmoCommand::Kind::Cube, {0, 0, 0}, {1, 1, 1}, 0, red}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Lines({c.command}).size(), c.vertices);

    const auto both = Lines({{GizmoCommand::Kind::Line, {0, 0, 0}, {1, 2, 3}, 0, red},
                             {GizmoCommand::Kind::Line, {5, 5, 5}, {6, 6, 6}, 0, blue}});
    ASSERT_EQ(both.size(), 4u);
    EXPECT_EQ(both[1].position, Vector3(1, 2, 3));
    EXPECT_EQ(both[1].color, red);
    // Vertices 0 and 1 belong to the first line, so index 2 is where the second one starts.
    EXPECT_EQ(both[2].position, Vector3(5, 5, 5));
    EXPECT_EQ(both[3].color, blue);
}

TEST(GizmoLines, AWireSphereIsThreeClosedCirclesOfItsRadiusAndAWireCubeTheEdgesOfItsBox) {
    const Vector3 centre(1, 2, 3);
    const auto sphere = Lines({{GizmoCommand::Kind::WireSphere, centre, {}, 0.5f, Color::White()}});
    for (std::size_t i = 0; i < sphere.size(); ++i) {
        EXPECT_NEAR(glm::length(sphere[i].position - centre), 0.5f, 1e-5f);
        // Segments chain: each starts where the one before ended, within a circle of 32.
        if (i % 2 == 0 && (i / 2) % 32 != 0) {
            EXPECT_NEAR(glm::length(sphere[i].position - sphere[i - 1].position), 0, 1e-5f);
        }
    }
    // Segment 31 is the last of the first circle and its end is vertex 2 * 31 + 1 = 63.
    EXPECT_NEAR(glm::length(sphere[63].position - sphere[0].position), 0, 1e-5f) << "the first circle closes";

    // The size is the full extent: {2, 4, 6} puts each corner (1, 2, 3) away from the centre.
    const auto cube = Lines({{GizmoCommand::Kind::WireCube, centre, {2, 4, 6}, 0, Color::White()}});
    std::set<std::tuple<float, float, float>> corners;
    for (std::size_t i = 0; i < cube.size(); i += 2) {
        const Vector3 d = glm::abs(cube[i + 1].position - cube[i].position);
        const int axes = (d.x > 0) + (d.y > 0) + (d.z > 0);
        EXPECT_EQ(axes, 1) << "an edge runs along one axis";
        for (const auto& v : {cube[i], cube[i + 1]}) {
            const Vector3 off = glm::abs(v.position - centre);
            EXPECT_EQ(off, Vector3(1, 2, 3));
            corners.insert({v.position.x, v.position.y, v.position.z});
        }
    }
    // The 24 edge ends must fall on 8 distinct corners; the set drops the repeats.
    EXPECT_EQ(corners.size(), 8u);
}

}  // namespace
