#pragma once

#include <memory>

namespace base {

class AliveToken;

// The weak view of an AliveToken that a closure captures: true while the token's owner
// lives. Copies are cheap; reading it from any thread is safe.
class AliveObserver {
public:
    AliveObserver() = default;

    bool alive() const { return !m_token.expired(); }
    explicit operator bool() const { return alive(); }

private:
    friend class AliveToken;
    explicit AliveObserver(std::weak_ptr<const char> token)
        : m_token(std::move(token))
    {
    }

    std::weak_ptr<const char> m_token;
};

// A token an object owns for as long as it lives. A callback that may arrive after the object
// is gone (a timer, a gesture, a finished download) captures observer() next to `this` and
// calls into the object only while the observer says it is alive. The token belongs to its
// object: a copy of the object gets a token of its own, and assignment keeps the one it has.
class AliveToken {
public:
    AliveToken() = default;
    AliveToken(const AliveToken&) { }
    AliveToken& operator=(const AliveToken&) { return *this; }
    ~AliveToken() = default;

    AliveObserver observer() const { return AliveObserver(m_token); }
    // Ends the token before the object does, for a destructor that tears down what the
    // callbacks use before its members go.
    void end() { m_token.reset(); }

private:
    std::shared_ptr<const char> m_token = std::make_shared<const char>(0);
};

} // namespace base
