#include "compose/page_objects.h"

#include <gtest/gtest.h>

#include "compose/composition_mode.h"
#include "compose/fatal_error.h"
#include "platform/heap.h"

namespace lf {
namespace {

class PageObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    heap_set_budget(DefaultHeapBudget);
    ASSERT_TRUE(take_object_buffer());
    composition_mode = CompositionPrint;
    start_object_list();
  }
  void TearDown() override {
    give_object_buffer();
    composition_mode = CompositionPrint;
  }

  // Appends an object of `type`; one that has rows gets `top` and `bottom`.
  static ObjAddr add(uint8_t type, int16_t top = 0, int16_t bottom = 0) {
    ObjAddr at = object_list.current;
    reserve_object(ObjectSize[type]);
    if (type != ObjElastic) {
      auto placed = read_object<PlacedObject>(at);
      placed.top = top;
      placed.bottom = bottom;
      write_object(at, placed);
    }
    finish_object(type);
    return at;
  }
  static void set_next(ObjAddr at, int16_t next) {
    auto rule = read_object<RuleObject>(at);
    rule.next = next;
    write_object(at, rule);
  }

  static int stop_message(void (*f)()) {
    try {
      f();
    } catch (const FatalStop& s) {
      return s.message;
    }
    return 0;
  }
};

TEST_F(PageObjects, EmptyPageHoldsOnlyTheEndMarker) {
  ObjAddr at = object_list.start;
  EXPECT_EQ(obj_type(at), ObjEnd);
  EXPECT_EQ(next_object(at), ObjEnd);
  EXPECT_EQ(at, object_list.start);
}

TEST_F(PageObjects, WalkSkipsDeletedObjects) {
  ObjAddr rule = add(ObjRule, 10, 12);
  ObjAddr elastic = add(ObjElastic);
  ObjAddr box = add(ObjBox, 20, 40);
  EXPECT_EQ(elastic, rule + 18);
  EXPECT_EQ(box, elastic + 6);
  EXPECT_EQ(object_list.current, box + 26);
  delete_object(elastic);
  ObjAddr at = object_list.start;
  EXPECT_EQ(obj_type(at), ObjRule);
  EXPECT_EQ(next_object(at), ObjBox);
  EXPECT_EQ(at, box);
  EXPECT_EQ(read_object<BoxObject>(at).bottom, 40);
  EXPECT_EQ(next_object(at), ObjEnd);
  delete_object(at);  // the end marker stays
  EXPECT_EQ(obj_type(at), ObjEnd);
}

TEST_F(PageObjects, DroppedObjectLeavesTheEndMarker) {
  add(ObjRule);
  ObjAddr at = object_list.current;
  reserve_object(ObjectSize[ObjBox]);
  drop_object();
  EXPECT_EQ(object_list.current, at);
  EXPECT_EQ(obj_type(at), ObjEnd);
  ObjAddr walk = object_list.start;
  EXPECT_EQ(next_object(walk), ObjEnd);
}

// An object whose end reaches the buffer's end stops the run; one that ends a
// byte earlier fits, leaving that byte for the end marker.
TEST_F(PageObjects, BufferLimitForObjects) {
  object_list.current = static_cast<ObjAddr>(ObjectBufferSize - 1 - ObjectSize[ObjRule]);
  reserve_object(ObjectSize[ObjRule]);
  finish_object(ObjRule);
  EXPECT_EQ(object_list.current, ObjectBufferSize - 1);
  EXPECT_EQ(obj_type(object_list.current), ObjEnd);
  EXPECT_EQ(stop_message([] { reserve_object(1); }), 124);
  composition_mode = CompositionPreview;
  EXPECT_EQ(stop_message([] { reserve_object(1); }), 135);
}

TEST_F(PageObjects, BufferLimitForCharacterRecords) {
  object_list.char_pos = static_cast<ObjAddr>(ObjectBufferSize - 1 - CharRecordSize);
  EXPECT_EQ(append_char_record(), ObjectBufferSize - 11);
  EXPECT_EQ(stop_message([] { append_char_record(); }), 116);
  composition_mode = CompositionPreview;
  EXPECT_EQ(stop_message([] { append_char_record(); }), 135);
}

TEST_F(PageObjects, DamagedNextFieldEndsTheWalk) {
  ObjAddr a = add(ObjRule);
  add(ObjRule);
  set_next(a, static_cast<int16_t>(a));  // points at itself
  ObjAddr at = a;
  EXPECT_EQ(next_object(at), ObjEnd);
  set_next(a, -2);  // outside the buffer
  at = a;
  EXPECT_EQ(next_object(at), ObjEnd);
  EXPECT_EQ(read_object<RuleObject>(at).top, 0);
}

// A record that reaches past the buffer's end keeps the bytes inside it;
// the rest is neither written nor read (it reads as 0).
TEST_F(PageObjects, RecordsAreCutAtTheBufferEnd) {
  const auto at = static_cast<ObjAddr>(ObjectBufferSize - 4);
  CharRecord r{};
  r.code = 'A';
  r.flags = 0x0102;
  r.glyph_top = 0x0304;
  r.advance = 99;
  write_object(at, r);
  const auto back = read_object<CharRecord>(at);
  EXPECT_EQ(back.code, 'A');
  EXPECT_EQ(back.flags, 0x0102);
  EXPECT_EQ(back.glyph_top.low, 0x04);  // the last byte inside
  EXPECT_EQ(back.glyph_top.high, 0);
  EXPECT_EQ(back.advance, 0);
  object_list.end = ObjectBufferSize - 8;  // a smaller area, as the editor's preview has
  EXPECT_EQ(read_object<CharRecord>(at).code, 0);
  EXPECT_EQ(obj_type(at), ObjEnd);
}

// Read in place, a record gives the fields write_object put there, signs
// included; one that reaches the buffer's last byte is not read at all.
TEST_F(PageObjects, CharacterRecordReadInPlace) {
  CharRecord r{};
  r.code = 'Q';
  r.flags = static_cast<int16_t>(0xF00D);
  r.glyph_top = -3;
  r.glyph_bitmap = static_cast<int16_t>(0xBEEF);
  r.advance = -12;
  const auto inside = static_cast<ObjAddr>(ObjectBufferSize - 1 - CharRecordSize);
  for (ObjAddr at : {ObjAddr{17}, inside}) {
    write_object(at, r);
    const CharRecordInPlace in_place = char_record_in_place(at);
    ASSERT_TRUE(in_place) << at;
    EXPECT_EQ(in_place.code(), 'Q');
    EXPECT_EQ(in_place.flags(), 0xF00D);
    EXPECT_EQ(in_place.glyph_top(), -3);
    EXPECT_EQ(in_place.glyph_bitmap(), 0xBEEF);
    EXPECT_EQ(in_place.advance(), -12);
  }
  EXPECT_FALSE(char_record_in_place(static_cast<ObjAddr>(inside + 1)));
  object_list.end = 100;  // a smaller area, as the editor's preview has
  EXPECT_TRUE(char_record_in_place(static_cast<ObjAddr>(100 - 1 - CharRecordSize)));
  EXPECT_FALSE(char_record_in_place(static_cast<ObjAddr>(100 - CharRecordSize)));
  give_object_buffer();
  EXPECT_FALSE(char_record_in_place(0));
}

TEST_F(PageObjects, BufferComesFromTheHeapBudget) {
  give_object_buffer();
  heap_set_budget(ObjectBufferSize - 1);
  EXPECT_FALSE(take_object_buffer());
  heap_set_budget(ObjectBufferSize);
  EXPECT_TRUE(take_object_buffer());
  EXPECT_EQ(heap_free(), 0);
}

}  // namespace
}  // namespace lf
