/*
 * Breaks UTF-8 text into rows and draws it glyph by glyph. Layout is done in glyph pixels at the
 * screen's size, and the factor fontSize_ / px turns the results back into canvas units. draw()
 * and preferredWidth() both take their rows from lines() and measure them with the same cached
 * advances, so they agree at a given scale. No layout is stored: every call breaks the text again.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/dump_info.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/render/bitmap.h"
#include "engine/render/painter.h"
#include "engine/ui/internal/font_cache.h"
#include "engine/ui/utf8.h"

namespace fl {

namespace {
// Must keep the enum's order: alignmentFromName() casts the index, and draw() splits it into row
// and column. MiddleRight is 5, so row 1, column 2.
constexpr const char* kAlignmentNames[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                           "MiddleLeft", "MiddleCenter", "MiddleRight",
                                           "LowerLeft",  "LowerCenter",  "LowerRight"};

int advanceOf(const std::string& font, int size, char32_t cp) {
  const detail::Glyph* g = detail::FontCache::instance().glyph(font, size, cp);
  // A font that cannot open gives width 0, so its text wraps only at "\n".
  return g ? g->advance : 0;
}

int widthOf(const std::string& font, int size, const std::u32string& line) {
  int w = 0;
  for (char32_t c : line) w += advanceOf(font, size, c);
  return w;
}
}  // namespace

namespace {
std::string& defaultFontValue() {
  // Built on the first call, so a Text made during static initialisation still finds it.
  static std::string path = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
  return path;
}
}  // namespace

const std::string& Text::defaultFont() {
  return defaultFontValue();
}
void Text::setDefaultFont(std::string path) {
  defaultFontValue() = std::move(path);
}

bool Text::alignmentFromName(std::string_view name, Alignment& out) {
  for (int i = 0; i < 9; ++i)
    if (name == kAlignmentNames[i]) {
      out = static_cast<Alignment>(i);
      return true;
    }
  return false;
}

void Text::setFontSize(int size) {
  fontSize_ = std::max(size, 1);
}

int Text::pixelSize(float canvasScale) const {
  // Size 40 at scale 1.26 is 50.4, so 50 pixels. The minimum of 1 keeps the divisions by this
  // value valid.
  return std::max(1, static_cast<int>(std::lround(fontSize_ * canvasScale)));
}

std::vector<std::u32string> Text::lines(float canvasScale) const {
  int px = pixelSize(canvasScale);
  float unitsPerPixel = static_cast<float>(fontSize_) / px;
  // With 0.8 units per pixel, a rect 400 units wide holds 500 pixels.
  float limit = rect().size.x / unitsPerPixel;  // the rect's width in glyph pixels
  std::vector<std::u32string> out(1);
  int width = 0;
  for (char32_t c : utf8::decode(text_)) {
    if (c == U'\n') {
      out.emplace_back();
      width = 0;
      continue;
    }
    if (c == U'\r') continue;
    int adv = advanceOf(font_, px, c);
    std::u32string& line = out.back();
    // A letter wider than the rect still goes on an empty line, which avoids endless breaks.
    // Spaces never start a new line; they may run past the limit.
    if (wrap_ && !line.empty() && c != U' ' && width + adv > limit) {
      size_t space = line.find_last_of(U' ');
      std::u32string carry;
      // The word after the last space moves down and that space is dropped. With "ab cd" full and
      // "e" next, the line becomes "ab" and the new one starts as "cd", then takes the "e".
      // Without a space the break falls right before the letter.
      if (space != std::u32string::npos) {
        carry = line.substr(space + 1);
        line.erase(space);
      }
      out.emplace_back(std::move(carry));
      // The carried letters count towards the new line's width.
      width = widthOf(font_, px, out.back());
    }
    out.back().push_back(c);
    width += adv;
  }
  return out;
}

float Text::preferredWidth(float canvasScale) const {
  int px = pixelSize(canvasScale);
  int widest = 0;
  for (auto& line : lines(canvasScale)) widest = std::max(widest, widthOf(font_, px, line));
  return widest * static_cast<float>(fontSize_) / px;
}

void Text::draw(const UiDrawContext& ctx) const {
  if (text_.empty()) return;
  int px = pixelSize(ctx.canvasScale);
  detail::FontMetrics m;
  if (!detail::FontCache::instance().metrics(font_, px, m)) return;
  float k = static_cast<float>(fontSize_) / px;  // canvas units per glyph pixel
  Rect r = rect();
  auto rows = lines(ctx.canvasScale);
  int column = static_cast<int>(alignment_) % 3, row = static_cast<int>(alignment_) / 3;
  float step = m.height * lineSpacing_;
  // The last row adds its height, not a step: three rows of height 20 at spacing 1.5 make 2 * 30 +
  // 20 = 80. lines() returns at least one row, so the subtraction cannot wrap round.
  float total = step * (rows.size() - 1) + m.height;
  float boxH = r.size.y / k, boxW = r.size.x / k;
  // Rows taller than the box make this negative: middle alignment spills equally at both ends,
  // lower alignment over the top.
  float top = row == 0 ? 0 : row == 1 ? (boxH - total) / 2 : boxH - total;
  Color color = drawnColor();
  for (size_t i = 0; i < rows.size(); ++i) {
    float lineWidth = static_cast<float>(widthOf(font_, px, rows[i]));
    float x = column == 0 ? 0 : column == 1 ? (boxW - lineWidth) / 2 : boxW - lineWidth;
    float y = top + step * i;  // glyph pixels down from the rect's top
    for (char32_t c : rows[i]) {
      const detail::Glyph* g = detail::FontCache::instance().glyph(font_, px, c);
      if (!g) return;
      if (g->bitmap) {
        float w = g->bitmap->width() * k, h = g->bitmap->height() * k;
        // Rounding to whole glyph pixels happens only for placing, so x gathers no rounding error.
        // Rows count downwards while canvas y goes up, hence the subtraction from the top; taking
        // off h gives the quad's bottom edge.
        float lx = r.min.x + std::round(x) * k, ly = r.max().y - std::round(y) * k - h;
        ctx.painter.quad(g->bitmap, ctx.nodeToScreen * Affine2{w, 0, lx, 0, h, ly}, color);
      }
      // Outside the bitmap test, so blank glyphs still move the pen.
      x += g->advance;
    }
  }
}

void Text::load(const Fields& fields) {
  loadGraphic(fields);
  text_ = fields.getString("text", text_);
  // Goes through the setter so that loaded sizes are held to at least 1.
  setFontSize(fields.getInt("fontSize", fontSize_));
  if (fields.has("alignment")) {
    std::string name = fields.getString("alignment");
    // An unknown name leaves alignment_ unchanged.
    if (!alignmentFromName(name, alignment_))
      log::error("Text: unknown alignment '" + name + "' (UpperLeft ... LowerRight)");
  }
  lineSpacing_ = fields.getFloat("lineSpacing", lineSpacing_);
  font_ = fields.getString("font", font_);
  wrap_ = fields.getBool("wrap", wrap_);
}

void Text::describe(DumpInfo& info) const {
  info.text = text_;
}

}  // namespace fl
