#pragma once

#include <memory>

#include "app/wemedia/OVSubAccountParts.h"
#include "platform/ui/CollectionViewCell.h"

// One self-media account in a grid: round avatar, name, follower line and subscribe
// button. Its owner wires the button and hears taps through the grid's selection.
class OVSubCollectionCell : public ui::CollectionViewCell, public OVSubAccountParts {
public:
    explicit OVSubCollectionCell(const ui::Rect& frame = ui::Rect());
    ~OVSubCollectionCell() override;

    void setContentObject(const std::shared_ptr<OVWeMediaInfo>& object);
    void updateSubButtonStatus(bool followed);
    const std::shared_ptr<OVWeMediaInfo>& object() const { return m_object; }

    // Set by owners; the cell sends nothing to it.
    std::weak_ptr<base::Object> delegate;

private:
    std::shared_ptr<OVWeMediaInfo> m_object;
};
