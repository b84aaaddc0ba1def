/*
 * Opens each font once per file and pixel size, and renders a glyph into an RGBA bitmap the first
 * time it is asked for. Every request goes through Impl::font(), whose null result becomes false
 * from metrics() and null from glyph(). Fonts stay open until the cache is destroyed, while glyphs
 * are dropped all together when they reach the cap.
 */
#include "engine/ui/internal/font_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>
#include <map>
#include <set>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/startup_trace.h"
#include "engine/render/bitmap.h"

namespace fl::detail {

namespace {
constexpr size_t kMaxGlyphs = 8192;  // the whole cache is dropped beyond this
}

struct FontCache::Impl {
  std::map<std::pair<std::string, int>, TTF_Font*> fonts;
  std::set<std::string> failed;
  std::unordered_map<uint64_t, Glyph> glyphs;  // by font number and code point
  std::map<TTF_Font*, uint32_t> numbers;
  bool ready = false;

  TTF_Font* font(const std::string& file, int size) {
    if (!ready) return nullptr;
    auto key = std::make_pair(file, size);
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    // Failure is remembered by file, not size, so one failed open stops further tries at new
    // sizes. Sizes already open still work, as they are found above.
    if (failed.count(file)) return nullptr;
    startup_trace::Span trace("font opening");
    TTF_Font* f = TTF_OpenFont(file.c_str(), size);
    if (!f) {
      failed.insert(file);
      log::error("Text: cannot open font '" + file + "': " + TTF_GetError());
      return nullptr;
    }
    fonts[key] = f;
    // The right side is evaluated before numbers[f] inserts, so the first font gets 1.
    numbers[f] = static_cast<uint32_t>(numbers.size() + 1);
    return f;
  }
};

FontCache& FontCache::instance() {
  static FontCache cache;
  return cache;
}

FontCache::FontCache() : impl_(std::make_unique<Impl>()) {
  impl_->ready = TTF_WasInit() || TTF_Init() == 0;
  if (!impl_->ready) log::error(std::string("Text: SDL_ttf does not start: ") + TTF_GetError());
}

FontCache::~FontCache() {
  // Process exit; this cache is the only user of SDL_ttf.
  if (!impl_->ready || !TTF_WasInit()) return;
  // Fonts have to be closed before TTF_Quit().
  for (auto& [key, font] : impl_->fonts) TTF_CloseFont(font);
  impl_->fonts.clear();
  TTF_Quit();
}

bool FontCache::metrics(const std::string& file, int pixelSize, FontMetrics& out) {
  TTF_Font* f = impl_->font(file, pixelSize);
  if (!f) return false;
  out.height = TTF_FontHeight(f);
  out.ascent = TTF_FontAscent(f);
  return true;
}

const Glyph* FontCache::glyph(const std::string& file, int pixelSize, char32_t cp) {
  startup_trace::Span trace("glyph rendering");
  TTF_Font* f = impl_->font(file, pixelSize);
  if (!f) return nullptr;
  // Font number in the high half, code point in the low: font 2 with 'A' gives 0x200000041.
  uint64_t key = (uint64_t{impl_->numbers[f]} << 32) | cp;
  if (auto it = impl_->glyphs.find(key); it != impl_->glyphs.end()) return &it->second;
  // Invalidates every Glyph pointer handed out before, so callers must not keep one across another
  // glyph() call. Bitmaps they share stay alive.
  if (impl_->glyphs.size() >= kMaxGlyphs) impl_->glyphs.clear();
  Glyph g;
  int minx = 0, maxx = 0, miny = 0, maxy = 0;
  if (TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &g.advance) != 0) g.advance = 0;
  SDL_Surface* s = nullptr;
  // A glyph with empty bounds, such as a space, keeps its advance but has no bitmap.
  if (maxx > minx && maxy > miny)
    s = TTF_RenderGlyph32_Blended(f, cp, SDL_Color{255, 255, 255, 255});
  if (s) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (rgba) {
      auto b = std::make_shared<Bitmap>(rgba->w, rgba->h);
      SDL_LockSurface(rgba);
      // Copied row by row because the surface's pitch may exceed width * 4.
      for (int y = 0; y < rgba->h; ++y)
        std::memcpy(
            b->mutablePixels().data() + static_cast<size_t>(y) * rgba->w * 4,
            static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
            static_cast<size_t>(rgba->w) * 4);
      SDL_UnlockSurface(rgba);
      SDL_FreeSurface(rgba);
      g.bitmap = std::move(b);
    }
  }
  // Stored even when rendering failed, so it is not tried again until the cache is cleared.
  return &(impl_->glyphs[key] = std::move(g));
}

}  // namespace fl::detail
