#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {
class Label;
}

// The topic list's header: the red "导读" tag beside the topic's description on a white
// band, over a grey strip that parts it from the list. It works out its own height for a
// description, so that the list can size it before layout.
class OVTopicTableHeadView : public ui::View {
public:
    static constexpr const char* kThemeText = "导读";

    OVTopicTableHeadView();
    ~OVTopicTableHeadView() override;

    const std::string& descString() const { return m_descString; }
    // Keeps the text; a non-empty one is laid out and shown, an empty one leaves the views
    // as they were.
    void setDescString(const std::string& desc);

    // 0 for an empty text, else the space above and below the text, the grey strip and the
    // text's height.
    static double getTopicHeadHeightWithDesc(const std::string& desc);
    // The text's height in the description font, within the width beside the tag.
    static double getDescHgByDesc(const std::string& desc);
    static double descFontSize();

    std::shared_ptr<ui::View> bgView;
    std::shared_ptr<ui::Label> themeLabel;
    std::shared_ptr<ui::Label> descLabel;

private:
    void addContraintsForViews();

    std::string m_descString;
};
