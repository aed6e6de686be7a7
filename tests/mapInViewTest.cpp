// The map walk's check of the player in view (tools/mapc/MapInView.h): on a
// plain with a tall block raised on the camera's side of one cell, the
// player set down on that cell is not seen whole and is named; a cell listed
// as still hidden passes, and a listed cell the player is seen on asks to be
// taken off the list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "field/FieldMap.h"
#include "field/FieldState.h"
#include "tools/mapc/MapInView.h"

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
