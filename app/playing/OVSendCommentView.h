#pragma once

#include <memory>
#include <string>

#include "platform/ui/GrowingTextView.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
class Label;
} // namespace ui

class OVSendCommentView;

// Told of a text to send; does nothing unless overridden.
class OVSendCommentViewDelegate {
public:
    virtual ~OVSendCommentViewDelegate() = default;
    virtual void sendCommentView(OVSendCommentView& /*view*/, const std::string& /*content*/) { }
};

// The sheet a comment is written in: a rounded box whose text input grows with its lines,
// under it the rules link on the left and the length counter "n/300" on the right. The
// return key sends: a text of 300 or less (by countWord) goes to the delegate after the
// keyboard goes down; a longer one stays with a notice. The sheet keeps its bottom edge
// as the input grows and grows upwards by as much.
class OVSendCommentView : public ui::View, public ui::GrowingTextViewDelegate {
public:
    static constexpr const char* kPlaceholder = "我来说两句...";
    static constexpr const char* kRulesTitle = "文明上网，遵守“七条底线”";
    static constexpr const char* kLimitText = "/300";
    static constexpr const char* kTooLongMessage = "亲，字数超过300了哦！";
    static constexpr long kMaxLength = 300;
    static constexpr double kInputMaxHeight = 98;

    // Makes the sheet and makes it its text input's delegate.
    static std::shared_ptr<OVSendCommentView> initWithFrame(const ui::Rect& frame);
    explicit OVSendCommentView(const ui::Rect& frame);
    ~OVSendCommentView() override;

    // The length of a comment: each UTF-16 unit above 127 counts one, each other unit half
    // (rounded up over the whole text); a text of nothing but spaces and tabs counts 0.
    static long countWord(const std::string& text);
    // The sheet's height for the screen: 87, 80 or 71 points.
    static double sheetHeight();

    std::weak_ptr<OVSendCommentViewDelegate> commentDelegate;
    std::shared_ptr<ui::Button> rulesButton;
    std::shared_ptr<ui::View> contentBGView;
    std::shared_ptr<ui::GrowingTextView> contentView;
    std::shared_ptr<ui::Label> currentLabel;
    std::shared_ptr<ui::Label> totalLabel;

    // The text input's reports.
    bool growingTextViewShouldChangeText(ui::GrowingTextView& view, ui::TextRange range,
                                         const std::string& replacement) override;
    void growingTextViewDidChange(ui::GrowingTextView& view) override;
    void growingTextViewWillChangeHeight(ui::GrowingTextView& view, double height) override;

private:
    void initElementView();
    void layoutElements();
    void showLength(long length);
};
