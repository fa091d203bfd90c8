#pragma once

#include <memory>
#include <string>

#include "app/foundation/TZLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

// The title bars over the top of the picture: the landscape one in full screen and the
// portrait one in the embedded player. Each has a back button, the title (two lines at
// most), a share button and the audio/video switch; the portrait one also the programme
// button of live channels. They attach no actions: the control layer tags and wires the
// buttons and decides what shows.
class VQTopBarBase : public ui::View {
public:
    // Keeps the title and shows it ("" clears the label).
    void setTitle(const std::string& title);
    const std::string& title() const { return m_title; }
    void setChangeButtonIsHidden(bool hidden);
    // Lays the switch and the share button again (after the share button showed or hid).
    void updateButtonLayout();
    // The switch's selected state and its normal picture.
    void updateChangeButtonSelect(bool selected);
    void updateTitleLabelLayout();

    std::shared_ptr<ui::Button> backButton;
    std::shared_ptr<ui::Button> shareButton;
    std::shared_ptr<ui::Button> changeButton;
    std::shared_ptr<TZLabel> titleLabel;
    std::shared_ptr<ui::ImageView> bgImgView;

protected:
    // The view the buttons and the title are centred on.
    virtual ui::View& centreView() = 0;
    virtual void placeTitleLabel(ui::ConstraintMaker& make) = 0;
    void initBackButton(const char* normal, const char* highlighted);
    void initeShareButton();
    void initChangeButton(bool highlightedAsNormal);
    void initTitleLabel();
    void placeSquare(ui::ConstraintMaker& make);

private:
    std::string m_title;
};

// The bar in full screen: a 20-point band for the status bar over a clear band on which
// the controls sit.
class VQTopNavgationView : public VQTopBarBase {
public:
    VQTopNavgationView();
    std::shared_ptr<ui::View> clearView;
    // Never built; stays empty.
    std::shared_ptr<ui::View> bgView;

protected:
    ui::View& centreView() override { return *clearView; }
    void placeTitleLabel(ui::ConstraintMaker& make) override;

private:
    void configureLayoutConstraints();
};

// The bar of the embedded player.
class VQTopPortraitNavgationView : public VQTopBarBase {
public:
    VQTopPortraitNavgationView();
    std::shared_ptr<ui::Button> programmeButton;

protected:
    ui::View& centreView() override { return *this; }
    void placeTitleLabel(ui::ConstraintMaker& make) override;

private:
    void configureLayoutConstraints();
};
