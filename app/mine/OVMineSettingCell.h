#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/mine/OVMineNormalCell.h"

namespace ui {
class Switch;
}

// A settings row: its title at the left margin and, on the right, a switch (push
// messages, lights-off playback) or a grey detail text (the cache size); no picture, no
// arrow.
class OVMineSettingCell : public OVMineNormalCell {
public:
    // The switch kinds.
    static constexpr unsigned long kPushKind = 11;
    static constexpr unsigned long kLightsOffKind = 14;

    explicit OVMineSettingCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                               const std::string& reuseIdentifier = "mine_settting_cell");

    std::shared_ptr<OVMineRowObject> settingObject() const { return m_settingObject; }
    void setSettingObject(const std::shared_ptr<OVMineRowObject>& row);
    const std::optional<std::string>& cacheString() const { return m_cacheString; }
    // Nothing hides the detail text.
    void setCacheString(const std::optional<std::string>& text);

    std::shared_ptr<ui::Switch> settingSwitch;
    std::shared_ptr<ui::Label> subTitle;

    void updateConstraints() override;

private:
    std::shared_ptr<OVMineRowObject> m_settingObject;
    std::optional<std::string> m_cacheString;
};

// The log-out footer of the settings table: "退出登录" in red between two hairlines.
class OVMineExitView : public ui::View {
public:
    explicit OVMineExitView(const ui::Rect& frame);

    std::shared_ptr<ui::Button> exitButton;
    std::shared_ptr<ui::View> upLineView;
    std::shared_ptr<ui::View> downLineView;
};
