// The full-screen pictures of the story (1024 x 512, visible 640 x 480):
// the stills, the chapter-title sheet, the chart of the six executives and
// the card-tutorial diagrams (the world and stone maps: WorldMaps.cpp).
#include <cmath>
#include <fstream>
#include <sstream>

#include "tools/common/Random.h"
#include "tools/picgen/CardArt.h"
#include "tools/picgen/Characters.h"
#include "tools/picgen/Picture.h"
#include "tools/picgen/Scenery.h"
#include "tools/picgen/TextPainter.h"

namespace picgen {

namespace {

using pic::Image;
using pic::Rgb;

// Reinterprets the bytes in place, so the result is only usable while s lives, as in the
// full-expression calls below.
const char8_t* U(const std::string& s) { return reinterpret_cast<const char8_t*>(s.c_str()); }

// Same parsing as the character tables, but a missing file gives an empty list instead of stopping
// the program.
std::vector<std::vector<std::string>> readLines(const std::string& file) {
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(contentDir() + "/" + file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream w(line);
        std::vector<std::string> row;
        std::string s;
        while (w >> s) row.push_back(s);
        if (!row.empty()) rows.push_back(row);
    }
    return rows;
}

// ---- The chapter-title sheet (179) ----------------------------------------

void paintChapterTile(Image& img, int k, const char8_t* label, const char8_t* title) {
    // Tiles are 300 x 100, five per column: k / 5 picks the column and k % 5 the row. For example,
    // k = 7 is at (300, 200) and k = 10 at (600, 0).
    const int x0 = (k / 5) * 300, y0 = (k % 5) * 100;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 300; ++x) img.set(x0 + x, y0 + y, pic::mix(pic::rgb(10, 12, 30), pic::rgb(30, 36, 80), y / 99.0));
    img.fillRect(x0, y0 + 8, 300, 1, pic::rgb(200, 170, 90));
    img.fillRect(x0, y0 + 91, 300, 1, pic::rgb(200, 170, 90));
    TextStyle l;
    l.size = 20;
    l.bold = true;
    l.colour = pic::rgb(240, 210, 130);
    paintText(img, x0 + 16, y0 + 16, label, l);
    TextStyle t;
    t.size = 28;
    t.bold = true;
    t.outline = 1;
    t.outlineColour = pic::rgb(0, 0, 20);
    t.gradient = true;
    t.colour = pic::rgb(255, 255, 255);
    t.bottomColour = pic::rgb(170, 200, 255);
    int w = 0, h = 0;
    measureText(title, t, w, h);
    // The title is right-aligned, so its measured width makes it end 16 pixels inside the tile's
    // right edge.
    paintText(img, x0 + 284 - w, y0 + 48, title, t);
}

void paintChapterSheet(Image& img) {
    img.fill(pic::rgb(10, 12, 30));
    struct Chapter {
        int tile;
        const char8_t* label;
        const char8_t* title;
    };
    // Eleven tiles, 0-10, fill columns 0 and 1 and the top of column 2; the fixed piece below uses
    // the free area of column 2.
    const Chapter chapters[] = {
        {0, u8"エピソード０", u8"囚われの星"},      {1, u8"エピソード１", u8"港町の出会い"},
        {2, u8"エピソード２", u8"平原の彼方"},      {3, u8"エピソード３", u8"議事堂の影"},
        {4, u8"エピソード４", u8"鋼鉄の艦"},        {5, u8"エピソード５", u8"仙人の山"},
        {6, u8"エピソード６", u8"分かれ道"},        {7, u8"エピソード", u8"星晶の記憶"},
        {8, u8"エピソード７", u8"天へ続く塔"},      {9, u8"エピソード７", u8"滅びの王国"},
        {10, u8"エピソード８", u8"魔空間"},
    };
    for (const Chapter& c : chapters) paintChapterTile(img, c.tile, c.label, c.title);
    // The fixed piece (600,300)-(940,400), shown at the left of every tile.
    for (int y = 300; y < 400; ++y)
        for (int x = 600; x < 940; ++x) img.set(x, y, pic::mix(pic::rgb(10, 12, 30), pic::rgb(30, 36, 80), (y - 300) / 99.0));
    // The rules sit 8 and 91 pixels down, as in every tile, so the fixed piece lines up with them.
    img.fillRect(600, 308, 340, 1, pic::rgb(200, 170, 90));
    img.fillRect(600, 391, 340, 1, pic::rgb(200, 170, 90));
    TextStyle n;
    n.size = 34;
    n.bold = true;
    n.outline = 2;
    n.outlineColour = pic::rgb(10, 10, 40);
    n.gradient = true;
    n.colour = pic::rgb(255, 255, 255);
    n.bottomColour = pic::rgb(130, 180, 255);
    // x 770 is the middle of the 340-wide piece starting at 600.
    paintTextCentred(img, 770, 336, u8"コルヴァディン", n);
    TextStyle s;
    s.size = 16;
    s.bold = true;
    s.colour = pic::rgb(240, 210, 130);
    paintTextCentred(img, 770, 372, u8"～閉ざされた星晶～", s);
}

// ---- The chart of the six executives (197) --------------------------------

void paintExecutiveChart(Image& img) {
    // Only the visible 640 x 480 is painted; the job's extendEdges fills the rest of the 1024 x
    // 512 picture.
    img.gradientRect(0, 0, 640, 480, pic::rgb(30, 20, 40), pic::rgb(70, 40, 60));
    TextStyle h;
    h.size = 30;
    h.bold = true;
    h.colour = pic::rgb(255, 230, 150);
    h.outline = 2;
    h.outlineColour = pic::rgb(20, 10, 20);
    paintTextCentred(img, 320, 34, u8"クロスケーション幹部", h);
    struct Person {
        int column;
        const char8_t* name;
        const char8_t* office;
    };
    const Person upper[3] = {{7, u8"アルゴン", u8"上級幹部"}, {6, u8"セレン", u8"上級幹部"}, {5, u8"クロム", u8"上級幹部"}};
    const Person lower[3] = {{10, u8"レニウム", u8"下級幹部"}, {9, u8"ラドン", u8"下級幹部"}, {8, u8"スズ", u8"下級幹部"}};
    TextStyle n;
    n.size = 18;
    n.bold = true;
    n.colour = pic::rgb(255, 255, 255);
    n.outline = 1;
    n.outlineColour = pic::rgb(10, 10, 20);
    TextStyle o = n;
    o.size = 13;
    o.colour = pic::rgb(220, 200, 160);
    // Each person takes a 180-pixel slot. A 104-pixel gold square frames the 96-pixel portrait by
    // 4 pixels. The portrait comes from row 0 of the person's portrait column with expression 5,
    // and is left out when that column has no look.
    auto row = [&](const Person* people, int y) {
        for (int i = 0; i < 3; ++i) {
            int x = 80 + i * 180;
            PortraitCell cell = portraitCell(people[i].column, 0);
            img.fillRect(x - 4, y - 4, 104, 104, pic::rgb(200, 170, 90));
            if (cell.look) paintPortrait(img, x, y, 96, *cell.look, 5);
            paintTextCentred(img, x + 48, y + 116, people[i].name, n);
            paintTextCentred(img, x + 48, y + 138, people[i].office, o);
        }
    };
    // Vertical connectors at the three slot centres (80 + 48 + 180 i), running below the upper
    // row's text towards the lower frames.
    img.line(128, 224, 128, 250, pic::rgb(200, 170, 90), 2);
    img.line(308, 224, 308, 250, pic::rgb(200, 170, 90), 2);
    img.line(488, 224, 488, 250, pic::rgb(200, 170, 90), 2);
    row(upper, 70);
    row(lower, 268);
}

// ---- Card-tutorial diagrams (198-221) -------------------------------------

void paintTutorial(Image& img, int id) {
    img.gradientRect(0, 0, 640, 480, pic::rgb(40, 130, 30), pic::rgb(20, 90, 10));
    // The board on the left, the hand or the diagram on the right, the
    // explanation across the bottom.
    const int boardX = 40, boardY = 74;
    const double scale = 0.8;
    // Cards are 90 x 120 scaled to 72 x 96, plus an 8-pixel gap, so cells step 80 across and 104
    // down.
    const int cw = static_cast<int>(90 * scale) + 8, ch = static_cast<int>(120 * scale) + 8;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) paintEmptyCell(img, boardX + c * cw, boardY + r * ch, scale);
    // A translucent panel behind the explanation lines painted from 394 down.
    img.fillRect(20, 384, 600, 84, pic::rgb(10, 40, 10), 0.55);
    img.frameRect(20, 384, 600, 84, pic::rgb(200, 230, 160));
    bool inPicture = false;
    int textLine = 0;
    TextStyle title;
    title.size = 26;
    title.bold = true;
    title.colour = pic::rgb(255, 255, 200);
    title.outline = 2;
    title.outlineColour = pic::rgb(10, 30, 10);
    TextStyle body;
    body.size = 18;
    body.bold = true;
    body.colour = pic::rgb(255, 255, 255);
    body.outline = 1;
    body.outlineColour = pic::rgb(10, 30, 10);
    // Lines apply only inside the "picture n" section whose n equals id; each call rereads the
    // whole file.
    for (const auto& f : readLines("tutorial.txt")) {
        if (f[0] == "picture") {
            // std::stoi throws on a non-numeric picture number.
            inPicture = std::stoi(f[1]) == id;
            continue;
        }
        if (!inPicture) continue;
        std::string rest;
        // Everything after the keyword, rejoined with single spaces.
        for (size_t i = 1; i < f.size(); ++i) rest += (i > 1 ? " " : "") + f[i];
        if (f[0] == "title") {
            paintText(img, 30, 22, U(rest), title);
        } else if (f[0] == "text") {
            // Text lines stack 26 pixels apart in file order.
            paintText(img, 36, 394 + 26 * textLine++, U(rest), body);
        } else if (f[0] == "cell" && f.size() >= 9) {
            int c = std::stoi(f[1]), r = std::stoi(f[2]);
            DiagramCard card;
            card.opponent = f[3] == "o";
            card.element = f[4];
            for (int i = 0; i < 4; ++i) card.values[i] = std::stoi(f[5 + i]);
            // Only a tenth word equal to "new" marks the card fresh.
            card.fresh = f.size() > 9 && f[9] == "new";
            paintDiagramCard(img, boardX + c * cw, boardY + r * ch, scale, card);
        } else if (f[0] == "hand") {
            const char8_t* elements[5] = {u8"炎", u8"水", u8"風", u8"雷", u8"光"};
            for (int i = 0; i < 5; ++i) {
                DiagramCard card;
                card.element = utf8(elements[i]);
                // Fixed formulas keep each value in 1-9; for i = 0 they give {3, 5, 2, 7}.
                int v[4] = {(i * 3 + 2) % 9 + 1, (i * 5 + 4) % 9 + 1, (i * 7 + 1) % 9 + 1, (i * 2 + 6) % 9 + 1};
                for (int k = 0; k < 4; ++k) card.values[k] = v[k];
                // Five small cards fanned 56 apart, every second one 24 pixels lower.
                paintDiagramCard(img, 340 + i * 56, 150 + (i % 2) * 24, 0.6, card);
            }
        } else if (f[0] == "compare" && f.size() >= 4) {
            int c = std::stoi(f[1]), r = std::stoi(f[2]);
            // w and hh are the scaled card size, 72 x 96; the ring starts at the card's centre.
            double x = boardX + c * cw, y = boardY + r * ch, w = 90 * scale, hh = 120 * scale;
            double cx = x + w / 2, cy = y + hh / 2;
            // L, R, T or B moves the ring to near that edge, where the compared value sits.
            if (f[3] == "L") cx = x + 12;
            if (f[3] == "R") cx = x + w - 12;
            if (f[3] == "T") cy = y + 14;
            if (f[3] == "B") cy = y + hh - 14;
            // Dots every 0.05 radians, about 126, form a ring of radius 16.
            for (double a = 0; a < 2 * M_PI; a += 0.05) img.fillEllipse(cx + std::cos(a) * 16, cy + std::sin(a) * 16, 1.8, 1.8, pic::rgb(255, 230, 40));
        } else if (f[0] == "note" && f.size() >= 4) {
            int c = std::stoi(f[1]), r = std::stoi(f[2]);
            TextStyle n;
            n.size = 26;
            n.bold = true;
            n.colour = pic::rgb(255, 240, 80);
            n.outline = 2;
            n.outlineColour = pic::rgb(120, 20, 20);
            // The note is centred across the cell, 12 pixels below its top.
            paintTextCentred(img, boardX + c * cw + cw / 2, boardY + r * ch + 12, U(f[3]), n);
        } else if (f[0] == "elements") {
            const char8_t* ring[8] = {u8"炎", u8"風", u8"雷", u8"光", u8"水", u8"土", u8"磁", u8"闇"};
            const double cx = 470, cy = 210, R = 100;
            for (int i = 0; i < 4; ++i) {
                // The angles start at the top and step 45 degrees, so these four lines join
                // element i with element i + 4 in the ring below.
                double a = -M_PI / 2 + i * M_PI / 4;
                img.line(cx + std::cos(a) * R, cy + std::sin(a) * R, cx - std::cos(a) * R, cy - std::sin(a) * R, pic::rgb(255, 240, 150), 2, 0.8);
            }
            for (int i = 0; i < 8; ++i) {
                double a = -M_PI / 2 + i * M_PI / 4;
                double x = cx + std::cos(a) * R, y = cy + std::sin(a) * R;
                // A pale disc of radius 22 behind each element's character.
                img.fillEllipse(x, y, 22, 22, pic::rgb(250, 245, 225));
                TextStyle e;
                e.size = 26;
                e.bold = true;
                e.colour = elementColour(utf8(ring[i]));
                paintTextCentred(img, static_cast<int>(x), static_cast<int>(y), ring[i], e);
            }
            TextStyle e;
            e.size = 17;
            e.bold = true;
            e.colour = pic::rgb(255, 255, 255);
            e.outline = 1;
            e.outlineColour = pic::rgb(10, 30, 10);
            paintTextCentred(img, 470, 350, u8"向かい合う属性が反対の組", e);
        }
    }
}

}  // namespace

// Each job gives the picture number, a 1024 x 512 size, a flag and a painter that runs later. The
// lambdas capture n and id by value, so each job paints its own scene.
void addEventPictures(Jobs& jobs) {
    const int stills[12] = {165, 166, 167, 169, 170, 172, 173, 174, 175, 176, 177, 178};
    for (int n = 0; n < 12; ++n)
        jobs.push_back({stills[n], 1024, 512, false, [n](Image& img) { paintScene(img, "still " + std::to_string(n)); }, ""});
    jobs.push_back({179, 1024, 512, false, paintChapterSheet, ""});
    jobs.push_back({197, 1024, 512, false, [](Image& img) {
                        paintExecutiveChart(img);
                        extendEdges(img, 640, 480);
                    },
                    ""});
    // Ids 198-221 without 204 make 23 tutorial jobs; each picks its section of tutorial.txt by id.
    for (int id = 198; id <= 221; ++id) {
        if (id == 204) continue;
        jobs.push_back({id, 1024, 512, false, [id](Image& img) {
                            paintTutorial(img, id);
                            extendEdges(img, 640, 480);
                        },
                        ""});
    }
}

}  // namespace picgen
