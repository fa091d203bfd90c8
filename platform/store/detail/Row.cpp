#include "platform/store/detail/Row.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>

namespace store::detail {

namespace {

using Kind = FieldRef::Kind;

constexpr size_t kMaxTail = std::numeric_limits<uint32_t>::max();
// Tail bytes a row may leave unused whatever it holds.
constexpr size_t kFreeTail = 4096;

bool holdsBytes(Kind k)
{
    return k == Kind::Text || k == Kind::Blob;
}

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
    size_t want = n + n / 4 + 16;
    if (n > kMaxTail)
        throw std::length_error("store: the values of one row take more than 4 GB");
    return want > kMaxTail ? kMaxTail : want;
}

} // namespace

size_t Row::fixedSize(size_t count)
{
    return sizeof(Header) + ((count + 7) & ~size_t(7)) + 8 * count;
}

char* Row::slot(size_t i) const
{
    return m_block + sizeof(Header) + ((header().count + 7) & ~size_t(7)) + 8 * i;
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
    size_t bytes = 0;
    for (const FieldRef& v : values)
        if (holdsBytes(v.kind()))
            bytes += v.bytes().size();
    if (bytes + room > kMaxTail)
        throw std::length_error("store: the values of one row take more than 4 GB");
    const size_t count = values.size();
    m_block = allocate(fixedSize(count) + bytes + room);
    header() = Header{static_cast<uint32_t>(count), static_cast<uint32_t>(bytes + room), 0, 0};
    std::memset(kinds(), 0, fixedSize(count) - sizeof(Header));
    for (size_t i = 0; i < count; ++i)
        set(i, values[i]);
}

Row::Row(const Row& other, size_t room)
{
    if (!other.m_block)
        return;
    const Header& h = other.header();
    if (h.dead != 0) {
        m_block = other.packed(room);
        return;
    }
    if (h.used + room > kMaxTail)
        throw std::length_error("store: the values of one row take more than 4 GB");
    size_t fixed = fixedSize(h.count);
    m_block = allocate(fixed + h.used + room);
    std::memcpy(m_block, other.m_block, fixed + h.used);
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
        std::free(m_block);
        m_block = other.m_block;
        other.m_block = nullptr;
    }
    return *this;
}

Row::~Row()
{
    std::free(m_block);
}

size_t Row::size() const
{
    return m_block ? header().count : 0;
}

FieldRef Row::operator[](size_t i) const
{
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
    return m_block ? fixedSize(header().count) + header().capacity : 0;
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
        if (b.empty()) {
            release();
            setSlotBits(i, 0);
        } else if (oldLength >= b.size()) {
            // over the old value, in place
            std::memcpy(tail() + oldOffset, b.data(), b.size());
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
    if (oldLength)
        shrinkIfWasted();
    return true;
}

void Row::shrinkIfWasted()
{
    const Header& h = header();
    size_t live = h.used - h.dead;
    size_t wasted = h.capacity - live;
    if (wasted <= kFreeTail || wasted <= live)
        return;
    char* block = packed(0);
    std::free(m_block);
    m_block = block;
}

void Row::reserveTail(size_t n)
{
    Header& h = header();
    if (h.used + n <= h.capacity)
        return;
    size_t live = h.used - h.dead;
    if (h.dead > 0 && h.dead >= live / 2) {
        char* block = packed(grown(live + n) - live);
        std::free(m_block);
        m_block = block;
        return;
    }
    size_t capacity = grown(h.used + n);
    auto* block = static_cast<char*>(std::realloc(m_block, fixedSize(h.count) + capacity));
    if (!block)
        throw std::bad_alloc();
    m_block = block;
    header().capacity = static_cast<uint32_t>(capacity);
}

char* Row::packed(size_t room) const
{
    const Header& h = header();
    size_t live = h.used - h.dead;
    if (live + room > kMaxTail)
        throw std::length_error("store: the values of one row take more than 4 GB");
    size_t fixed = fixedSize(h.count);
    char* block = allocate(fixed + live + room);
    std::memcpy(block, m_block, fixed);
    Row out;
    out.m_block = block;
    size_t at = 0;
    for (size_t i = 0; i < h.count; ++i) {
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
