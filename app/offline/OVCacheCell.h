#pragma once

#include <memory>
#include <string>
#include <variant>

#include "app/model/OVSccVideoInfo.h"
#include "app/offline/OVSccBaseCell.h"

class OVProgressRingView;

// The row of both offline cache screens, of three kinds: 0 a finished item with its
// duration and size, 1 an unfinished item with its state, sizes and ring, 2 the folder that
// stands for all unfinished items of the kind, with the item being fetched and the speed.
// It reads the download engine and the stored rows while it binds.
class OVCacheCell : public OVSccBaseCell {
public:
    enum CellType : unsigned long { Finished = 0, Downloading = 1, Folder = 2 };

    explicit OVCacheCell(const std::string& reuseIdentifier = "mine_ssc_cache");
    ~OVCacheCell() override;

    std::shared_ptr<TZLabel> subLabel();
    std::shared_ptr<ui::Label> progressLabel();
    std::shared_ptr<OVProgressRingView> progressView();
    std::shared_ptr<ui::ImageView> stateImgView();
    std::shared_ptr<ui::View> bgView();

    unsigned long cellType() const { return m_cellType; }
    void setCellType(unsigned long type);
    const std::string& netSpeed() const { return m_netSpeed; }
    void setNetSpeed(const std::string& speed);

    // A row or the folder's rows; the screen owns them, the cell only looks.
    void configureCellInfo(const std::shared_ptr<OVSccVideoInfo>& row);
    void configureCellInfo(const std::shared_ptr<OVSccVideoInfoList>& rows);
    std::shared_ptr<OVSccVideoInfo> cellRow() const { return m_row.lock(); }
    std::shared_ptr<OVSccVideoInfoList> cellRows() const { return m_rows.lock(); }

    void updateCachingCell();
    void updateProgressView(double fraction);

    // "%.1fM" of a byte count, always in that unit.
    static std::string getDownLoadInfolengthString(int64_t bytes);

    void updateConstraints() override;

private:
    void showOrHiddenSubViewsForCellType(unsigned long type);
    void remakeContraientsSubViewForCellType(unsigned long type);
    void showInfoForFloderTypeCell(const OVSccVideoInfoList& rows);
    void setStateIcon(const char* name);
    static std::string sizesText(const OVSccVideoInfo& row);

    std::shared_ptr<TZLabel> m_subLabel;
    std::shared_ptr<ui::Label> m_progressLabel;
    std::shared_ptr<OVProgressRingView> m_progressView;
    std::shared_ptr<ui::ImageView> m_stateImgView;
    std::shared_ptr<ui::View> m_bgView;
    unsigned long m_cellType = Finished;
    std::string m_netSpeed;
    std::weak_ptr<OVSccVideoInfo> m_row;
    std::weak_ptr<OVSccVideoInfoList> m_rows;
};
