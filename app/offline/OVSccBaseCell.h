#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

class TZLabel;
namespace ui {
class ImageView;
class Label;
} // namespace ui

// The row of the history, favourites and offline cache lists: a thumbnail, a two-line
// title, a grey description line, a duration badge on the thumbnail, a select mark that
// slides in from the left in edit mode and a hairline. Videos have the thumbnail at the
// right, audio programmes a square one at the left. The subclasses bind the rows.
class OVSccBaseCell : public ui::TableViewCell {
public:
    explicit OVSccBaseCell(const std::string& reuseIdentifier);
    ~OVSccBaseCell() override;

    std::shared_ptr<ui::ImageView> videoImgView();
    std::shared_ptr<TZLabel> sscTitleLabel();
    std::shared_ptr<ui::Label> descLabel();
    std::shared_ptr<ui::Label> videoTimeLabel();
    std::shared_ptr<ui::ImageView> editImgView();
    std::shared_ptr<ui::View> lineView();

    bool isEdited() const { return m_isEdited; }
    bool isSelect() const { return m_isSelect; }
    bool isFM() const { return m_isFM; }
    void setIsEdited(bool edited);
    void setIsFM(bool isFM);
    // The mark shows "mine_video_delete" when chosen, "mine_register_unagree" when not.
    void setIsSelect(bool select);

    void updateConstraints() override;
    void updateContraintsForVideoCell();
    void updateContraintsForFMCell();

    // Title and description font sizes of the screen.
    static double titleFontSize();
    static double descFontSize();
    // The thumbnail placeholder of the kind.
    const char* placeholderName() const;

private:
    std::shared_ptr<ui::ImageView> m_videoImgView;
    std::shared_ptr<TZLabel> m_sscTitleLabel;
    std::shared_ptr<ui::Label> m_descLabel;
    std::shared_ptr<ui::Label> m_videoTimeLabel;
    std::shared_ptr<ui::ImageView> m_editImgView;
    std::shared_ptr<ui::View> m_lineView;
    bool m_isEdited = false;
    bool m_isSelect = false;
    bool m_isFM = false;
};
