#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// The centred white text of the storage bar.
class StorageLabel : public ui::Label {
public:
    explicit StorageLabel(const ui::Rect& frame = ui::Rect());
};

// The thin bar under the offline lists: the used part of the whole file system as a
// darker bar from the left, and "总空间:…/可用空间:…" over it. It measures when it is made
// and on each refreshSpace.
class StorageSpaceView : public ui::View {
public:
    explicit StorageSpaceView(const ui::Rect& frame = ui::Rect());
    ~StorageSpaceView() override;

    std::shared_ptr<StorageLabel> totalSpace;
    std::shared_ptr<ui::View> otherdownLoadView;

    void refreshSpace();
    // Gigabytes with one decimal: 34359738368 → "32.0G".
    static std::string getMPSize(double bytes);

    // The file system's size and free bytes (the machine's; a test puts its own figures).
    struct Space {
        int64_t total = 0;
        int64_t free = 0;
    };
    using SpaceSource = Space (*)();
    static void setSpaceSource(SpaceSource source);
};
