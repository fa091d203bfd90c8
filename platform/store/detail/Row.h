#pragma once

// The values of one row in one block of memory. Internal to the store.

#include "platform/store/FieldValue.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace store::detail {

// Blocks for the rows of a large batch of new rows, cut one after another from chunks of
// 2 MB that ask the system for huge pages: a batch of a hundred thousand rows then costs
// a few page faults instead of tens of thousands, which is most of what making its rows
// costs. A chunk is given back when the last row cut from it lets its block go (rows
// may outlive the arena). Used on one thread; blocks may be let go on any.
class RowArena {
public:
    RowArena() = default;
    ~RowArena();
    RowArena(const RowArena&) = delete;
    RowArena& operator=(const RowArena&) = delete;

    // A block of `bytes`, 16-byte aligned; nullptr when the arena has none that size.
    char* allocate(size_t bytes);
    // Lets go a block allocate() gave.
    static void release(char* block);

    static constexpr size_t kChunkBytes = size_t(2) << 20;
    // larger blocks come from malloc
    static constexpr size_t kLargestBlock = 64 << 10;

private:
    char* m_chunk = nullptr;
    size_t m_used = 0;
};

// A row's values kept together: a small header, one kind byte and one 8-byte slot per
// column (a number, or where a text or bytes value sits in the tail and how long it is),
// then the tail holding the texts and bytes. Rows can stay unsaved by the hundred
// thousand, and one block per row costs a fraction of one allocation per value.
//
// Setting a text no longer than the one it replaces writes over it; a longer one is
// appended, and the block grows (or is packed again once replaced texts take up much
// of it); when more of the tail is unused than used (past a few kilobytes) it is packed
// again, so a row whose large text was replaced gives that memory back. Any set may
// move the block: what operator[] gave is valid until the next set.
class Row {
public:
    Row() = default;
    // The values in order, with room for `room` more bytes of text before the block grows.
    explicit Row(std::span<const FieldRef> values, size_t room = 0);
    // A copy with room for `room` more bytes of text.
    // Its block from the arena when one is given and has one that size.
    Row(const Row& other, size_t room, RowArena* arena = nullptr);
    Row(const Row& other)
        : Row(other, 0)
    {
    }
    Row(Row&& other) noexcept
        : m_block(other.m_block)
    {
        other.m_block = nullptr;
    }
    Row& operator=(const Row& other);
    Row& operator=(Row&& other) noexcept;
    ~Row();

    size_t size() const;
    FieldRef operator[](size_t i) const;
    // Sets value i (a copy of v's text or bytes is kept); false when it held that value already.
    bool set(size_t i, const FieldRef& v);
    // Bytes of text and bytes values held.
    size_t textBytes() const;
    // Bytes of memory the block takes (for checks of its growth).
    size_t blockBytes() const;

private:
    struct Header {
        uint32_t count;
        uint32_t capacity; // bytes of the tail
        uint32_t used; // tail bytes written so far
        uint32_t dead; // of those, bytes no value refers to any more
    };
    static size_t fixedSize(size_t count);
    // The header's count holds this bit for a block from a RowArena.
    static constexpr uint32_t kArenaBit = 0x80000000u;
    size_t columns() const { return header().count & ~kArenaBit; }
    static void freeBlock(char* block);
    Header& header() const { return *reinterpret_cast<Header*>(m_block); }
    uint8_t* kinds() const { return reinterpret_cast<uint8_t*>(m_block + sizeof(Header)); }
    char* slot(size_t i) const;
    char* tail() const { return m_block + fixedSize(columns()); }
    uint64_t slotBits(size_t i) const;
    void setSlotBits(size_t i, uint64_t bits);
    // Makes room for n more tail bytes at the end.
    void reserveTail(size_t n);
    // A block of the same values with no dead bytes and `room` free tail bytes.
    char* packed(size_t room) const;
    // Packs the block when more of it is free or dead than in use.
    void shrinkIfWasted();

    char* m_block = nullptr;
};

} // namespace store::detail
