/*
 * Feeds a contact book short sequences of calls and compares the events it gives out. The book
 * takes contacts between single pieces of two colliders and turns them into one enter and one exit
 * for the pair. How a contact ended decides whether the exit comes at once, waits for settle or is
 * left out. Events gather until they are taken, so a test can run a whole sequence first and then
 * check their order as well.
 */
#include "engine/physics/contact_book.h"

#include <gtest/gtest.h>

namespace fl {
namespace {

using E = ContactBook::Event;
using Ending = ContactBook::Ending;

/// One call on the book: begin (how unset), end with an ending, or settle.
struct Op {
  // Settle reads none of the other fields and Forget reads only `a`.
  enum Kind { Begin, End, Settle, Forget } kind;
  uint32_t a = 0, b = 0;
  bool trigger = false;
  Ending how = Ending::Live;
};
Op begin(uint32_t a, uint32_t b, bool trigger = false) {
  return {Op::Begin, a, b, trigger};
}
Op end(uint32_t a, uint32_t b, Ending how = Ending::Live) {
  return {Op::End, a, b, false, how};
}
Op settle() {
  return {Op::Settle};
}
Op forget(uint32_t a) {
  return {Op::Forget, a};
}

struct BookCase {
  const char* name;
  std::vector<Op> ops;
  // Each event lists whether it is an enter, whether it is a trigger, and the two ids, so {false,
  // true, 1, 2} is the trigger exit of 1 and 2.
  std::vector<E> events;
  // Asked for the pair 1 and 2 only, after the events have been taken.
  bool touchingAfter;
};
void PrintTo(const BookCase& c, std::ostream* os) {
  *os << c.name;
}

class Book : public ::testing::TestWithParam<BookCase> {};

TEST_P(Book, TurnsPieceContactsIntoPairEvents) {
  const BookCase& c = GetParam();
  ContactBook book;
  for (const Op& op : c.ops) {
    switch (op.kind) {
      case Op::Begin:
        book.begin(op.a, op.b, op.trigger);
        break;
      case Op::End:
        book.end(op.a, op.b, op.how);
        break;
      case Op::Settle:
        book.settle();
        break;
      case Op::Forget:
        book.forget(op.a);
        break;
    }
  }
  EXPECT_EQ(book.takeEvents(), c.events);
  EXPECT_EQ(book.touching(1, 2), c.touchingAfter);
  EXPECT_TRUE(book.takeEvents().empty()) << "events are taken once";
}

TEST(BookTaking, IntoAListTakesOnlyTheNewEventsEachTime) {
  ContactBook book;
  // Starts with an unrelated event, to show that taking replaces the content of the list instead
  // of adding to it.
  std::vector<E> into{{true, false, 7, 8}};
  book.begin(1, 2, false);
  book.takeEvents(into);
  EXPECT_EQ(into, (std::vector<E>{{true, false, 1, 2}})) << "what the list held is gone";
  book.takeEvents(into);
  EXPECT_TRUE(into.empty()) << "events are taken once";
  // Taking events does not make the book forget the pair: it still counts as touching, so this end
  // gives an exit.
  book.end(1, 2, Ending::Live);
  book.takeEvents(into);
  EXPECT_EQ(into, (std::vector<E>{{false, false, 1, 2}}));
}

// A pair is the same in either order, and an event carries the ids as the call gave them: begin(1,
// 2) and end(2, 1) give an exit of 2 and 1. In the second case the piece count runs 1, 2, 1, 2 and
// never reaches 0, so there is no exit. A rebuild keeps the pair open until settle, unless it
// begins again with the other kind, which gives an exit and a new enter at once. Forgetting 1
// drops it from both sides of its pairs, so the next begin enters again.
INSTANTIATE_TEST_SUITE_P(
    Sequences, Book,
    ::testing::Values(BookCase{"EnterThenExit",
                               {begin(1, 2), end(2, 1)},
                               {{true, false, 1, 2}, {false, false, 2, 1}},
                               false},
                      BookCase{"SeveralPiecesEnterAndExitOnce",
                               {begin(1, 2), begin(1, 2), end(1, 2), begin(2, 1)},
                               {{true, false, 1, 2}},
                               true},
                      BookCase{"TriggerKindIsKept",
                               {begin(1, 2, true), end(1, 2)},
                               {{true, true, 1, 2}, {false, true, 1, 2}},
                               false},
                      BookCase{"RebuildTouchingAgainIsSilent",
                               {begin(1, 2), end(1, 2, Ending::Rebuild), begin(1, 2), settle()},
                               {{true, false, 1, 2}},
                               true},
                      BookCase{"RebuildApartExitsAtSettle",
                               {begin(1, 2), end(1, 2, Ending::Rebuild), settle()},
                               {{true, false, 1, 2}, {false, false, 1, 2}},
                               false},
                      BookCase{"RebuildAsTriggerSwitchesKind",
                               {begin(1, 2), end(1, 2, Ending::Rebuild), begin(1, 2, true)},
                               {{true, false, 1, 2}, {false, false, 1, 2}, {true, true, 1, 2}},
                               true},
                      BookCase{"SilentEndHasNoExit",
                               {begin(1, 2), end(1, 2, Ending::Silent)},
                               {{true, false, 1, 2}},
                               false},
                      BookCase{"ForgetDropsPairsWithoutEvents",
                               {begin(1, 2), begin(3, 1), forget(1), settle(), begin(1, 2)},
                               {{true, false, 1, 2}, {true, false, 3, 1}, {true, false, 1, 2}},
                               true},
                      BookCase{"StrayEndIsIgnored",
                               {end(1, 2), end(1, 2, Ending::Rebuild), settle()},
                               {},
                               false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fl
