#pragma once

#include <memory>

#include "platform/ui/View.h"

// The grey gap above and below a section of the user-centre and settings tables, with a
// hairline at its top (hidden until asked for).
class OVMineSectionView : public ui::View {
public:
    explicit OVMineSectionView(const ui::Rect& frame = ui::Rect());

    bool isHiddenLine() const { return m_isHiddenLine; }
    void setIsHiddenLine(bool hidden);
    std::shared_ptr<ui::View> lineView;

    void updateConstraints() override;

private:
    bool m_isHiddenLine = true;
};
