#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace ui {
class Label;
}

// A row of the programme list: the title of one audio item, red while it plays, over a
// hairline.
class ColumnVideoCell : public ui::TableViewCell {
public:
    static constexpr const char* kIdentifier = "ColumnVideoCell";

    ColumnVideoCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    ~ColumnVideoCell() override;

    // The title of an audio item; "" for anything else or an item without one.
    void SetAudioInfo(const std::shared_ptr<base::Object>& item);
    bool isPlaying() const { return m_isPlaying; }
    void setIsPlaying(bool playing);

    std::shared_ptr<ui::Label> videoTitleLabel;
    std::shared_ptr<ui::View> lineView;

private:
    bool m_isPlaying = false;
};
