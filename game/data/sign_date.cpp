/*
 * Builds the date text in two steps: TodayDateText picks the calendar date from the replaceable
 * source or the system clock, and LongDateText words it for the language.
 */
#include "game/data/sign_date.h"

#include "engine/platform/application.h"

namespace flushline {

namespace {
// Holds the replacement clock for the whole program; while it is empty the system clock is used.
std::function<std::tm()>& todaySource() {
  static std::function<std::tm()> source;
  return source;
}
const char* const kWeekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};
const char* const kMonths[] = {"January",   "February", "March",    "April",
                               "May",       "June",     "July",     "August",
                               "September", "October",  "November", "December"};
// Needs the bare code or a separator after it, so "zh-CN" and "zh_TW" match but "zho" does not.
bool isChinese(const std::string& code) {
  return code == "zh" || code.rfind("zh-", 0) == 0 || code.rfind("zh_", 0) == 0;
}
}  // namespace

std::string LongDateText(const std::tm& d, const std::string& languageCode) {
  int year = d.tm_year + 1900, month = d.tm_mon, day = d.tm_mday;
  // Months count from 0 here; one outside the name table falls back to January, so the lookup
  // stays in bounds.
  if (month < 0 || month > 11) month = 0;
  if (isChinese(languageCode))
    return std::to_string(year) + "年" + std::to_string(month + 1) + "月" + std::to_string(day) +
           "日";
  int wday = d.tm_wday >= 0 && d.tm_wday <= 6 ? d.tm_wday : 0;
  return std::string(kWeekdays[wday]) + ", " + kMonths[month] + " " + std::to_string(day) + ", " +
         std::to_string(year);
}

std::string TodayDateText() {
  std::tm today{};
  if (todaySource()) {
    today = todaySource()();
    // Also normalises the date, so 32 January becomes 1 February.
    std::mktime(&today);  // fills in the weekday
  } else {
    std::time_t now = std::time(nullptr);
    localtime_r(&now, &today);
  }
  return LongDateText(today, fl::application::systemLanguage());
}

void SetTodaySource(std::function<std::tm()> source) {
  todaySource() = std::move(source);
}

}  // namespace flushline
