#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

class FMColumnInfo;

// The one row of the details tab: the column's logo with its name and up to four detail
// lines beside it (host, source, year, type), which close up when a value is missing, a
// hairline under the logo and the introduction over the full width below.
class ColumnInfoCell : public ui::TableViewCell {
public:
    static constexpr const char* kIdentifier = "ColumnInfoCell";

    ColumnInfoCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    ~ColumnInfoCell() override;

    void setFMColumnInfo(const std::shared_ptr<FMColumnInfo>& info);
    void updateConstraints() override;

    // The year of a creation time in seconds since 1970, when the text is longer than 9
    // characters and reads as a number.
    static std::optional<std::string> yearOf(const std::string& createTime);
    // "介    绍: " and the introduction, or "暂无介绍".
    static std::string introText(const std::string& details);

    std::shared_ptr<ui::ImageView> logoImageView;
    std::shared_ptr<ui::Label> columnNameLabel;
    std::shared_ptr<ui::Label> vjNameLabel;
    std::shared_ptr<ui::Label> channelLabel;
    std::shared_ptr<ui::Label> dateLabel;
    std::shared_ptr<ui::Label> typeLabel;
    std::shared_ptr<ui::View> StyIeLines;
    std::shared_ptr<ui::Label> introLabel;
};
