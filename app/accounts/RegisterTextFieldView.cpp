/*
 * Builds one form row once, in the constructor: a borderless text field and a bottom hairline as
 * subviews, plus a title label that becomes the field's left view. Layout is redone in
 * updateConstraints, and owners fill in the title and the placeholder afterwards.
 */
#include "app/accounts/RegisterTextFieldView.h"

#include "app/accounts/AccountStyle.h"
#include "platform/base/Dispatch.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

RegisterTextFieldView::RegisterTextFieldView()
    : RegisterTextFieldView(ui::Rect())
{
}

RegisterTextFieldView::RegisterTextFieldView(const ui::Rect& frame)
    : ui::View(frame)
{
    setBackgroundColor(ui::Color::clear());
    // The subviews must exist before constraints are requested, because updateConstraints uses
    // textField and lineView directly.
    initSubViews();
    setNeedsUpdateConstraints();
}

void RegisterTextFieldView::initSubViews()
{
    // The label is not added as a subview here; it appears only once getRegisterLeftTitle makes it
    // the field's left view.
    titlelabel = std::make_shared<ui::Label>();
    titlelabel->setTextAlignment(ui::TextAlignment::Left);
    titlelabel->setTextColor(AccountStyle::bodyText());
    titlelabel->setFont(AccountStyle::fieldFont());

    textField = std::make_shared<ui::TextField>();
    textField->setText("");
    textField->setTextColor(AccountStyle::bodyText());
    textField->setFont(AccountStyle::fieldFont());
    textField->setAdjustsFontSizeToFitWidth(true);
    textField->setTextAlignment(ui::TextAlignment::Left);
    textField->setBorderStyle(ui::TextBorderStyle::None);
    textField->setBackgroundColor(ui::Color::clear());
    // The defaults are an email keyboard with no autocorrection and no capitals; owners that need
    // another keyboard set it on textField.
    textField->setKeyboardType(ui::KeyboardType::EmailAddress);
    textField->setKeyboardAppearance(ui::KeyboardAppearance::Default);
    textField->setReturnKeyType(ui::ReturnKeyType::Done);
    // The Done key stays disabled while the field is empty.
    textField->setEnablesReturnKeyAutomatically(true);
    textField->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    textField->setAutocorrectionType(ui::AutocorrectionType::No);
    textField->setAutocapitalizationType(ui::AutocapitalizationType::None);
    addSubview(textField);

    lineView = std::make_shared<ui::View>();
    lineView->setBackgroundColor(AccountStyle::lineColor());
    addSubview(lineView);
}

void RegisterTextFieldView::getRegisterLeftTitle(const std::string& title, const std::string& placeholder)
{
    // The label is a fixed 40 points high, whatever height the row has.
    titlelabel->setFrame(ui::Rect(0, 0, kTitleWidth, 40));
    titlelabel->setBackgroundColor(ui::Color::clear());
    titlelabel->setText(title);
    textField->setLeftView(titlelabel);
    textField->setLeftViewMode(ui::TextFieldViewMode::Always);
    textField->setPlaceholder(placeholder);
}

void RegisterTextFieldView::clearContentOfTextField()
{
    // The block holds the field weakly, so it does nothing if the field is gone before the 0.1 s
    // pass.
    std::weak_ptr<ui::TextField> weak = textField;
    base::dispatch::after(0.1, [weak] {
        if (auto field = weak.lock()) {
            field->setText("");
            field->becomeFirstResponder();
        }
    });
}

void RegisterTextFieldView::updateConstraints()
{
    ui::View::updateConstraints();
    const double margin = AccountStyle::metric("Mine_login_lrspace");
    // remakeConstraints replaces the previous set, so repeated layout passes do not stack
    // constraints. The field is full height and inset by the margin on both sides, while the line
    // runs the full width.
    textField->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*this).offset(margin);
        make.right.equalTo(*this).offset(-margin);
        make.height.equalTo(*this);
        make.centerY.equalTo(*this);
    });
    lineView->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*this);
        make.right.equalTo(*this);
        make.bottom.equalTo(*this);
        make.height.equalTo(AccountStyle::hairline());
    });
}
