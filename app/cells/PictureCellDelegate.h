#pragma once

namespace ui {
class Button;
}
class RuradUdadiPictureCell;

// Hears the taps on the areas of a picture-channel row. The button's tag tells which
// area: 100 share, 101 comments, 102 self-media, 103 the picture (play in the list),
// 104 the title or the free part of the bar (the item's detail).
class PictureCellDelegate {
public:
    enum Tag { kShareTag = 100, kCommentTag = 101, kUserTag = 102, kPlayTag = 103, kDetailTag = 104 };

    virtual ~PictureCellDelegate() = default;
    virtual void pictureCellClick(ui::Button& button, RuradUdadiPictureCell& cell) = 0;
};
