#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Object.h"

namespace ui {

class Touch;
class Event;
using TouchSet = std::vector<std::shared_ptr<Touch>>;

// Something that takes part in the responder chain: views, and the view controllers
// that own a root view. Touches a view does not handle go on to nextResponder().
class Responder : public base::Object {
public:
    ~Responder() override;

    virtual Responder* nextResponder() const { return nullptr; }

    // The defaults pass the touches on to the next responder.
    virtual void touchesBegan(const TouchSet& touches, const Event& event);
    virtual void touchesMoved(const TouchSet& touches, const Event& event);
    virtual void touchesEnded(const TouchSet& touches, const Event& event);
    virtual void touchesCancelled(const TouchSet& touches, const Event& event);

    // First responder: the one that receives typed text (the hosts' keyboard).
    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool canResignFirstResponder() const { return true; }
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;
    static std::shared_ptr<Responder> currentFirstResponder();

    // Text input from the host keyboard, delivered to the first responder.
    virtual void insertText(const std::string& text);
    virtual void deleteBackward();
    // Return key.
    virtual void insertNewline();
};

} // namespace ui
