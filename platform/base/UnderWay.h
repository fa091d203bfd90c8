#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

namespace base {

// A count of work on its way, readable from any thread. Each piece is counted up when it
// begins and taken off once, when it ends: either by hand (begin() and end()), or by a
// Hold, which takes its piece off at the first of an early end() and its last copy going,
// so that a piece handed to a queue ends when the block that carries it is run or dropped.
// The count outlives every hold of it (a global or a member of a singleton).
class UnderWay {
public:
    // One piece of the count. Copies share the piece; any thread may copy, end or drop them.
    class Hold {
    public:
        Hold() = default; // holds nothing

        // Takes the piece off now; later calls, and the last copy going, do nothing more.
        void end() const;

    private:
        friend class UnderWay;
        struct Piece;
        explicit Hold(std::shared_ptr<Piece> piece)
            : m_piece(std::move(piece))
        {
        }

        std::shared_ptr<Piece> m_piece;
    };

    UnderWay() = default;
    UnderWay(const UnderWay&) = delete;
    UnderWay& operator=(const UnderWay&) = delete;

    size_t count() const { return m_count.load(); }

    // Counts one piece up and gives its hold.
    Hold hold();
    // A hold for a piece already counted with begin(), which it takes over.
    Hold holdBegun();

    // A piece whose start and end do not belong to one holder.
    void begin() { ++m_count; }
    void end() { --m_count; }

private:
    std::atomic<size_t> m_count{0};
};

} // namespace base
