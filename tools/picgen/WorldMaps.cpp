// The world map and its stone maps (event pictures 0-15, bitmaps 180-194 and
// 196), and a painting of a stone map for each moment the story shows one,
// all from content/pictures/worldmap.txt.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "tools/picgen/Characters.h"
#include "tools/picgen/Picture.h"
#include "tools/picgen/Scenery.h"
#include "tools/picgen/TextPainter.h"

namespace picgen {

namespace {

using pic::Image;
using pic::Rgb;

// Eight stones: a stonemap line's states hold one digit per stone, and stone lines must number
// them 1 to 8, each exactly once.
constexpr int kStones = 8;
// Where the message window begins while the story talks over a map: every
// dot, label, marker and way stays above it.
constexpr int kMessageWindowTop = 340;
// The way's colour is used for its dots, arrow head, goal ring and goal name, the ship marker and
// the route label.
const Rgb kWayColour = pic::rgb(220, 40, 40);
const Rgb kGreyMarker = pic::rgb(128, 128, 128);
const Rgb kInk = pic::rgb(40, 30, 20);

// Hands a string's bytes to the painter as UTF-8 text; the pointer lasts only as long as the
// string, so callers pass names held in the static world map.
const char8_t* U(const std::string& s) { return reinterpret_cast<const char8_t*>(s.c_str()); }

struct Point {
    double x = 0, y = 0;
};

// One stonemap line of worldmap.txt, together with the grey and way lines that follow it.
struct StoneMapPainting {
    // Event picture 2 to 15; its first painting also becomes bitmap 180 + picture, or 196 for
    // picture 15.
    int picture = 0;
    std::string states;  // one digit per stone 1-8
    // 0 paints no route label; 1 or 2 paints ルート１ or ルート２.
    int route = 0;
    // Names of spots, each painted as a grey diamond.
    std::vector<std::string> greys;
    // wayFrom is a place or a spot, wayTo always a place; an empty wayTo means the painting has no
    // way.
    std::string wayFrom, wayTo;
    double wayBow = 0;  // how far the way's arc bows to its traveller's right
};

struct WorldMap {
    struct Land {
        // A land is a soft oval centred at (x, y) with radii rx and ry, owned by the named
        // country.
        double x, y, rx, ry;
        std::string country;
    };
    struct Country {
        Rgb colour;
        std::string label;
        Point at;
    };
    struct Place {
        Point at;
        std::string name;
    };
    struct Stone {
        std::string element;
        Rgb colour;
        Point at;
    };
    std::vector<Land> lands;
    // Keyed by the country line's name, which is also the word a land line names; a land whose
    // country has no entry keeps its plain colour.
    std::map<std::string, Country> countries;
    std::vector<Place> places;
    // Index k holds stone k + 1.
    Stone stones[kStones];
    // Named points that grey markers and way starts can use.
    std::map<std::string, Point> spots;
    std::vector<StoneMapPainting> paintings;
};

// Reports the file line (0 when the file cannot be opened) and ends the program with status 1, so
// any bad line stops picgen.
[[noreturn]] void refuse(int line, const std::string& why) {
    std::fprintf(stderr, "picgen: worldmap.txt line %d: %s\n", line, why.c_str());
    std::exit(1);
}

// strtod must use up the whole word: "12x" and "" are refused, while "1e2" reads as 100.
double number(const std::string& word, int line) {
    char* end = nullptr;
    const double v = std::strtod(word.c_str(), &end);
    if (word.empty() || *end != '\0') refuse(line, "\"" + word + "\" is no number");
    return v;
}

// A point on the map above the message window.
Point pointOnMap(const std::string& x, const std::string& y, int line) {
    // Example: (5, 100) is refused for x below 10, and (300, 328) for y at or below the window's
    // top minus 12.
    const Point p{number(x, line), number(y, line)};
    if (p.x < 10 || p.x > 630 || p.y < 10 || p.y >= kMessageWindowTop - 12)
        refuse(line, "(" + x + ", " + y + ") lies off the map or under the message window");
    return p;
}

// Each line is a kind word and its arguments split on whitespace; blank lines and lines starting
// with '#' are skipped. A stonemap line opens a painting that the following grey and way lines
// fill in.
WorldMap readWorldMap() {
    WorldMap w;
    std::ifstream in(contentDir() + "/worldmap.txt");
    if (!in) refuse(0, "cannot be read");
    bool stoneSeen[kStones] = {};
    // Points at the last painting; it is taken again from back() after every push_back, so growing
    // the vector does not leave it pointing at old storage.
    StoneMapPainting* painting = nullptr;
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::vector<std::string> f;
        for (std::string s; words >> s;) f.push_back(s);
        if (f.empty()) continue;
        const std::string& kind = f[0];
        // n counts the kind word too, which is why the message says n - 1 words.
        const auto need = [&](std::size_t n) {
            if (f.size() != n) refuse(lineNumber, kind + " takes " + std::to_string(n - 1) + " words");
        };
        if (kind == "land") {
            need(6);
            w.lands.push_back({number(f[1], lineNumber), number(f[2], lineNumber), number(f[3], lineNumber),
                               number(f[4], lineNumber), f[5]});
        } else if (kind == "country") {
            need(6);
            // A second country line with the same name replaces the first.
            w.countries[f[1]] = {parseHex(f[2]), f[3], pointOnMap(f[4], f[5], lineNumber)};
        } else if (kind == "place") {
            need(4);
            w.places.push_back({pointOnMap(f[1], f[2], lineNumber), f[3]});
        } else if (kind == "stone") {
            need(6);
            // A fractional number is cut toward zero, so "2.7" names stone 2.
            const int n = static_cast<int>(number(f[1], lineNumber));
            if (n < 1 || n > kStones) refuse(lineNumber, "no stone " + f[1]);
            w.stones[n - 1] = {f[2], parseHex(f[3]), pointOnMap(f[4], f[5], lineNumber)};
            stoneSeen[n - 1] = true;
        } else if (kind == "spot") {
            need(4);
            w.spots[f[1]] = pointOnMap(f[2], f[3], lineNumber);
        } else if (kind == "stonemap") {
            need(4);
            StoneMapPainting p;
            p.picture = static_cast<int>(number(f[1], lineNumber));
            p.states = f[2];
            p.route = static_cast<int>(number(f[3], lineNumber));
            if (p.picture < 2 || p.picture > 15) refuse(lineNumber, "stone maps are pictures 2-15");
            if (p.states.size() != kStones || p.states.find_first_not_of("012") != std::string::npos)
                refuse(lineNumber, "the states are eight digits 0, 1 or 2");
            if (p.route < 0 || p.route > 2) refuse(lineNumber, "the route is 0, 1 or 2");
            // The same picture may be painted for different states, but never twice for the same
            // states, since the two would share a file name.
            for (const StoneMapPainting& other : w.paintings)
                if (other.picture == p.picture && other.states == p.states)
                    refuse(lineNumber, "picture " + f[1] + " is painted twice for " + f[2]);
            w.paintings.push_back(p);
            painting = &w.paintings.back();
        } else if (kind == "grey" || kind == "way") {
            // Grey and way lines belong to the nearest stonemap above them.
            if (painting == nullptr) refuse(lineNumber, kind + " before any stonemap");
            // What a painting names stands above it in the file.
            const auto isPlace = [&](const std::string& name) {
                for (const WorldMap::Place& p : w.places)
                    if (p.name == name) return true;
                return false;
            };
            if (kind == "grey") {
                need(2);
                const auto spot = w.spots.find(f[1]);
                if (spot == w.spots.end()) refuse(lineNumber, "no spot " + f[1] + " above");
                // A grey marker at exactly a held stone's point (state '1') is refused; only
                // stones already read are compared.
                for (int k = 0; k < kStones; ++k)
                    if (painting->states[k] == '1' && stoneSeen[k] && w.stones[k].at.x == spot->second.x &&
                        w.stones[k].at.y == spot->second.y)
                        refuse(lineNumber, "a grey marker on stone " + std::to_string(k + 1) + ", which is held");
                painting->greys.push_back(f[1]);
            } else {
                // Three words give a straight way; a fourth gives its bow.
                if (f.size() != 3 && f.size() != 4) refuse(lineNumber, "way takes a start, a goal and maybe a bow");
                if (!isPlace(f[2])) refuse(lineNumber, "the way's goal " + f[2] + " is no place above");
                if (!isPlace(f[1]) && !w.spots.count(f[1]))
                    refuse(lineNumber, "the way's start " + f[1] + " is no place or spot above");
                // A second way line under the same stonemap replaces the first.
                painting->wayFrom = f[1];
                painting->wayTo = f[2];
                painting->wayBow = f.size() == 4 ? number(f[3], lineNumber) : 0;
            }
        } else {
            refuse(lineNumber, "unknown line \"" + kind + "\"");
        }
    }
    // Checked after the whole file, so the reported line is the file's last line.
    for (int k = 0; k < kStones; ++k)
        if (!stoneSeen[k]) refuse(lineNumber, "stone " + std::to_string(k + 1) + " is missing");
    return w;
}

const WorldMap& worldMap() {
    // Read on first use and shared by every later call; a bad file ends the program at that first
    // use.
    static const WorldMap m = readWorldMap();
    return m;
}

// With two places of one name, the first in the file wins.
const WorldMap::Place* placeNamed(const std::string& name) {
    for (const WorldMap::Place& p : worldMap().places)
        if (p.name == name) return &p;
    return nullptr;
}

// A place's dot, else a spot (readWorldMap has checked that it is one).
Point pointNamed(const std::string& name) {
    if (const WorldMap::Place* p = placeNamed(name)) return p->at;
    // spots.at throws when the name is neither; readWorldMap refuses such names before painting.
    return worldMap().spots.at(name);
}

// Land strength at a point, and the country that owns it.
double landAt(double x, double y, std::string* country) {
    // Each land gives exp(-1.6 d²), d being the distance scaled by the radii: 1 at its centre,
    // about 0.20 on its oval's edge. The strongest land wins and names the country, and the wobble
    // then shifts the result by at most 0.11.
    double best = 0;
    for (const auto& l : worldMap().lands) {
        double dx = (x - l.x) / l.rx, dy = (y - l.y) / l.ry;
        double v = std::exp(-(dx * dx + dy * dy) * 1.6);
        if (v > best) {
            best = v;
            if (country) *country = l.country;
        }
    }
    // A wobbly coast.
    best += 0.06 * std::sin(x * 0.09 + std::sin(y * 0.05) * 3) + 0.05 * std::sin(y * 0.11 + x * 0.03);
    return best;
}

enum class MapStyle { Plain, Countries, Stones };

TextStyle placeStyle(Rgb colour) {
    TextStyle ps;
    ps.size = 13;
    ps.bold = true;
    ps.colour = colour;
    ps.outline = 1;
    ps.outlineColour = pic::rgb(250, 240, 210);
    return ps;
}

void paintPlace(Image& img, const WorldMap::Place& p, Rgb ink) {
    img.fillEllipse(p.at.x, p.at.y, 4, 4, pic::rgb(60, 30, 20));
    img.fillEllipse(p.at.x, p.at.y, 2.5, 2.5, pic::rgb(250, 230, 160));
    paintText(img, static_cast<int>(p.at.x) + 6, static_cast<int>(p.at.y) - 16, U(p.name), placeStyle(ink));
}

void paintLand(Image& img, MapStyle style) {
    const WorldMap& m = worldMap();
    // Parchment sea and land.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            std::string country;
            double v = landAt(x, y, &country);
            Rgb c;
            // Below 0.32 is sea: depth grows from 0 at the shore to 1 at v = -0.01 or less, so v =
            // 0.1 gives 0.66; the band from 0.27 to 0.32 is lightened as shallows.
            if (v < 0.32) {
                double depth = std::min(1.0, (0.32 - v) * 3);
                c = pic::mix(pic::rgb(120, 170, 210), pic::rgb(40, 80, 150), depth);
                if (v > 0.27) c = pic::mix(c, pic::rgb(200, 230, 240), 0.5);
            } else {
                // Land goes from green to brown as v rises, full brown from v of about 0.99.
                Rgb land = pic::mix(pic::rgb(150, 180, 100), pic::rgb(120, 100, 70), std::min(1.0, (v - 0.32) * 1.5));
                if (style == MapStyle::Countries) {
                    auto it = m.countries.find(country);
                    if (it != m.countries.end()) land = pic::mix(land, it->second.colour, 0.75);
                }
                c = land;
                if (v < 0.35) c = pic::shade(c, 0.75);  // coastline
            }
            img.set(x, y, c);
        }
    // Paper frame and grid.
    for (int x = 0; x < 640; x += 64) img.line(x, 0, x, 480, pic::rgb(255, 255, 255), 1, 0.15);
    for (int y = 0; y < 480; y += 64) img.line(0, y, 640, y, pic::rgb(255, 255, 255), 1, 0.15);
    img.frameRect(0, 0, 640, 480, pic::rgb(90, 60, 30), 6);
    img.frameRect(6, 6, 628, 468, pic::rgb(220, 190, 120), 2);
    // Compass.
    img.fillPolygon({590, 40, 598, 70, 590, 64, 582, 70}, pic::rgb(200, 40, 40));
    TextStyle cs;
    cs.size = 14;
    cs.bold = true;
    cs.colour = pic::rgb(60, 40, 20);
    paintTextCentred(img, 590, 30, u8"N", cs);
    if (style == MapStyle::Countries) {
        TextStyle ts;
        ts.size = 18;
        ts.bold = true;
        ts.colour = pic::rgb(255, 255, 255);
        ts.outline = 2;
        ts.outlineColour = kInk;
        for (const auto& [key, c] : m.countries)
            paintTextCentred(img, static_cast<int>(c.at.x), static_cast<int>(c.at.y), U(c.label), ts);
    }
}

void paintPlaces(Image& img) {
    for (const auto& p : worldMap().places) paintPlace(img, p, kInk);
}

// A diamond of half-width r standing on (x, y): the lower half is all `fill`,
// so a look at (x, y + r / 2) tells a lit stone from a grey one.
void paintDiamond(Image& img, Point at, double r, Rgb fill, double shine) {
    // The ink copy is drawn 1.5 pixels larger first so it shows as an outline; the diamond is 1.5
    // r high from centre to tip, and the shine covers only its upper right quarter.
    const double x = at.x, y = at.y;
    img.fillPolygon({x, y - r * 1.5 - 1.5, x + r + 1.5, y, x, y + r * 1.5 + 1.5, x - r - 1.5, y}, kInk);
    img.fillPolygon({x, y - r * 1.5, x + r, y, x, y + r * 1.5, x - r, y}, fill);
    img.fillPolygon({x, y - r * 1.5, x + r, y, x, y}, pic::rgb(255, 255, 255), shine);
}

// The way to the next goal: an arc of dots from its start to the goal's dot,
// bowed `wayBow` pixels to the traveller's right (left when negative), and
// under the places' names; then an arrow head at its end and the goal
// ringed and named in the way's colour (paintWayEnd).
struct WayArc {
    Point from, to;
    double dx, dy, length, nx, ny, bow;
    // t runs from 0 at the start to 1 at the goal; sin(t π) makes the bow zero at both ends and
    // full at t = 0.5.
    Point along(double t) const {
        const double b = std::sin(t * M_PI) * bow;
        return Point{from.x + dx * t + nx * b, from.y + dy * t + ny * b};
    }
    // The ring around the goal has radius 9, so stopping 11 pixels short keeps the arrow tip
    // outside it; a way of 110 pixels stops at t = 0.9.
    double stop() const { return 1.0 - 11.0 / length; }  // short of the goal's ring
};

WayArc wayArc(const StoneMapPainting& p) {
    WayArc a;
    a.from = pointNamed(p.wayFrom);
    a.to = placeNamed(p.wayTo)->at;
    a.dx = a.to.x - a.from.x;
    a.dy = a.to.y - a.from.y;
    // At least 1, so a way whose start and goal coincide divides by no zero.
    a.length = std::max(1.0, std::hypot(a.dx, a.dy));
    // Screen y runs down: (-dy, dx) points to the traveller's right.
    a.nx = -a.dy / a.length;
    a.ny = a.dx / a.length;
    a.bow = p.wayBow;
    return a;
}

void paintWayDots(Image& img, const StoneMapPainting& p) {
    const WayArc a = wayArc(p);
    // Dots start 8 pixels from the start and step 9 pixels along the straight line. Example:
    // length 90 gives t from 0.089 in steps of 0.1 while t < 0.858, which is eight dots.
    for (double t = 8.0 / a.length; t < a.stop() - 0.02; t += 9.0 / a.length) {
        const Point q = a.along(t);
        img.fillEllipse(q.x, q.y, 2.6, 2.6, pic::rgb(255, 250, 230));
        img.fillEllipse(q.x, q.y, 2.0, 2.0, kWayColour);
    }
}

void paintWayEnd(Image& img, const StoneMapPainting& p) {
    const WayArc a = wayArc(p);
    // A way from a spot (the ship at sea) marks where the party is.
    if (placeNamed(p.wayFrom) == nullptr) {
        img.fillEllipse(a.from.x, a.from.y, 6, 6, kWayColour);
        img.fillEllipse(a.from.x, a.from.y, 3.5, 3.5, pic::rgb(255, 250, 230));
    }
    // The head's back lies 12 pixels before the tip, and its base reaches 6 pixels to each side of
    // it.
    const Point tip = a.along(a.stop()), back = a.along(a.stop() - 12.0 / a.length);
    const double ax = tip.x - back.x, ay = tip.y - back.y, al = std::max(1e-6, std::hypot(ax, ay));
    const double ux = ax / al, uy = ay / al;
    img.fillPolygon({tip.x, tip.y, back.x - uy * 6, back.y + ux * 6, back.x + uy * 6, back.y - ux * 6}, kWayColour);
    // The goal's ring is about 79 small dots on a circle of radius 9.
    for (double t = 0; t < 2 * M_PI; t += 0.08)
        img.fillEllipse(a.to.x + std::cos(t) * 9, a.to.y + std::sin(t) * 9, 1.6, 1.6, kWayColour);
    // Repaints the goal's dot and name in the way's colour over the ink that paintPlaces laid.
    paintPlace(img, *placeNamed(p.wayTo), kWayColour);
}

// Order matters: the way's dots go under the places so names stay readable, and its end goes over
// them. A null painting gives the map with only its title and key.
void paintStoneMap(Image& img, const StoneMapPainting* p) {
    paintLand(img, MapStyle::Stones);
    if (p != nullptr && !p->wayTo.empty()) paintWayDots(img, *p);
    paintPlaces(img);
    if (p != nullptr && !p->wayTo.empty()) paintWayEnd(img, *p);
    TextStyle ts;
    ts.size = 22;
    ts.bold = true;
    ts.colour = pic::rgb(255, 250, 220);
    ts.outline = 2;
    ts.outlineColour = pic::rgb(60, 30, 20);
    paintText(img, 24, 18, u8"魔硝石の在りか", ts);
    // The key: a lit stone is in the party's hands, a grey one where the
    // story says a stone lies.
    img.fillRect(500, 290, 124, 46, pic::rgb(250, 240, 210), 0.85);
    img.frameRect(500, 290, 124, 46, pic::rgb(120, 90, 50));
    paintDiamond(img, {514, 302}, 5, worldMap().stones[0].colour, 0.5);
    paintDiamond(img, {514, 324}, 5, kGreyMarker, 0.2);
    const TextStyle ks = placeStyle(kInk);
    paintText(img, 526, 294, u8"手元の魔硝石", ks);
    paintText(img, 526, 316, u8"石のありか", ks);
    if (p == nullptr) return;
    if (p->route) {
        TextStyle rs;
        rs.size = 20;
        rs.bold = true;
        rs.colour = kWayColour;
        rs.outline = 2;
        rs.outlineColour = pic::rgb(255, 250, 230);
        paintText(img, 24, 50, p->route == 1 ? u8"ルート１" : u8"ルート２", rs);
    }
    // Greys go before the held stones, so they never cover a lit one.
    for (const std::string& name : p->greys) paintDiamond(img, worldMap().spots.at(name), 7, kGreyMarker, 0.2);
    // The glows first, so that no glow tints a neighbour's stone.
    for (int k = 0; k < kStones; ++k)
        if (p->states[k] == '1') {
            const WorldMap::Stone& s = worldMap().stones[k];
            img.fillEllipse(s.at.x, s.at.y, 14, 14, s.colour, 0.4);
        }
    for (int k = 0; k < kStones; ++k)
        if (p->states[k] == '1') paintDiamond(img, worldMap().stones[k].at, 9, worldMap().stones[k].colour, 0.5);
}

}  // namespace

// A number outside 1 to 8 gets the grey marker's colour.
pic::Rgb stoneColour(int stone) {
    if (stone < 1 || stone > kStones) return pic::rgb(128, 128, 128);
    return worldMap().stones[stone - 1].colour;
}

// Every map is a 1024 x 512 job that is not keyed; it is painted in the top-left 640 x 480, and
// extendEdges fills the rest.
void addWorldMaps(Jobs& jobs) {
    const auto job = [&](int id, std::string fileName, std::function<void(Image&)> paint) {
        jobs.push_back({id, 1024, 512, false,
                        [paint](Image& img) {
                            paint(img);
                            extendEdges(img, 640, 480);
                        },
                        std::move(fileName)});
    };
    // Bitmap 180 is the plain map and 181 the map coloured by country.
    job(180, "", [](Image& img) {
        paintLand(img, MapStyle::Plain);
        paintPlaces(img);
    });
    job(181, "", [](Image& img) {
        paintLand(img, MapStyle::Countries);
        paintPlaces(img);
    });
    // Each painting under its stones' name; the first of a picture is also
    // the picture's own bitmap. A stone map the story never shows is the map
    // with its key and no stones.
    std::set<int> painted;
    for (const StoneMapPainting& p : worldMap().paintings) {
        const std::string name = "StoneMap_" + std::to_string(p.picture) + "_" + p.states + ".bmp";
        // Job id 0 goes with a file name, which then replaces the Bitmap_ name; the lambda keeps a
        // reference into the static world map's paintings.
        job(0, name, [&p](Image& img) { paintStoneMap(img, &p); });
        // Example: the first painting of picture 3 is also Bitmap_183, and that of picture 15 is
        // Bitmap_196.
        if (painted.insert(p.picture).second)
            job(p.picture < 15 ? 180 + p.picture : 196, "", [&p](Image& img) { paintStoneMap(img, &p); });
    }
    for (int n = 2; n <= 15; ++n)
        if (!painted.count(n)) job(n < 15 ? 180 + n : 196, "", [](Image& img) { paintStoneMap(img, nullptr); });
}

}  // namespace picgen
