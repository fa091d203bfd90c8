#pragma once

#include <memory>
#include <string>

#include "app/share/ShareStyle.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

// One share target of the panel's grid: a square icon as wide as the cell and its name
// below it, overhanging the cell by 20 points on each side.
class ShareViewCell : public ui::CollectionViewCell {
public:
    ShareViewCell();
    explicit ShareViewCell(const ui::Rect& frame);

    static std::string identifier() { return "ShareViewCell"; }
    static std::shared_ptr<ShareViewCell> cellWithCollectionView(ui::CollectionView& collectionView,
                                                                 const ui::IndexPath& indexPath);

    void setPlatformInfo(const ShareItem& item);
    void setIsLandscape(bool landscape) { isLandscape = landscape; }
    void updateConstraints() override;

    std::shared_ptr<ui::ImageView> iconImageView;
    std::shared_ptr<ui::Label> titleLabel;
    ShareItem platformInfo;
    bool isLandscape = false;
};
