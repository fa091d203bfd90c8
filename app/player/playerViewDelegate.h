#pragma once

#include <memory>

class ADVideoInfo;

// What a player asks of the screen that hosts it. Every method has a body that does
// nothing; a host answers the ones it offers. Where the player does more around a
// call (the landing page, leaving the list's full screen), it first asks whether the
// host answers it.
class playerViewDelegate {
public:
    virtual ~playerViewDelegate() = default;
    virtual void showShareViewController() { }
    virtual void hiddenShareViewController() { }
    virtual bool answersShowWebViewContrllerWithObject() const { return false; }
    // The pre-roll ad's landing page; on its close the host sets isShowWebView back
    // to false and plays again.
    virtual void showWebViewContrllerWithObject(const std::shared_ptr<ADVideoInfo>& /*ad*/) { }
    // List play: the player moves into the list's full-screen page and back.
    virtual void showListFullScreen() { }
    virtual bool answersShowListMinScreen() const { return false; }
    virtual void showListMinScreen(bool /*isFullScreen*/, bool /*isEnd*/) { }
    virtual void showProgrammeView() { }
    virtual void playerCloseLightAction() { }
    // The playing pages let the swipe-back gesture of their navigation work only in
    // portrait; other hosts leave it alone.
    virtual void setSwipeBackEnabled(bool /*enabled*/) { }
};
