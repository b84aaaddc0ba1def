/*
 * Builds ad request records and writes them out as a log line or as JSON. The other constructors
 * delegate to the default one, so a record has the screen size whichever way it is made.
 */
#include "kit/ads/lm_ad_parame.h"

#include <nlohmann/json.hpp>

#include "engine/core/node.h"
#include "engine/platform/application.h"
#include "kit/core/text_form.h"

namespace kit {
namespace {
// A float member as the JSON number of its shortest text (0.8, not 0.800000011920929).
double jsonNumber(float value) {
  return std::stod(textForm(value));
}
}  // namespace

LmAdParame::LmAdParame()
    : winSizeWidth(fl::application::screenWidth()),
      winSizeHeight(fl::application::screenHeight()) {}

LmAdParame::LmAdParame(int location, bool isTimeRefresh) : LmAdParame() {
  // The parameters hide the members of the same name, so this-> is needed for the assignment to
  // reach the record.
  this->location = location;
  this->isTimeRefresh = isTimeRefresh;
}

LmAdParame::LmAdParame(fl::Node* parent, float left, float top, float right, float bottom)
    : LmAdParame() {
  this->parent = parent;
  this->left = left;
  this->top = top;
  this->right = right;
  this->bottom = bottom;
}

LmAdParame::LmAdParame(fl::Node* parent, float left, float top, float right, float bottom,
                       float scale)
    : LmAdParame(parent, left, top, right, bottom) {
  this->scale = scale;
}

std::string LmAdParame::ToString() const {
  // A record without a parent prints an empty path.
  fl::Node* p = parent.get();
  return "adParame: #location=" + std::to_string(location) +
         "  #parent=" + (p ? p->path() : std::string()) + " #left=" + textForm(left) +
         " #top=" + textForm(top) + " #right=" + textForm(right) + " #bottom=" + textForm(bottom) +
         " #scale=" + textForm(scale);
}

std::string LmAdParame::ToJson() const {
  // The ordered type keeps the insertion order; the library's plain json type would sort the keys
  // by name.
  nlohmann::ordered_json j;
  j["location"] = location;
  j["isTimeRefresh"] = isTimeRefresh;
  j["parent"] = nullptr;
  j["left"] = jsonNumber(left);
  j["top"] = jsonNumber(top);
  j["right"] = jsonNumber(right);
  j["bottom"] = jsonNumber(bottom);
  j["scale"] = jsonNumber(scale);
  // The window sizes are integers and need no detour through jsonNumber.
  j["winSizeWidth"] = winSizeWidth;
  j["winSizeHeight"] = winSizeHeight;
  return j.dump();
}

}  // namespace kit
