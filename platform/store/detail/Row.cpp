/*
 * Keeps a row's values in one block, taken from malloc or from an arena, laid out as header, kind
 * bytes, 8-byte slots and a tail of text and bytes, and keeps that tail compact as values change.
 * set() writes over an equal or longer value; a longer new value is appended through
 * reserveTail(). reserveTail() grows the block, or repacks it when dead bytes are many, and
 * shrinkIfWasted() repacks a mostly empty tail. packed() builds the compact copy that these paths
 * and the copy constructor use. RowArena cuts blocks from 2 MB aligned chunks whose first bytes
 * count the blocks still held, and freeBlock() tells the two allocators apart by a bit in the
 * header's count.
 */
#include "platform/store/detail/Row.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>

namespace store::detail {

namespace {

using Kind = FieldRef::Kind;

// Tail offsets and lengths are stored in 32 bits each, so no tail may pass this.
constexpr size_t kMaxTail = std::numeric_limits<uint32_t>::max();
// Tail bytes a row may leave unused whatever it holds.
constexpr size_t kFreeTail = 4096;

bool holdsBytes(Kind k)
{
    return k == Kind::Text || k == Kind::Blob;
}

// The offset goes in the low 32 bits and the length in the high: offset 8 with length 5 gives
// 0x0000000500000008.
uint64_t bytesBits(size_t offset, size_t length)
{
    return static_cast<uint64_t>(offset) | (static_cast<uint64_t>(length) << 32);
}

size_t offsetOf(uint64_t bits)
{
    return static_cast<size_t>(bits & 0xffffffffu);
}

size_t lengthOf(uint64_t bits)
{
    return static_cast<size_t>(bits >> 32);
}

char* allocate(size_t bytes)
{
    auto* p = static_cast<char*>(std::malloc(bytes));
    if (!p)
        throw std::bad_alloc();
    return p;
}

// Tail bytes wanted for n bytes of values: room to grow by a quarter.
size_t grown(size_t n)
{
    // n = 1000 wants 1000 + 250 + 16 = 1266 bytes; the result is capped at kMaxTail.
    size_t want = n + n / 4 + 16;
    if (n > kMaxTail)
        throw std::length_error("store: the values of one row take more than 4 GB");
    return want > kMaxTail ? kMaxTail : want;
}

} // namespace

namespace {

// A chunk starts with the count of its blocks still held (and one for the arena cutting
// from it); blocks follow.
constexpr size_t kChunkHeader = 64;

std::atomic<size_t>& heldIn(char* chunk)
{
    // The first bytes of every chunk hold its count, built there by newChunk() with placement new.
    return *reinterpret_cast<std::atomic<size_t>*>(chunk);
}

char* chunkOf(char* block)
{
    // Chunks are aligned to kChunkBytes (2^21), so clearing the low 21 bits of any block's address
    // gives its chunk.
    return reinterpret_cast<char*>(reinterpret_cast<uintptr_t>(block) & ~(RowArena::kChunkBytes - 1));
}

void dropChunk(char* chunk)
{
    // fetch_sub returns the count as it was before, so 1 means this was the last hold. acq_rel
    // orders the other holders' use of their blocks before the unmap, which may run on another
    // thread.
    if (heldIn(chunk).fetch_sub(1, std::memory_order_acq_rel) == 1) {
        heldIn(chunk).~atomic();
        ::munmap(chunk, RowArena::kChunkBytes);
    }
}

// A chunk aligned to its size (so a block finds its chunk by its address), or nullptr.
char* newChunk()
{
    const size_t size = RowArena::kChunkBytes;
    // Twice the size is mapped so that an aligned stretch of one size lies inside, and the parts
    // around it are unmapped. Example: with at 0x10000 past a boundary and size 0x200000, 0x1f0000
    // bytes are cut before the next boundary and 0x10000 after the chunk.
    void* p = ::mmap(nullptr, 2 * size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return nullptr;
    auto at = reinterpret_cast<uintptr_t>(p);
    uintptr_t aligned = (at + size - 1) & ~(size - 1);
    if (aligned > at)
        ::munmap(p, aligned - at);
    if (aligned + size < at + 2 * size)
        ::munmap(reinterpret_cast<void*>(aligned + size), at + 2 * size - (aligned + size));
    auto* chunk = reinterpret_cast<char*>(aligned);
    // a huge page where the system gives them (else one fault a page, as from malloc)
    ::madvise(chunk, size, MADV_HUGEPAGE);
    // Count 1 is the arena's own hold, dropped when the arena moves to another chunk or is
    // destroyed.
    new (chunk) std::atomic<size_t>(1);
    return chunk;
}

} // namespace

RowArena::~RowArena()
{
    if (m_chunk)
        dropChunk(m_chunk);
}

char* RowArena::allocate(size_t bytes)
{
    // Sizes round up to 16 so every block stays 16-byte aligned: 40 becomes 48.
    bytes = (bytes + 15) & ~size_t(15);
    if (bytes > kLargestBlock)
        return nullptr;
    // A new chunk is taken when there is none or the block does not fit; the old chunk lives on
    // while blocks cut from it are held.
    if (!m_chunk || m_used + bytes > kChunkBytes) {
        char* chunk = newChunk();
        if (!chunk)
            return nullptr;
        if (m_chunk)
            dropChunk(m_chunk);
        m_chunk = chunk;
        // Blocks start after the header that holds the count.
        m_used = kChunkHeader;
    }
    char* block = m_chunk + m_used;
    m_used += bytes;
    // Each block handed out adds one hold on its chunk; relaxed order is enough because only this
    // thread allocates.
    heldIn(m_chunk).fetch_add(1, std::memory_order_relaxed);
    return block;
}

void RowArena::release(char* block)
{
    dropChunk(chunkOf(block));
}

void Row::freeBlock(char* block)
{
    if (!block)
        return;
    uint32_t count;
    // The count is read through memcpy, and its arena bit says which allocator gave the block.
    std::memcpy(&count, block, sizeof count);
    if (count & kArenaBit)
        RowArena::release(block);
    else
        std::free(block);
}

size_t Row::fixedSize(size_t count)
{
    // The header comes first, then the kind bytes rounded up to 8 so the slots start on an 8-byte
    // boundary, then 8 bytes per column: 3 columns take 16 + 8 + 24 = 48 bytes.
    return sizeof(Header) + ((count + 7) & ~size_t(7)) + 8 * count;
}

char* Row::slot(size_t i) const
{
    return m_block + sizeof(Header) + ((columns() + 7) & ~size_t(7)) + 8 * i;
}

uint64_t Row::slotBits(size_t i) const
{
    uint64_t bits;
    std::memcpy(&bits, slot(i), sizeof bits);
    return bits;
}

void Row::setSlotBits(size_t i, uint64_t bits)
{
    std::memcpy(slot(i), &bits, sizeof bits);
}

Row::Row(std::span<const FieldRef> values, size_t room)
{
    // The tail is sized for exactly the initial texts and bytes plus room.
    size_t bytes = 0;
    for (const FieldRef& v : values)
        if (holdsBytes(v.kind()))
            bytes += v.bytes().size();
    if (bytes + room > kMaxTail)
        throw std::length_error("store: the values of one row take more than 4 GB");
    const size_t count = values.size();
    m_block = allocate(fixedSize(count) + bytes + room);
    header() = Header{static_cast<uint32_t>(count), static_cast<uint32_t>(bytes + room), 0, 0};
    // Kinds and slots start zeroed so each set() reads a defined old value; set() then fills the
    // tail from offset 0 in column order.
    std::memset(kinds(), 0, fixedSize(count) - sizeof(Header));
    for (size_t i = 0; i < count; ++i)
        set(i, values[i]);
}

Row::Row(const Row& other, size_t room, RowArena* arena)
{
    if (!other.m_block)
        return;
    const Header& h = other.header();
    // A source with dead bytes is copied packed, and that copy always comes from malloc; otherwise
    // header, slots and used tail are copied as they stand.
    if (h.dead != 0) {
        m_block = other.packed(room);
        return;
    }
    if (h.used + room > kMaxTail)
        throw std::length_error("store: the values of one row take more than 4 GB");
    size_t fixed = fixedSize(other.columns());
    const size_t size = fixed + h.used + room;
    char* fromArena = arena ? arena->allocate(size) : nullptr;
    m_block = fromArena ? fromArena : allocate(size);
    std::memcpy(m_block, other.m_block, fixed + h.used);
    // The copied count carries the source's arena bit, so the bit is cleared and then set again to
    // match where this block came from.
    header().count &= ~kArenaBit;
    if (fromArena)
        header().count |= kArenaBit;
    // used comes across unchanged and dead is 0 here; only the capacity reflects the new room.
    header().capacity = static_cast<uint32_t>(h.used + room);
}

Row& Row::operator=(const Row& other)
{
    if (this != &other)
        *this = Row(other);
    return *this;
}

Row& Row::operator=(Row&& other) noexcept
{
    if (this != &other) {
        freeBlock(m_block);
        m_block = other.m_block;
        other.m_block = nullptr;
    }
    return *this;
}

Row::~Row()
{
    freeBlock(m_block);
}

size_t Row::size() const
{
    return m_block ? columns() : 0;
}

FieldRef Row::operator[](size_t i) const
{
    // Kinds other than numbers, text and bytes, Null among them, give a default FieldRef.
    auto kind = static_cast<Kind>(kinds()[i]);
    uint64_t bits = slotBits(i);
    switch (kind) {
    case Kind::Int: return FieldRef::ofInt(static_cast<int64_t>(bits));
    case Kind::Double: {
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return FieldRef::ofDouble(d);
    }
    case Kind::Text:
    case Kind::Blob: return FieldRef::ofBytes(kind, std::string_view(tail() + offsetOf(bits), lengthOf(bits)));
    default: return FieldRef();
    }
}

size_t Row::textBytes() const
{
    return m_block ? header().used - header().dead : 0;
}

size_t Row::blockBytes() const
{
    return m_block ? fixedSize(columns()) + header().capacity : 0;
}

bool Row::set(size_t i, const FieldRef& v)
{
    const Kind kind = v.kind();
    if (holdsBytes(kind)) {
        std::string_view b = v.bytes();
        // A value read from this block would move with it: copied first.
        if (!b.empty() && b.data() >= m_block && b.data() < tail() + header().capacity) {
            std::string copy(b);
            return set(i, FieldRef::ofBytes(kind, copy));
        }
    }
    const FieldRef old = (*this)[i];
    // Setting the value already held changes nothing and returns false.
    if (old.sameAs(v))
        return false;
    Header& h = header();
    const uint64_t oldBits = slotBits(i);
    const size_t oldLength = holdsBytes(old.kind()) ? lengthOf(oldBits) : 0;
    const size_t oldOffset = offsetOf(oldBits);
    // Gives the old value's tail bytes back: the end of the tail is reused, others are dead.
    auto release = [&] {
        if (!oldLength)
            return;
        // An old value at offset 20 of length 10 with used at 30 gives used back to 20; anywhere
        // else in the tail, its 10 bytes become dead.
        if (oldOffset + oldLength == h.used)
            h.used = static_cast<uint32_t>(oldOffset);
        else
            h.dead += static_cast<uint32_t>(oldLength);
    };

    switch (kind) {
    case Kind::Null:
        release();
        setSlotBits(i, 0);
        break;
    case Kind::Int:
        release();
        setSlotBits(i, static_cast<uint64_t>(v.intValue()));
        break;
    case Kind::Double: {
        release();
        double d = v.doubleValue();
        uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        setSlotBits(i, bits);
        break;
    }
    case Kind::Text:
    case Kind::Blob: {
        const std::string_view b = v.bytes();
        // An empty text or blob takes no tail bytes: slot 0 means offset 0 and length 0.
        if (b.empty()) {
            release();
            setSlotBits(i, 0);
        } else if (oldLength >= b.size()) {
            // over the old value, in place
            std::memcpy(tail() + oldOffset, b.data(), b.size());
            // This works like release, but only for the part not overwritten: 10 old bytes at the
            // end replaced by 4 lower used by 6, and in the middle of the tail those 6 bytes
            // become dead.
            if (oldOffset + oldLength == h.used)
                h.used = static_cast<uint32_t>(oldOffset + b.size());
            else
                h.dead += static_cast<uint32_t>(oldLength - b.size());
            setSlotBits(i, bytesBits(oldOffset, b.size()));
        } else {
            release();
            // packing must not carry the old value along
            kinds()[i] = static_cast<uint8_t>(Kind::Null);
            setSlotBits(i, 0);
            // reserveTail may move the block, so the header is fetched again after it.
            reserveTail(b.size());
            Header& g = header();
            std::memcpy(tail() + g.used, b.data(), b.size());
            setSlotBits(i, bytesBits(g.used, b.size()));
            g.used += static_cast<uint32_t>(b.size());
        }
        break;
    }
    }
    kinds()[i] = static_cast<uint8_t>(kind);
    // Only a change that freed tail bytes can leave the block wasteful enough to shrink.
    if (oldLength)
        shrinkIfWasted();
    return true;
}

void Row::shrinkIfWasted()
{
    const Header& h = header();
    size_t live = h.used - h.dead;
    size_t wasted = h.capacity - live;
    // Repacks only when wasted bytes pass 4096 and exceed the live ones: a capacity of 100000 with
    // 200 live packs to a tail of 200, while 6000 with 3000 live is kept.
    if (wasted <= kFreeTail || wasted <= live)
        return;
    char* block = packed(0);
    freeBlock(m_block);
    m_block = block;
}

void Row::reserveTail(size_t n)
{
    Header& h = header();
    if (h.used + n <= h.capacity)
        return;
    size_t live = h.used - h.dead;
    // When dead bytes are at least half the live ones, packing reclaims them and leaves grown(live
    // + n) minus live bytes of room.
    if (h.dead > 0 && h.dead >= live / 2) {
        char* block = packed(grown(live + n) - live);
        freeBlock(m_block);
        m_block = block;
        return;
    }
    // Otherwise the tail grows to grown(used + n), and the dead bytes stay where they are.
    size_t capacity = grown(h.used + n);
    const size_t fixed = fixedSize(columns());
    char* block;
    if (h.count & kArenaBit) {
        // a block of an arena cannot grow where it is: it moves to one of its own
        block = allocate(fixed + capacity);
        std::memcpy(block, m_block, fixed + h.used);
        reinterpret_cast<Header*>(block)->count &= ~kArenaBit;
        freeBlock(m_block);
    } else {
        // realloc keeps the contents; if it fails, m_block still owns the old block and the
        // exception leaves the row unchanged.
        block = static_cast<char*>(std::realloc(m_block, fixed + capacity));
        if (!block)
            throw std::bad_alloc();
    }
    m_block = block;
    header().capacity = static_cast<uint32_t>(capacity);
}

char* Row::packed(size_t room) const
{
    const Header& h = header();
    size_t live = h.used - h.dead;
    if (live + room > kMaxTail)
        throw std::length_error("store: the values of one row take more than 4 GB");
    const size_t count = columns();
    size_t fixed = fixedSize(count);
    char* block = allocate(fixed + live + room);
    std::memcpy(block, m_block, fixed);
    // A temporary Row gives access to the new block, and its m_block is cleared at the end so it
    // does not free the block it returns.
    Row out;
    out.m_block = block;
    out.header().count &= ~kArenaBit;
    size_t at = 0;
    for (size_t i = 0; i < count; ++i) {
        // Only text and bytes kinds have tail bytes; their slots are rewritten with new offsets,
        // packed in column order.
        if (!holdsBytes(static_cast<Kind>(kinds()[i])))
            continue;
        uint64_t bits = slotBits(i);
        std::memcpy(out.tail() + at, tail() + offsetOf(bits), lengthOf(bits));
        out.setSlotBits(i, bytesBits(at, lengthOf(bits)));
        at += lengthOf(bits);
    }
    out.header().capacity = static_cast<uint32_t>(live + room);
    out.header().used = static_cast<uint32_t>(at);
    out.header().dead = 0;
    out.m_block = nullptr;
    return block;
}

} // namespace store::detail
