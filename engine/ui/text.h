#pragma once
// Text: UTF-8 text in its node's rect, drawn with SDL2_ttf (Chinese and English with the
// WenQuanYi Micro Hei font by default).
//
// fontSize is in canvas units; glyphs are rendered at the screen's pixel size and cached. Lines
// break at "\n" and, with wrapping on, where the next letter would pass the rect's width (at the
// last space of the line when there is one, else between letters, as Chinese text breaks).
// Lines that do not fit the height still draw.
//
// Scene data fields: "text", "fontSize" (40), "color", "alignment" (UpperLeft ... MiddleCenter
// ... LowerRight; "UpperLeft" by default), "lineSpacing" (1), "font" (file), "wrap" (true),
// "raycastTarget".
#include <string>
#include <vector>

#include "engine/ui/graphic.h"

namespace fl {

class Text : public Graphic {
  FL_COMPONENT(Text)
 public:
  enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
  };
  /// The font of texts that name none: the CJK font of the fonts-wqy-microhei package unless
  /// the app set another (texts made before the change keep theirs).
  static const std::string& defaultFont();
  static void setDefaultFont(std::string path);
  /// The alignment of a name such as "MiddleCenter"; false for unknown names.
  static bool alignmentFromName(std::string_view name, Alignment& out);

  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }
  int fontSize() const { return fontSize_; }
  /// Sizes below 1 are taken as 1.
  void setFontSize(int size);
  Alignment alignment() const { return alignment_; }
  void setAlignment(Alignment a) { alignment_ = a; }
  float lineSpacing() const { return lineSpacing_; }
  void setLineSpacing(float s) { lineSpacing_ = s; }
  const std::string& font() const { return font_; }
  void setFont(std::string file) { font_ = std::move(file); }
  bool wrap() const { return wrap_; }
  void setWrap(bool wrap) { wrap_ = wrap; }

  /// The lines as drawn at that canvas scale (screen pixels per canvas unit).
  std::vector<std::u32string> lines(float canvasScale) const;
  /// Width of the widest line in canvas units at that scale.
  float preferredWidth(float canvasScale) const;

  void draw(const UiDrawContext& context) const override;
  void load(const Fields& fields) override;
  /// The text.
  void describe(DumpInfo& info) const override;

 private:
  int pixelSize(float canvasScale) const;
  std::string text_;
  int fontSize_ = 40;
  Alignment alignment_ = Alignment::UpperLeft;
  float lineSpacing_ = 1;
  std::string font_ = defaultFont();
  bool wrap_ = true;
};

}  // namespace fl
