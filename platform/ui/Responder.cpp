/*
 * The base of the responder chain: each default touch handler passes the touch phase on to
 * nextResponder(). One process-wide weak slot records the first responder. becomeFirstResponder
 * asks the current holder to resign first, so the slot holds at most one responder. Because the
 * slot is weak, a destroyed responder stops being first without resigning.
 */
#include "platform/ui/Responder.h"

namespace ui {

namespace {
std::weak_ptr<Responder>& firstResponderSlot()
{
    // Weak, so being first responder never keeps an object alive.
    static std::weak_ptr<Responder> slot;
    return slot;
}
} // namespace

Responder::~Responder() = default;

void Responder::touchesBegan(const TouchSet& touches, const Event& event)
{
    if (Responder* next = nextResponder())
        next->touchesBegan(touches, event);
}

void Responder::touchesMoved(const TouchSet& touches, const Event& event)
{
    if (Responder* next = nextResponder())
        next->touchesMoved(touches, event);
}

void Responder::touchesEnded(const TouchSet& touches, const Event& event)
{
    if (Responder* next = nextResponder())
        next->touchesEnded(touches, event);
}

void Responder::touchesCancelled(const TouchSet& touches, const Event& event)
{
    if (Responder* next = nextResponder())
        next->touchesCancelled(touches, event);
}

bool Responder::becomeFirstResponder()
{
    if (isFirstResponder())
        return true;
    if (!canBecomeFirstResponder())
        return false;
    if (auto current = firstResponderSlot().lock()) {
        // If the current responder refuses to resign, this one does not take over.
        if (!current->resignFirstResponder())
            return false;
    }
    // This works only for an object owned by a shared_ptr; otherwise the lock fails and the call
    // returns false.
    auto me = std::static_pointer_cast<Responder>(weak_from_this().lock());
    if (!me)
        return false;
    firstResponderSlot() = me;
    return true;
}

bool Responder::resignFirstResponder()
{
    if (!isFirstResponder())
        return true;
    if (!canResignFirstResponder())
        return false;
    firstResponderSlot().reset();
    return true;
}

bool Responder::isFirstResponder() const
{
    auto current = firstResponderSlot().lock();
    return current && current.get() == this;
}

std::shared_ptr<Responder> Responder::currentFirstResponder()
{
    return firstResponderSlot().lock();
}

// Text input is ignored by default; only responders that edit text handle it.
void Responder::insertText(const std::string&) { }
void Responder::deleteBackward() { }
void Responder::insertNewline() { }

} // namespace ui
