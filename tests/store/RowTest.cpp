#include "platform/store/detail/Row.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using store::Blob;
using store::FieldRef;
using store::FieldValue;
using store::detail::Row;

namespace {

Row rowOf(const std::vector<FieldValue>& values)
{
    std::vector<FieldRef> refs;
    for (const auto& v : values)
        refs.push_back(v.ref());
    return Row(refs);
}

void expectHolds(const Row& row, const std::vector<FieldValue>& values)
{
    ASSERT_EQ(row.size(), values.size());
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(row[i].value(), values[i]) << "column " << i;
}

} // namespace

// Values of every kind and length set over each other in a long seeded run, checked
// against plain values after every set: texts replaced in place, appended, packed again,
// and the block never much larger than what it holds.
TEST(RowTest, KeepsWhatWasSetThroughReplacementsOfEveryKindAndLength)
{
    constexpr size_t kColumns = 7;
    std::vector<FieldValue> model(kColumns);
    Row row = rowOf(model);
    const size_t fixed = row.blockBytes();
    std::mt19937 random(20);
    auto text = [&](size_t length) {
        std::string s(length, ' ');
        for (auto& c : s)
            c = static_cast<char>('a' + random() % 26);
        return s;
    };
    for (int step = 0; step < 5000; ++step) {
        size_t column = random() % kColumns;
        FieldValue v;
        bool fromTheRow = false;
        switch (random() % 9) {
        case 0: break; // null
        case 1: v = FieldValue(static_cast<int64_t>(random()) - (1 << 30)); break;
        case 2: v = FieldValue(static_cast<double>(random()) / 7); break;
        case 3: v = FieldValue(Blob(random() % 40, static_cast<uint8_t>(random()))); break;
        case 4: v = FieldValue(text(random() % 3000 + 5000)); break; // past the block's free allowance
        case 5: v = model[column]; break; // the same value again
        case 6: // a value read from the row itself
            fromTheRow = true;
            v = model[random() % kColumns];
            break;
        default: v = FieldValue(text(random() % 300)); break;
        }
        bool changed = !(v == model[column]);
        size_t source = 0;
        if (fromTheRow)
            while (!(model[source] == v))
                ++source;
        ASSERT_EQ(row.set(column, fromTheRow ? row[source] : v.ref()), changed) << "step " << step;
        model[column] = v;
        for (size_t i = 0; i < kColumns; ++i)
            ASSERT_EQ(row[i].value(), model[i]) << "step " << step << " column " << i;
        ASSERT_LE(row.blockBytes(), fixed + 2 * row.textBytes() + 4096 + 16) << "step " << step;
    }
}

TEST(RowTest, CopiesAndValuesTakenFromTheSameRow)
{
    std::vector<FieldValue> values{FieldValue("first text, long enough to move"),
                                   FieldValue(int64_t(-7)),
                                   FieldValue(2.5),
                                   FieldValue(),
                                   FieldValue(""),
                                   FieldValue(Blob{0, 1, 2})};
    Row row = rowOf(values);
    EXPECT_TRUE(row[4].isText()) << "an empty text is not null";

    // a value read from the row, set into it while the block has to grow
    EXPECT_TRUE(row.set(3, row[0]));
    values[3] = values[0];
    expectHolds(row, values);

    // a copy of a row with replaced (dead) texts is packed and keeps nothing of the original
    row.set(0, FieldRef::ofBytes(FieldRef::Kind::Text, "short"));
    values[0] = FieldValue("short");
    Row copy = row;
    expectHolds(copy, values);
    copy.set(3, FieldRef::ofInt(1));
    expectHolds(row, values);
    EXPECT_LE(copy.blockBytes(), row.blockBytes());

    Row moved = std::move(copy);
    values[3] = FieldValue(int64_t(1));
    expectHolds(moved, values);
}

// Rows whose blocks come from an arena: over several chunks, outliving the arena, grown
// past their room (the block moves out), copied and moved, let go in any order.
TEST(RowTest, RowsFromAnArenaKeepTheirValuesAndOutliveIt)
{
    const Row templ = rowOf({FieldValue(), FieldValue(int64_t(7)), FieldValue(std::string("default"))});
    std::vector<Row> rows;
    {
        store::detail::RowArena arena;
        // some 4 MB of blocks: more than one chunk
        for (int i = 0; i < 20000; ++i) {
            rows.emplace_back(templ, 200, &arena);
            rows.back().set(0, FieldRef::ofBytes(FieldRef::Kind::Text, "row " + std::to_string(i)));
        }
    }
    std::mt19937 random(7);
    for (int i = 0; i < 200; ++i) {
        Row& r = rows[random() % rows.size()];
        // longer than the room left: the block moves to one of its own
        r.set(2, FieldRef::ofBytes(FieldRef::Kind::Text, std::string(5000, 'x')));
    }
    Row copy = rows[3];
    Row moved = std::move(rows[4]);
    rows[4] = copy;
    for (size_t i = 0; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), 3u);
        const std::string expected = "row " + std::to_string(i == 4 ? 3 : i);
        ASSERT_EQ(rows[i][0].bytes(), expected);
        ASSERT_EQ(rows[i][1].intValue(), 7);
        const std::string_view third = rows[i][2].bytes();
        ASSERT_TRUE(third == "default" || third == std::string(5000, 'x'));
    }
    EXPECT_EQ(moved[0].bytes(), "row 4");
    std::shuffle(rows.begin(), rows.end(), random);
    rows.resize(rows.size() / 2);
    rows.clear();
    EXPECT_EQ(copy[0].bytes(), "row 3");
}
