// Array edge cases: growth on insert, clamped removal, no ownership, string arrays.
#include <gtest/gtest.h>

#include "Afx.h"

namespace {
// Runs edits on pointer, string and number arrays, where each expected size or slot follows from
// the edits made just before it, so a line moved or dropped shifts the later ones. The objects
// report their lifetime through a counter shared by address, which shows whether an array deletes
// what it holds.
struct Counted : CObject {
  explicit Counted(int* alive) : alive_(alive) { ++*alive_; }
  ~Counted() override { --*alive_; }
  int* alive_;
};
}  // namespace

TEST(CObArray, GrowsInsertsAndRemovesWithinBounds) {
  CObject a, b, c;
  CObArray arr;
  EXPECT_EQ(arr.GetSize(), 0);
  EXPECT_EQ(arr.GetUpperBound(), -1);
  EXPECT_EQ(arr.Add(&a), 0);
  EXPECT_EQ(arr.Add(&b), 1);
  arr.InsertAt(1, &c);
  ASSERT_EQ(arr.GetSize(), 3);
  EXPECT_EQ(arr[0], &a);
  EXPECT_EQ(arr.GetAt(1), &c);
  EXPECT_EQ(arr.ElementAt(2), &b);
  EXPECT_EQ(arr.GetAt(3), nullptr);
  EXPECT_EQ(arr.GetAt(-1), nullptr);
  EXPECT_THROW(arr.ElementAt(3), std::out_of_range);
  arr.InsertAt(5, &a);  // past the end: grows with empty slots
  ASSERT_EQ(arr.GetSize(), 6);
  EXPECT_EQ(arr[3], nullptr);
  EXPECT_EQ(arr[5], &a);
  // Only slots 4 and 5 exist from the start index on, so a count of 100 removes two and leaves
  // four.
  arr.RemoveAt(4, 100);  // count clamped
  EXPECT_EQ(arr.GetSize(), 4);
  arr.RemoveAt(10);
  arr.RemoveAt(-1);
  EXPECT_EQ(arr.GetSize(), 4);
  arr.SetAt(3, &c);
  arr.SetAt(9, &c);
  EXPECT_EQ(arr[3], &c);
  arr.SetSize(2);
  EXPECT_EQ(arr.GetSize(), 2);
  // The array holds a and c here, and two copies of the same pointer go in front: b, b, a, c.
  arr.InsertAt(0, &b, 2);
  EXPECT_EQ(arr.GetSize(), 4);
  EXPECT_EQ(arr[1], &b);
  arr.RemoveAll();
  EXPECT_EQ(arr.GetSize(), 0);
}

TEST(CObArray, DoesNotOwnItsElements) {
  int alive = 0;
  Counted* removed = new Counted(&alive);
  {
    CObArray arr;
    arr.Add(removed);
    arr.Add(new Counted(&alive));
    EXPECT_EQ(alive, 2);
    arr.RemoveAt(0);
    EXPECT_EQ(alive, 2);
    // Deleting through the slots leaves dangling pointers behind; nothing reads them before they
    // are dropped.
    for (int i = 0; i < arr.GetSize(); i++) delete arr[i];
    EXPECT_EQ(alive, 1);
    arr.RemoveAll();
  }
  EXPECT_EQ(alive, 1);
  delete removed;
}

TEST(CStringArray, HoldsCopiesAndInsertsArrays) {
  CStringArray s;
  s.Add("one");
  CString two("two");
  s.Add(two);
  two = "changed";
  EXPECT_EQ(s[1], "two");
  s[0] += "!";
  EXPECT_EQ(s.GetAt(0), "one!");
  EXPECT_EQ(s.GetAt(7), "");
  CStringArray other;
  other.Add("a");
  other.Add("b");
  s.InsertAt(1, &other);
  ASSERT_EQ(s.GetSize(), 4);
  EXPECT_EQ(s[1], "a");
  EXPECT_EQ(s[3], "two");
  s.InsertAt(0, &s);  // from itself
  EXPECT_EQ(s.GetSize(), 8);
  EXPECT_EQ(s[4], "one!");
  // The argument refers to an element of the array being changed, so its value has to survive the
  // shift of the elements.
  s.InsertAt(0, s[7]);
  EXPECT_EQ(s[0], "two");
  CDWordArray d;
  d.SetAtGrow(3, 7u);
  EXPECT_EQ(d.GetSize(), 4);
  EXPECT_EQ(d[0], 0u);
  EXPECT_EQ(d[3], 7u);
}
