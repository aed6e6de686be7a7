/*
 * Parses a goals file line by line into a Route, where the first word of each line picks a goal
 * kind, its numbers are range-checked and the rest of the line becomes the description. Lines
 * under a route setting that does not match the asked-for route are checked the same way but not
 * kept. Goals go into out.goals in file order, while choose and battle lines fill out.choices and
 * out.battles instead. A repeat block is copied out its count times when its end is reached, and
 * each copy's check is pointed past the last copy. The first bad line stops the read with
 * "path:line: reason" in *error.
 */
#include "tools/playthrough/RouteGoals.h"

#include "gamedata/GameData.h"

#include <fstream>
#include <sstream>

namespace {

// Builds "path:line: what" so that callers can simply return fail(...); error is written through
// without a check, so it must not be null.
bool fail(std::string* error, const std::string& path, int line, const std::string& what) {
    *error = path + ":" + std::to_string(line) + ": " + what;
    return false;
}

}  // namespace

bool loadRoute(const std::string& path, int route, Route& out, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        *error = "cannot read the goals file " + path;
        return false;
    }
    // Reset only once the file has opened, so an unreadable file leaves out as it was; a later
    // parse error leaves the goals read so far in it.
    out = Route{};
    int forRoute = 0;  // 0: the lines hold for both routes
    // An open repeat block: where its goals start, its count and level.
    int blockStart = -1, blockCount = 0, blockLine = 0;
    // The file line of each kept choose, parallel to out.choices, used for the choicesBefore count
    // after the read.
    std::vector<int> choiceLines;
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        // Everything from the first '#' is dropped, so a description can never contain '#'; a line
        // left empty is skipped by the next check.
        const size_t hash = text.find('#');
        if (hash != std::string::npos) text.erase(hash);
        std::istringstream line(text);
        std::string word;
        if (!(line >> word)) continue;
        int a = 0, b = 0;
        if (word == "route") {
            // Route lines are taken before mine is worked out and are refused inside a block,
            // which keeps mine the same from repeat to end.
            if (!(line >> a) || a < 0 || a > 2) return fail(error, path, number, "route wants 0, 1 or 2");
            if (blockStart >= 0) return fail(error, path, number, "route inside a repeat block");
            forRoute = a;
            continue;
        }
        // Lines for the other route are still fully validated, so a bad line fails the load for
        // both routes, but nothing from them is added.
        const bool mine = forRoute == 0 || forRoute == route;
        if (word == "repeat") {
            std::string until;
            if (!(line >> a) || a < 1 || a > 50 || !(line >> until) || until != "until" || !(line >> b) || b < 1 || b > 99)
                return fail(error, path, number, "repeat wants a count 1-50, 'until' and a level 1-99");
            if (blockStart >= 0) return fail(error, path, number, "repeat blocks do not nest");
            // Set even when the block is not kept; end then copies nothing, because mine is false
            // there too.
            blockStart = static_cast<int>(out.goals.size());
            blockCount = a;
            blockLine = number;
            // The check heads the body with the block's level; its jump stays 0 until end fills it
            // in.
            if (mine) out.goals.push_back(RouteGoal{GoalKind::Check, 0, -1, b, 0, -1, -1, -1, 0, "the level of the block", number});
            continue;
        }
        if (word == "end") {
            if (blockStart < 0) return fail(error, path, number, "end without repeat");
            if (mine) {
                // The block is written out count times, each copy headed by
                // its check; every check jumps past the last copy.
                const std::vector<RouteGoal> body(out.goals.begin() + blockStart, out.goals.end());
                // body is a separate copy because inserting a vector's own range into itself is
                // not allowed. For example, a check plus two goals starting at index 5 with count
                // 3 becomes nine goals at 5 to 13, and the checks at 5, 8 and 11 all get jump 14.
                for (int n = 1; n < blockCount; ++n) out.goals.insert(out.goals.end(), body.begin(), body.end());
                const int after = static_cast<int>(out.goals.size());
                // This also covers the first copy's check; blocks do not nest, so no other check
                // lies in this range.
                for (size_t g = static_cast<size_t>(blockStart); g < out.goals.size(); ++g)
                    if (out.goals[g].kind == GoalKind::Check) out.goals[g].jump = after;
            }
            blockStart = -1;
            continue;
        }
        if (word == "pull") {
            int row = 0, col = 0;
            // row and col are either both -1 (any cell) or both within 0-59; a single -1 fails.
            if (!(line >> a >> b >> row >> col) || a < 0 || a >= 130 || b < 0 || b >= 150 || row < -1 || row >= 60 ||
                col < -1 || col >= 60 || (row < 0) != (col < 0))
                return fail(error, path, number, "pull wants a map, a lever's slot and the cell to pull it from (-1 -1: any)");
            std::string what;
            // The rest of the line, after leading blanks, is the description; a missing one leaves
            // it empty.
            std::getline(line >> std::ws, what);
            if (what.empty()) return fail(error, path, number, "pull wants a description");
            if (mine) out.goals.push_back(RouteGoal{GoalKind::Pull, a, b, 0, 0, row, col, -1, 0, what, number});
            continue;
        }
        if (word == "ask") {
            int option = 0;
            // The option is kept in level, as the Ask kind expects.
            if (!(line >> a >> b >> option) || a < 0 || a >= 130 || b < 0 || b >= 150 || option < 0 || option > 19)
                return fail(error, path, number, "ask wants a map, a slot and an option 0-19");
            std::string what;
            std::getline(line >> std::ws, what);
            if (what.empty()) return fail(error, path, number, "ask wants a description");
            if (mine) out.goals.push_back(RouteGoal{GoalKind::Ask, a, b, option, 0, -1, -1, -1, 0, what, number});
            continue;
        }
        if (word == "cell") {
            int row = 0, col = 0;
            if (!(line >> a >> row >> col) || a < 0 || a >= 130 || row < 0 || row >= 60 || col < 0 || col >= 60)
                return fail(error, path, number, "cell wants a map and a cell's row and column");
            std::string what;
            std::getline(line >> std::ws, what);
            if (what.empty()) return fail(error, path, number, "cell wants a description");
            if (mine) out.goals.push_back(RouteGoal{GoalKind::Cell, a, -1, 0, 0, row, col, -1, 0, what, number});
            continue;
        }
        if (word == "wear") {
            int unit = 0, slot = 0, stone = 0;
            // The unit runs from 1 to below kUnitCount and the stone from 1 to kStoneFlagCount.
            // The stone goes into level, the stone slot into slot and the unit into value.
            if (!(line >> a >> unit >> slot >> stone) || a < 0 || a >= 130 || unit < 1 || unit >= kUnitCount || slot < 0 ||
                slot > 1 || stone < 1 || stone > kStoneFlagCount)
                return fail(error, path, number, "wear wants a map, a unit, a stone slot (0 or 1) and a stone (1-8)");
            std::string what;
            std::getline(line >> std::ws, what);
            if (what.empty()) return fail(error, path, number, "wear wants a description");
            if (mine) out.goals.push_back(RouteGoal{GoalKind::Wear, a, slot, stone, 0, -1, -1, -1, unit, what, number});
            continue;
        }
        if (word == "equip") {
            if (!(line >> a) || a < 0 || a >= 130) return fail(error, path, number, "equip wants a map number");
            std::string what;
            std::getline(line >> std::ws, what);
            if (what.empty()) return fail(error, path, number, "equip wants a description");
            if (mine) out.goals.push_back(RouteGoal{GoalKind::Equip, a, -1, 0, 0, -1, -1, -1, 0, what, number});
            continue;
        }
        if (word == "walk" || word == "arrive" || word == "inn" || word == "grind" || word == "duel" || word == "outfit" ||
            word == "chest") {
            if (!(line >> a) || a < 0 || a >= 130) return fail(error, path, number, word + " wants a map number");
            // Walk, inn, duel, outfit and chest read a slot of 0-149 into b, grind reads a level
            // there instead, and arrive reads nothing.
            const bool slotted = word != "arrive" && word != "grind";
            if (slotted && (!(line >> b) || b < 0 || b >= 150))
                return fail(error, path, number, word + " wants a slot number after the map");
            if (word == "grind" && (!(line >> b) || b < 1 || b > 99))
                return fail(error, path, number, "grind wants a level 1-99 after the map");
            // An arrival may wait for a story flag: "FLAG:VALUE" after the map.
            int flag = -1, value = 0;
            if (word == "arrive") {
                // The position is saved so that a first token with no colon can be given back. In
                // "arrive 12 1:3 At the gate" the flag is 1 and the value 3, while "arrive 12 At
                // the gate" rewinds and keeps "At the gate" as the description.
                const std::streampos at = line.tellg();
                std::string token;
                char colon = 0;
                std::istringstream pair;
                if (line >> token && token.find(':') != std::string::npos) {
                    pair.str(token);
                    if (!(pair >> flag >> colon >> value) || colon != ':' || flag < 0 || flag >= 1000 || value < 0 ||
                        value > 255)
                        return fail(error, path, number, "arrive wants FLAG:VALUE with a flag 0-999 and a value 0-255");
                } else {
                    line.clear();
                    line.seekg(at);
                }
            }
            std::string what;
            std::getline(line >> std::ws, what);
            if (what.empty()) return fail(error, path, number, word + " wants a description");
            // Inn, duel, outfit and chest only change the kind of this walk goal and keep its
            // slot; arrive and grind are built anew.
            RouteGoal goal{GoalKind::Walk, a, b, 0, 0, -1, -1, -1, 0, what, number};
            if (word == "arrive") goal = RouteGoal{GoalKind::Arrive, a, -1, 0, 0, -1, -1, flag, value, what, number};
            if (word == "inn") goal.kind = GoalKind::Inn;
            if (word == "duel") goal.kind = GoalKind::Duel;
            if (word == "outfit") goal.kind = GoalKind::Outfit;
            if (word == "chest") goal.kind = GoalKind::Chest;
            if (word == "grind") goal = RouteGoal{GoalKind::Grind, a, -1, b, 0, -1, -1, -1, 0, what, number};
            if (mine) out.goals.push_back(goal);
        } else if (word == "reload") {
            std::string what;
            std::getline(line >> std::ws, what);
            if (what.empty()) return fail(error, path, number, "reload wants a description");
            if (mine) out.goals.push_back(RouteGoal{GoalKind::Reload, 0, -1, 0, 0, -1, -1, -1, 0, what, number});
        } else if (word == "bosssave") {
            // Enemy groups are 0-127, the same range as battle; the group is kept in level.
            if (!(line >> a) || a < 0 || a >= 128) return fail(error, path, number, "bosssave wants an enemy group");
            std::string what;
            std::getline(line >> std::ws, what);
            if (what.empty()) return fail(error, path, number, "bosssave wants a description");
            if (blockStart >= 0) return fail(error, path, number, "a boss save inside a repeat block");
            if (mine) out.goals.push_back(RouteGoal{GoalKind::BossSave, 0, -1, a, 0, -1, -1, -1, 0, what, number});
        } else if (word == "staffroll") {
            std::string what;
            std::getline(line >> std::ws, what);
            if (what.empty()) return fail(error, path, number, "staffroll wants a description");
            if (mine) out.goals.push_back(RouteGoal{GoalKind::StaffRoll, -1, -1, 0, 0, -1, -1, -1, 0, what, number});
        } else if (word == "heal") {
            // The share in per cent is kept in level, with a fixed description.
            if (!(line >> a) || a < 10 || a > 90) return fail(error, path, number, "heal wants a share of 10-90 per cent");
            if (mine) out.goals.push_back(RouteGoal{GoalKind::Heal, 0, -1, a, 0, -1, -1, -1, 0, "heal", number});
        } else if (word == "stock") {
            // Item 0 is refused while a count of 0 is allowed; the item goes into level and the
            // count into value.
            if (!(line >> a >> b) || a <= 0 || a >= kItemCount || b < 0 || b > 99)
                return fail(error, path, number, "stock wants an item and a count of 0-99");
            if (mine) out.goals.push_back(RouteGoal{GoalKind::Stock, 0, -1, a, 0, -1, -1, -1, b, "stock", number});
        } else if (word == "skills") {
            std::string how;
            line >> how;
            if (how != "strongest" && how != "first") return fail(error, path, number, "skills wants strongest or first");
            // Strongest is stored as level 1 and first as 0, with the word itself as the
            // description.
            if (mine)
                out.goals.push_back(RouteGoal{GoalKind::Skills, 0, -1, how == "strongest" ? 1 : 0, 0, -1, -1, -1, 0, how, number});
        } else if (word == "choose") {
            // Choices go into out.choices and not into out.goals, so a repeat could not copy them.
            if (blockStart >= 0) return fail(error, path, number, "a choice inside a repeat block");
            if (!(line >> a) || a < 0 || a > 9) return fail(error, path, number, "choose wants an option 0-9");
            if (mine) {
                out.choices.push_back(a);
                choiceLines.push_back(number);
            }
        } else if (word == "battle") {
            if (!(line >> a) || a < 0 || a >= 128) return fail(error, path, number, "battle wants an enemy group");
            // A battle only adds its group to out.battles; it makes no goal and records no line.
            if (mine) out.battles.push_back(a);
        } else {
            return fail(error, path, number, "unknown word '" + word + "'");
        }
    }
    if (blockStart >= 0) return fail(error, path, blockLine, "repeat without end");
    // The choose lines above each goal: a run that starts at a goal (a boss
    // save's) starts at the choice after them.
    for (RouteGoal& goal : out.goals)
        for (int at : choiceLines) goal.choicesBefore += at < goal.line ? 1 : 0;
    // A route left with only choose and battle lines, or with none kept, fails here, reported at
    // the file's last line.
    if (out.goals.empty()) return fail(error, path, number, "no goals for route " + std::to_string(route));
    return true;
}
