#pragma once

#include <memory>

#include "platform/ui/View.h"

class OVVideoInfo;
class OVVodDescribeView;
class OVVodPczView;
class OVVodShareView;
class OVVodWeMediaView;

// The header of the detail page's list: the title and abstract, the counts and quick-share
// row, and for a self-media video the author row on a grey band, stacked by constraints.
// Its height is set by the list; the owners connect the rows' controls.
class OVVodTableHeadView : public ui::View {
public:
    explicit OVVodTableHeadView(const ui::Rect& frame = ui::Rect());
    ~OVVodTableHeadView() override;

    // Shows a video, starting collapsed; the object already shown changes nothing.
    void setVideoInfo(const std::shared_ptr<OVVideoInfo>& videoInfo);
    const std::shared_ptr<OVVideoInfo>& videoInfo() const { return m_videoInfo; }
    void updateConstraints() override;

    // The author row shows only for a video with both an account id and an account name.
    static bool showsWeMedia(const OVVideoInfo& videoInfo);

    // A share row, made on first request; not one of the stacked rows.
    std::shared_ptr<OVVodShareView> shareView();

    std::shared_ptr<OVVodDescribeView> descrebeView;
    std::shared_ptr<OVVodPczView> pczView;
    std::shared_ptr<ui::View> wmBgView;
    std::shared_ptr<OVVodWeMediaView> weMediaView;

private:
    std::shared_ptr<OVVideoInfo> m_videoInfo;
    std::shared_ptr<OVVodShareView> m_shareView;
};
