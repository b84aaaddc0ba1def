#pragma once
// Today's date text for the daily sign-in: the local calendar date in the long date form of the
// system language ("2026年12月22日" in Chinese, "Tuesday, December 22, 2026" in English and
// the other languages). Only ever compared for equality, never parsed.
#include <ctime>
#include <functional>
#include <string>

namespace flushline {

/// The long date text of a local calendar date for a language code ("zh", "en", ...).
std::string LongDateText(const std::tm& date, const std::string& languageCode);
/// Today's long date text in the engine's system language.
std::string TodayDateText();
/// Replaces the clock that says what day it is (tests; empty restores the system clock).
void SetTodaySource(std::function<std::tm()> source);

}  // namespace flushline
