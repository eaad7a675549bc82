/*
 * Draws short texts on a canvas as thick line strokes, with no font file. A table of polylines on
 * a 12-step grid is parsed once, on first use, into an array indexed by character code. Measuring
 * and drawing both read that array and the same gap and stroke constants, so a text centred by its
 * measured width lands where it should. Left-aligned text is turned into a centred call, which
 * draws an optional edge pass and then the fill.
 */
#include "game/scenes/art/Lettering.h"

#include <array>
#include <cstdlib>
#include <vector>

namespace scenes::paint {
namespace {

// A glyph on a grid 12 steps tall (y down), `width` steps wide: strokes of points "x,y"
// separated by spaces, strokes by '|'. A stroke of one repeated point is a dot.
struct GlyphDef {
    char c;
    int width;
    const char* strokes;
};

// Codes must stay below 128, the size of the lookup array. Lower-case letters have no entry, so
// they show as blanks.
constexpr GlyphDef kGlyphs[] = {
    {'A', 8, "0,12 4,0 8,12|1,8 7,8"},
    {'B', 8, "0,12 0,0 5,0 7,2 7,4 5,6 0,6|5,6 6,6 8,8 8,10 6,12 0,12"},
    {'C', 8, "8,2 6,0 2,0 0,2 0,10 2,12 6,12 8,10"},
    {'D', 8, "0,0 0,12 5,12 8,9 8,3 5,0 0,0"},
    {'E', 7, "7,0 0,0 0,12 7,12|0,6 5,6"},
    {'F', 7, "7,0 0,0 0,12|0,6 5,6"},
    {'G', 8, "8,2 6,0 2,0 0,2 0,10 2,12 6,12 8,10 8,7 5,7"},
    {'H', 8, "0,0 0,12|8,0 8,12|0,6 8,6"},
    {'I', 4, "0,0 4,0|2,0 2,12|0,12 4,12"},
    {'J', 7, "7,0 7,10 5,12 2,12 0,10"},
    {'K', 8, "0,0 0,12|8,0 0,7|3,5 8,12"},
    {'L', 7, "0,0 0,12 7,12"},
    {'M', 10, "0,12 0,0 5,7 10,0 10,12"},
    {'N', 8, "0,12 0,0 8,12 8,0"},
    {'O', 8, "2,0 6,0 8,2 8,10 6,12 2,12 0,10 0,2 2,0"},
    {'P', 8, "0,12 0,0 6,0 8,2 8,4 6,6 0,6"},
    {'Q', 8, "2,0 6,0 8,2 8,10 6,12 2,12 0,10 0,2 2,0|5,9 8,12"},
    {'R', 8, "0,12 0,0 6,0 8,2 8,4 6,6 0,6|4,6 8,12"},
    {'S', 8, "8,2 6,0 2,0 0,2 0,4 2,6 6,6 8,8 8,10 6,12 2,12 0,10"},
    {'T', 8, "0,0 8,0|4,0 4,12"},
    {'U', 8, "0,0 0,10 2,12 6,12 8,10 8,0"},
    {'V', 8, "0,0 4,12 8,0"},
    {'W', 10, "0,0 2,12 5,4 8,12 10,0"},
    {'X', 8, "0,0 8,12|8,0 0,12"},
    {'Y', 8, "0,0 4,6 8,0|4,6 4,12"},
    {'Z', 8, "0,0 8,0 0,12 8,12"},
    {'0', 8, "2,0 6,0 8,2 8,10 6,12 2,12 0,10 0,2 2,0"},
    {'1', 7, "1,2 4,0 4,12|1,12 7,12"},
    {'2', 8, "0,2 2,0 6,0 8,2 8,4 0,12 8,12"},
    {'3', 8, "0,2 2,0 6,0 8,2 8,4 6,6 3,6|6,6 8,8 8,10 6,12 2,12 0,10"},
    {'4', 8, "6,12 6,0 0,8 8,8"},
    {'5', 8, "8,0 0,0 0,6 6,6 8,8 8,10 6,12 0,12"},
    {'6', 8, "7,0 2,0 0,2 0,10 2,12 6,12 8,10 8,8 6,6 0,6"},
    {'7', 8, "0,0 8,0 3,12"},
    {'8', 8, "2,6 0,4 0,2 2,0 6,0 8,2 8,4 6,6 2,6 0,8 0,10 2,12 6,12 8,10 8,8 6,6"},
    {'9', 8, "1,12 6,12 8,10 8,2 6,0 2,0 0,2 0,4 2,6 8,6"},
    {'+', 6, "0,6 6,6|3,3 3,9"},
    {'-', 6, "0,6 6,6"},
    {'/', 6, "0,12 6,0"},
    {'!', 0, "0,0 0,8|0,12 0,12"},
    {'.', 0, "0,12 0,12"},
    {':', 0, "0,3 0,3|0,11 0,11"},
    {'=', 6, "0,4 6,4|0,8 6,8"},
    {'>', 6, "0,1 6,6 0,11"},
    {'<', 6, "6,1 0,6 6,11"},
};

// Also the advance of any character without an entry, since it is the default glyph width.
constexpr int kSpaceWidth = 5;  // grid steps
constexpr float kGap = 2.5f;    // between glyphs, grid steps
constexpr float kStroke = 2.4f; // grid steps

struct Glyph {
    int width = kSpaceWidth;
    std::vector<std::vector<float>> strokes; // x, y pairs on the grid
};

// Does no checking: each point must be exactly "x,y", and each stroke needs at least one point
// because the drawing loop reads the first pair unconditionally.
std::vector<std::vector<float>> Parse(const char* s) {
    std::vector<std::vector<float>> out(1);
    while (*s) {
        if (*s == '|') {
            out.emplace_back();
            ++s;
        } else if (*s == ' ') {
            ++s;
        } else {
            char* end = nullptr;
            const float x = std::strtof(s, &end);
            const float y = std::strtof(end + 1, &end); // past the comma
            out.back().push_back(x);
            out.back().push_back(y);
            s = end;
        }
    }
    return out;
}

const std::array<Glyph, 128>& Glyphs() {
    static const std::array<Glyph, 128> table = [] {
        std::array<Glyph, 128> t{};
        for (const GlyphDef& d : kGlyphs) t[static_cast<unsigned char>(d.c)] = {d.width, Parse(d.strokes)};
        return t;
    }();
    return table;
}

// Codes from 128 up fall back to the space, so a multi-byte UTF-8 character leaves one blank per
// byte.
const Glyph& GlyphOf(char c) {
    const auto i = static_cast<unsigned char>(c);
    return Glyphs()[i < 128 ? i : ' '];
}

// Here k is canvas units per grid step, and y0 is the top grid line, not a baseline.
void Strokes(Canvas2D& cv, float x0, float y0, float k, std::string_view s, float thickness, Rgba c) {
    float x = x0;
    for (char ch : s) {
        const Glyph& g = GlyphOf(ch);
        for (const auto& st : g.strokes) {
            // One point is a dot: a segment of no length.
            const size_t last = st.size() >= 4 ? st.size() - 2 : 2;
            for (size_t i = 0; i < last; i += 2) {
                const size_t j = st.size() >= 4 ? i + 2 : i;
                cv.Line(x + st[i] * k, y0 + st[i + 1] * k, x + st[j] * k, y0 + st[j + 1] * k, thickness, c);
            }
        }
        x += (static_cast<float>(g.width) + kGap) * k;
    }
}

} // namespace

float WordsWidth(std::string_view s, float cap) {
    if (s.empty()) return 0.f;
    // Starts one gap below zero because the loop adds a gap after every glyph, the last included.
    // "HI" at cap 24 gives -2.5 + 10.5 + 6.5 = 14.5 steps, plus 2.4 for the stroke ends, so 16.9 *
    // 2 = 33.8.
    float steps = -kGap;
    for (char ch : s) steps += static_cast<float>(GlyphOf(ch).width) + kGap;
    return (steps + kStroke) * cap / 12.f;
}

void Words(Canvas2D& cv, float cx, float cy, float cap, std::string_view s, Rgba fill, Rgba edge) {
    const float k = cap / 12.f;
    // Strokes run along the grid lines; half a stroke sticks out on every side.
    const float x0 = cx - WordsWidth(s, cap) * 0.5f + kStroke * k * 0.5f, y0 = cy - cap * 0.5f;
    // The edge pass covers the whole text before any fill, so no glyph's edge paints over its
    // neighbour's fill. It adds 0.08 * cap on each side, which WordsWidth does not count.
    if (edge.a > 0.f) Strokes(cv, x0, y0, k, s, kStroke * k + cap * 0.16f, edge);
    Strokes(cv, x0, y0, k, s, kStroke * k, fill);
}

void WordsFrom(Canvas2D& cv, float x, float cy, float cap, std::string_view s, Rgba fill, Rgba edge) {
    // x is the left end of the fill strokes; an edge reaches a little further left.
    Words(cv, x + WordsWidth(s, cap) * 0.5f, cy, cap, s, fill, edge);
}

} // namespace scenes::paint
