/*
 * Builds UnderWay's holds. Every copy of a Hold shares one Piece, whose end() lowers the count at
 * most once, whether it is called early or runs from the Piece's destructor when the last copy
 * goes.
 */
#include "platform/base/UnderWay.h"

#include <type_traits>

namespace base {

// A hold dropped while the program exits may still reach a global count.
static_assert(std::is_trivially_destructible_v<UnderWay>);

struct UnderWay::Hold::Piece {
    explicit Piece(UnderWay& owner)
        : count(owner)
    {
    }
    ~Piece() { end(); }
    Piece(const Piece&) = delete;
    Piece& operator=(const Piece&) = delete;

    void end()
    {
        if (!ended.exchange(true))
            count.end();
    }

    UnderWay& count;
    std::atomic<bool> ended{false};
};

void UnderWay::Hold::end() const
{
    if (m_piece)
        m_piece->end();
}

UnderWay::Hold UnderWay::hold()
{
    // The Piece is made before begin(), so a failed allocation leaves the count unchanged.
    auto piece = std::make_shared<Hold::Piece>(*this);
    begin();
    return Hold(std::move(piece));
}

UnderWay::Hold UnderWay::holdBegun()
{
    return Hold(std::make_shared<Hold::Piece>(*this));
}

} // namespace base
