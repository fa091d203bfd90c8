/*
 * Shared row cell of the user's lists: a two-line title, a description, a thumbnail with a
 * duration badge, a choose mark for edit mode and a bottom line. The constructor adds the subviews
 * and sets a first layout. updateConstraints then remakes it for the video layout, with the
 * thumbnail on the right, or the radio layout, with a square thumbnail on the left, as isFM says.
 * Edit mode slides the choose mark in from beyond the left edge. The edit and kind setters only
 * mark constraints dirty, and the layout changes on the next constraint pass.
 */
#include "app/offline/OVSccBaseCell.h"

#include "app/foundation/OrvelLayoutSize.h"
#include "app/foundation/TZLabel.h"
#include "app/foundation/ViewScreenSizes.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

double sccKey(const char* key)
{
    return OrvelLayoutSize::sizeForKey(key);
}

} // namespace

OVSccBaseCell::OVSccBaseCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier)
{
    // Tapping does not highlight the row; the choose mark shows the choice instead.
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto content = contentView();
    content->addSubview(sscTitleLabel());
    content->addSubview(descLabel());
    content->addSubview(videoImgView());
    content->addSubview(videoTimeLabel());
    content->addSubview(editImgView());
    content->addSubview(lineView());

    // Sizes come from named layout keys. updateContraintsForVideoCell reads the same keys again
    // and replaces this first layout.
    const double T = sccKey("Mine_scc_tbsp");
    const double L = sccKey("Mine_scc_lrsp");
    const double G = sccKey("Mine_scc_tisp");
    const double E = sccKey("Mine_scc_ebhw");
    const double H = sccKey("Mine_scc_imhg");
    const double W = sccKey("Mine_scc_imwd");
    const ui::View& row = *content;
    editImgView()->makeConstraints([&](ui::ConstraintMaker& make) {
        make.centerY.equalTo(row);
        make.width.equalTo(E);
        make.height.equalTo(E);
        // A left of -(E + L) keeps the mark off the left edge until edit mode: with E 20 and L 15
        // it spans -35 to -15.
        make.left.equalTo(row).offset(-(E + L));
    });
    videoImgView()->makeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(row).offset(T);
        make.right.equalTo(row).offset(-L);
        make.width.equalTo(W);
        make.height.equalTo(H);
    });
    auto thumb = videoImgView();
    sscTitleLabel()->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(row).offset(L);
        make.top.equalTo(thumb->topAnchor());
        // The title ends G short of the thumbnail and is top-aligned with it.
        make.right.equalTo(thumb->leftAnchor()).offset(-G);
    });
    auto title = sscTitleLabel();
    descLabel()->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(title->leftAnchor());
        make.bottom.equalTo(thumb->bottomAnchor());
        // A fixed 12 high here; the remade layouts use the description font size instead.
        make.height.equalTo(12);
    });
    videoTimeLabel()->makeConstraints([&](ui::ConstraintMaker& make) {
        make.right.equalTo(thumb->rightAnchor());
        make.bottom.equalTo(thumb->bottomAnchor());
        make.height.equalTo(15);
    });
    lineView()->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(row).offset(L);
        make.right.equalTo(row).offset(-L);
        make.bottom.equalTo(row);
        // The line is thinner on the first screen size that pick chooses from.
        make.height.equalTo(ViewScreenSizes::pick(0.3, 0.5, 0.5));
    });
    // Requests a constraint pass, so updateConstraints applies the kind and edit-mode layout
    // straight away.
    setNeedsUpdateConstraints();
}

OVSccBaseCell::~OVSccBaseCell() = default;

double OVSccBaseCell::titleFontSize()
{
    return ViewScreenSizes::pick(18, 17, 16);
}

double OVSccBaseCell::descFontSize()
{
    return ViewScreenSizes::pick(12, 11, 11);
}

const char* OVSccBaseCell::placeholderName() const
{
    // Radio and video rows use different thumbnail placeholders.
    return m_isFM ? "home_pgc_default" : "home_normal_default";
}

std::shared_ptr<ui::ImageView> OVSccBaseCell::videoImgView()
{
    if (!m_videoImgView)
        m_videoImgView = std::make_shared<ui::ImageView>();
    return m_videoImgView;
}

std::shared_ptr<TZLabel> OVSccBaseCell::sscTitleLabel()
{
    if (!m_sscTitleLabel) {
        m_sscTitleLabel = std::make_shared<TZLabel>();
        m_sscTitleLabel->setFont(ui::Font::system(titleFontSize()));
        m_sscTitleLabel->setTextColor(ui::Color::rgba255(38, 38, 38));
        m_sscTitleLabel->setTextAlignment(ui::TextAlignment::Left);
        // Top-aligned, so a one-line title stays level with the thumbnail's top.
        m_sscTitleLabel->setVerticalAlignment(TZLabel::VerticalAlignmentTop);
        m_sscTitleLabel->setNumberOfLines(2);
    }
    return m_sscTitleLabel;
}

std::shared_ptr<ui::Label> OVSccBaseCell::descLabel()
{
    if (!m_descLabel) {
        m_descLabel = std::make_shared<ui::Label>();
        m_descLabel->setFont(ui::Font::system(descFontSize()));
        m_descLabel->setTextColor(ui::Color::rgba255(153, 153, 153));
        m_descLabel->setTextAlignment(ui::TextAlignment::Left);
        m_descLabel->setNumberOfLines(1);
    }
    return m_descLabel;
}

std::shared_ptr<ui::Label> OVSccBaseCell::videoTimeLabel()
{
    if (!m_videoTimeLabel) {
        m_videoTimeLabel = std::make_shared<ui::Label>();
        m_videoTimeLabel->setFont(ui::Font::system(descFontSize()));
        m_videoTimeLabel->setTextColor(ui::Color::white());
        // Half-transparent black keeps the white duration readable over the thumbnail.
        m_videoTimeLabel->setBackgroundColor(ui::Color{0, 0, 0, 0.5});
        m_videoTimeLabel->setTextAlignment(ui::TextAlignment::Center);
    }
    return m_videoTimeLabel;
}

std::shared_ptr<ui::ImageView> OVSccBaseCell::editImgView()
{
    if (!m_editImgView)
        m_editImgView = std::make_shared<ui::ImageView>(ui::Image::named("mine_register_unagree"));
    return m_editImgView;
}

std::shared_ptr<ui::View> OVSccBaseCell::lineView()
{
    if (!m_lineView) {
        m_lineView = std::make_shared<ui::View>();
        m_lineView->setBackgroundColor(ui::Color::rgba255(226, 226, 226));
    }
    return m_lineView;
}

void OVSccBaseCell::setIsEdited(bool edited)
{
    m_isEdited = edited;
    // Layout does not change here but on the next constraint pass.
    setNeedsUpdateConstraints();
}

void OVSccBaseCell::setIsFM(bool isFM)
{
    m_isFM = isFM;
    setNeedsUpdateConstraints();
}

void OVSccBaseCell::setIsSelect(bool select)
{
    m_isSelect = select;
    // Choosing swaps only the mark image and leaves the layout as it is.
    editImgView()->setImage(ui::Image::named(select ? "mine_video_delete" : "mine_register_unagree"));
}

void OVSccBaseCell::updateConstraints()
{
    // The base pass runs first; then one of the two layouts is remade for the current kind.
    ui::TableViewCell::updateConstraints();
    if (m_isFM)
        updateContraintsForFMCell();
    else
        updateContraintsForVideoCell();
}

void OVSccBaseCell::updateContraintsForVideoCell()
{
    const double T = sccKey("Mine_scc_tbsp");
    const double L = sccKey("Mine_scc_lrsp");
    const double G = sccKey("Mine_scc_tisp");
    const double E = sccKey("Mine_scc_ebhw");
    const double H = sccKey("Mine_scc_imhg");
    const double W = sccKey("Mine_scc_imwd");
    const double S = sccKey("Mine_scc_etsp");
    const double D = descFontSize();
    auto content = contentView();
    const ui::View& row = *content;
    editImgView()->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.centerY.equalTo(row);
        make.width.equalTo(E);
        make.height.equalTo(E);
        // Edit mode brings the mark to L from the left; otherwise -(E + L) hides it beyond the
        // edge.
        make.left.equalTo(row).offset(m_isEdited ? L : -(E + L));
    });
    videoImgView()->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(row).offset(T);
        make.right.equalTo(row).offset(-L);
        make.width.equalTo(W);
        make.height.equalTo(H);
    });
    auto mark = editImgView();
    auto thumb = videoImgView();
    sscTitleLabel()->remakeConstraints([&](ui::ConstraintMaker& make) {
        // In edit mode the title starts S after the mark; otherwise it starts L from the left
        // edge.
        if (m_isEdited)
            make.left.equalTo(mark->rightAnchor()).offset(S);
        else
            make.left.equalTo(row).offset(L);
        make.top.equalTo(thumb->topAnchor());
        make.right.equalTo(thumb->leftAnchor()).offset(-G);
        // H - D leaves room for the D-high description under the title within the thumbnail's
        // height: H 70 and D 12 give 58.
        make.height.equalTo(H - D);
    });
    auto title = sscTitleLabel();
    descLabel()->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(title->leftAnchor());
        make.bottom.equalTo(thumb->bottomAnchor());
        make.height.equalTo(D);
    });
}

void OVSccBaseCell::updateContraintsForFMCell()
{
    const double h = sccKey("Mine_scc_horicalSpace_FM");
    const double v = sccKey("Mine_scc_verticalSpace_FM");
    const double s = sccKey("Mine_scc_imgHgWd_FM");
    const double E = sccKey("Mine_scc_ebhw");
    const double D = descFontSize();
    auto content = contentView();
    const ui::View& row = *content;
    editImgView()->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.centerY.equalTo(row);
        make.width.equalTo(E);
        make.height.equalTo(E);
        // Radio rows hide the mark at -E, just beyond the edge with no margin, and bring it to h
        // in edit mode.
        make.left.equalTo(row).offset(m_isEdited ? h : -E);
    });
    videoImgView()->remakeConstraints([&](ui::ConstraintMaker& make) {
        // In edit mode the thumbnail moves right by h + E to make room for the mark: with h 10 and
        // E 20 it sits at 40 instead of 10.
        make.left.equalTo(row).offset(m_isEdited ? 2 * h + E : h);
        make.width.equalTo(s);
        make.height.equalTo(s);
        make.centerY.equalTo(row);
    });
    auto thumb = videoImgView();
    sscTitleLabel()->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(thumb->rightAnchor()).offset(h);
        make.top.equalTo(thumb->topAnchor());
        make.right.equalTo(row).offset(-h);
        // The title fills the square's height less the description's D and the gap v between them.
        make.height.equalTo(s - D - v);
    });
    descLabel()->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(thumb->rightAnchor()).offset(h);
        make.right.equalTo(row).offset(-h);
        make.height.equalTo(D);
        make.bottom.equalTo(thumb->bottomAnchor());
    });
}
