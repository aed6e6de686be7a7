// The map walk's check of the player in view (tools/mapc/MapInView.h): on a
// plain with a tall block raised on the camera's side of one cell, the
// player set down on that cell is not seen whole and is named; a cell listed
// as still hidden passes, and a listed cell the player is seen on asks to be
// taken off the list.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "field/FieldMap.h"
#include "field/FieldState.h"
#include "tools/mapc/MapInView.h"
#include "tools/mapc/WallCut.h"

namespace {

// An open plain of height 1 with a block of height 8 on the two columns
// before (20, 20), toward the camera.
void buildPlain() {
    resetFieldState();
    resetFieldMap();
    for (int r = 0; r < kMapRows; ++r)
        for (int c = 0; c < kMapColumns; ++c) gMapCells[r][c] = MapCell{0, 1.0f, 1, 0, 1, 0, 0};
    for (int r = 17; r <= 23; ++r)
        for (int c = 17; c <= 18; ++c) gMapCells[r][c] = MapCell{1, 8.0f, 1, 0, 1, 0, 0};
}

}  // namespace

TEST(MapInView, NamesACellBehindABlockAndKeepsItsListTrue) {
    struct Case {
        const char* what;
        std::vector<mapwalk::StillHidden> listed;
        std::vector<std::string> wanted;  // the start of each fault line
    };
    const Case cases[] = {
        {"nothing listed", {}, {"map 5: the player on (20, 20) is not seen whole: "}},
        {"the hidden cell listed", {{5, "the block stays", {{20, 20}}}}, {}},
        {"a seen cell listed",
         {{5, "the block stays", {{20, 20}, {30, 40}}}},
         {"map 5: (30, 40), listed as hidden (the block stays), is seen now"}},
        {"another map's list", {{6, "the block stays", {{20, 20}}}}, {"map 5: the player on (20, 20)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        buildPlain();
        mapwalk::InViewJudge judge(5, &c.listed);
        judge.judgeCells({{20, 20}, {30, 40}}, "");
        const std::vector<std::string> faults = judge.faults();
        ASSERT_EQ(faults.size(), c.wanted.size());
        for (std::size_t i = 0; i < faults.size(); ++i) EXPECT_EQ(faults[i].rfind(c.wanted[i], 0), 0u) << faults[i];
    }
}

// A state named in the faults tells which state of a map's gates or water
// hides the cell.
TEST(MapInView, NamesTheStateACellIsHiddenIn) {
    buildPlain();
    mapwalk::InViewJudge judge(5, nullptr);
    judge.judgeCells({{30, 40}}, "mechanism state 0");
    judge.judgeCells({{20, 20}}, "mechanism state 3");
    const std::vector<std::string> faults = judge.faults();
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("(mechanism state 3)"), std::string::npos) << faults[0];
}

// The list of cells still hidden reads one map a line with its reason; a
// line without cells or without a reason is an error named by its number.
TEST(MapInView, ReadsTheListOfCellsStillHidden) {
    std::vector<std::string> errors;
    const std::vector<mapwalk::StillHidden> list = mapwalk::readStillHidden(
        "# a comment\n\n62 43,23 44,10 # the shop row stands before the back street\n62 # no cells\n70 5,5\n130 1,1 # x\n",
        errors);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].map, 62);
    EXPECT_EQ(list[0].why, "the shop row stands before the back street");
    EXPECT_EQ(list[0].cells, (std::vector<mapwalk::Cell>{{43, 23}, {44, 10}}));
    EXPECT_EQ(errors, (std::vector<std::string>{"line 4: wants MAP ROW,COL ... # reason",
                                                "line 5: wants MAP ROW,COL ... # reason",
                                                "line 6: wants MAP ROW,COL ... # reason"}));
}

// The near walls cut low (tools/mapc/WallCut.h): a room whose near and right
// walls stand 3 above its floor hides the cells along them; the cut lowers
// just those wall cells, a little above the floor, and leaves standing the
// cells a figure stands on, a gate's cell and a floor the player walks on.
TEST(MapInView, CutsTheWallsInFrontOfTheFloorAndKeepsWhatMustStand) {
    resetFieldState();
    resetFieldMap();
    const MapCell floor{0, 1.0f, 1, 0, 1, 0, 0}, wall{1, 4.0f, 12, 0, 1, 0, 0};
    for (int r = 10; r <= 31; ++r)
        for (int c = 10; c <= 31; ++c)
            gMapCells[r][c] = (c == 10 || r == 31) ? wall : (r == 10 || c == 31) ? wall : floor;
    gMapCells[20][10].floorColumn = 14, gMapCells[20][10].floorRow = 3;  // a blue gate in the near wall
    gMapCells[24][10].blocked = 0;                                          // a ledge the player walks on
    std::set<mapwalk::Cell> walked;
    for (int r = 11; r <= 30; ++r)
        for (int c = 11; c <= 30; ++c) walked.insert({r, c});

    mapwalk::InViewJudge before(5);
    before.judgeCells(walked, "");
    ASSERT_GT(before.hiddenCount(), 20u) << "the fixture's walls hide the cells along them";

    const std::set<mapwalk::Cell> figures{{15, 10}};
    const std::vector<mapwalk::WallCut> cuts = mapwalk::cutNearWalls(walked, figures);
    ASSERT_FALSE(cuts.empty());
    for (const mapwalk::WallCut& cut : cuts) {
        EXPECT_TRUE(cut.col == 10 || cut.row == 31) << "only the near and right walls: " << cut.row << "," << cut.col;
        EXPECT_GT(cut.height, 1.0f);
        EXPECT_LT(cut.height, 4.0f);
    }
    for (const mapwalk::Cell& kept : {mapwalk::Cell{15, 10}, {20, 10}, {24, 10}})
        EXPECT_EQ(gMapCells[kept.first][kept.second].height, 4.0f) << kept.first << "," << kept.second;
    EXPECT_EQ(gMapCells[10][20].height, 4.0f) << "the far wall stands";

    // What is hidden now is hidden by the kept cells, or by the wall cells
    // beside them, whose cut would bare a kept cell's taller side to a cell
    // that was seen.
    mapwalk::InViewJudge after(5);
    after.judgeCells(walked, "");
    EXPECT_LT(after.hiddenCount() * 2, before.hiddenCount());
    for (const std::string& fault : after.faults()) {
        int row = -1, col = -1;
        ASSERT_EQ(std::sscanf(fault.c_str() + fault.rfind("cell ("), "cell (%d, %d)", &row, &col), 2) << fault;
        EXPECT_EQ(col, 10) << fault;
        EXPECT_TRUE(std::abs(row - 15) <= 1 || std::abs(row - 20) <= 1 || std::abs(row - 24) <= 1) << fault;
    }

    // The lines for the map source cover each cut once, in rectangles.
    const std::vector<std::string> lines = mapwalk::heightLines(cuts);
    EXPECT_LT(lines.size(), cuts.size());
    EXPECT_EQ(mapwalk::heightLines({{5, 7, 1.5f}, {6, 7, 1.5f}, {5, 8, 1.5f}, {6, 8, 1.5f}, {7, 7, 2.0f}}),
              (std::vector<std::string>{"height 1.5 rows 5-6 cols 7-8", "height 2 rows 7-7 cols 7-7"}));
}
