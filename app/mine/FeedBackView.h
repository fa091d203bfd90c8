#pragma once

#include <memory>
#include <string>

#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

namespace ui {
class Button;
class ImageView;
class Label;
class ProgressHud;
} // namespace ui

// What the form tells its screen.
class FeedBackViewDelegate {
public:
    virtual ~FeedBackViewDelegate() = default;
    virtual void feedBackViewDidSubmitSuccess() = 0;
    virtual void feedBackCanSubmitOrNot(bool canSubmit) = 0;
};

// The feedback form: the text with its counter, the contact, and the QQ group channel.
// It checks and sends; the reply reaches the screen only while the screen still lives.
class FeedBackView : public ui::ScrollView, public ui::TextViewDelegate, public ui::TextFieldDelegate {
public:
    static constexpr int kTextTag = 101;
    static constexpr int kContactTag = 102;
    static constexpr long kMaxWords = 500;

    explicit FeedBackView(const ui::Rect& frame);
    // Builds the blocks; called once the form is owned (its callbacks hold it weakly).
    void setUp();

    std::shared_ptr<ui::TextView> feedBackTextView_;
    std::shared_ptr<ui::Label> countWordLabel;
    std::shared_ptr<ui::Label> contactLabel;
    std::shared_ptr<ui::TextField> contactTextField_;
    std::shared_ptr<ui::Label> otherLabel;
    std::shared_ptr<ui::Button> qqButton;
    std::shared_ptr<ui::ImageView> accessImgqq;
    std::shared_ptr<ui::ProgressHud> proressHUD;
    bool isFirst = true;
    // Not owned: a reply arriving after the screen went away reaches nobody.
    std::weak_ptr<FeedBackViewDelegate> delegateFeedBack;

    void rightButtonClick(ui::Control& sender);
    static long countWord(const std::string& text);
    static bool CheckInputPhone(const std::string& text);
    static bool CheckInputEmail(const std::string& text);
    static bool CheckInputQQ(const std::string& text);
    static bool checkInputEmoji(const std::string& text);
    void showHUD();
    void hideHUD();
    std::shared_ptr<ui::Button> commonButtonWithTitle(const std::string& title, const std::string& image);
    std::shared_ptr<ui::ImageView> createImgView();
    void backAction();

    // The configured QQ group (app/resources/FeedbackConfig.plist).
    static std::string qqGroupNumber();
    static std::string qqGroupKey();

    void textViewDidBeginEditing(ui::TextView& textView) override;
    void textViewDidChange(ui::TextView& textView) override;
    bool textViewShouldChangeText(ui::TextView& textView, ui::TextRange range, const std::string& replacement) override;
    bool textFieldShouldReturn(ui::TextField& textField) override;

private:
    void setFeedBackLayOut();
    void setContactLayOut();
    void setOtherFeedBackLayOut();
    void setQQLayOut();
    void showMessage(ui::Control& sender, const std::string& message);
};
