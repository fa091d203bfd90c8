/*
 * Runs one typed test over every entity model. For each type it compares the attribute names in
 * the entity description with those from the entity's .def list, then writes a sample to every
 * attribute, saves, reopens the store and checks each value read back. EntityRows<T> for a type
 * comes from defining ENTITY and ENTITY_LIST and including EntityListRows.inc, which supplies the
 * names, write and check the test calls. Sample<R> makes the value for one attribute type, and
 * setterValue turns it into what the setter takes.
 */
#include "app/model/ADCount.h"
#include "app/model/ADNormalInfo.h"
#include "app/model/ADNormalList.h"
#include "app/model/ADServiceImpress.h"
#include "app/model/ADVideoInfo.h"
#include "app/model/FMColumnInfo.h"
#include "app/model/FMColumnList.h"
#include "app/model/FMFileInfo.h"
#include "app/model/FMRecommendBody.h"
#include "app/model/FMRecommendHeader.h"
#include "app/model/FMResourceInfo.h"
#include "app/model/LaunchADInfo.h"
#include "app/model/NewsChannel.h"
#include "app/model/OVChannelInfo.h"
#include "app/model/OVGrayList.h"
#include "app/model/OVHomeInfo.h"
#include "app/model/OVHomeTopicInfo.h"
#include "app/model/OVHomeWeMediaBodyInfo.h"
#include "app/model/OVHomeWeMediaInfo.h"
#include "app/model/OVLiveChannelInfo.h"
#include "app/model/OVLiveRecommendInfo.h"
#include "app/model/OVLoginUserInfo.h"
#include "app/model/OVSccVideoInfo.h"
#include "app/model/OVVideoFile.h"
#include "app/model/OVVideoInfo.h"
#include "app/model/OVWeMediaInfo.h"
#include "app/model/OVWeMeidaChannelInfo.h"
#include "app/model/IntelligentStaticInfo.h"
#include "app/model/PlayRecord.h"
#include "app/model/PushTag.h"
#include "app/model/OVTabbarSubItem.h"
#include "app/model/OVTabbarUpdate.h"
#include "app/model/Statistics.h"
#include "tests/model/ModelTest.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

// Every entity's attribute list drives both its accessors and its stored description:
// each listed attribute must come back from the file as it was written.

namespace {

// A value per position in the list, so that two attributes sharing a column would show.
template <class R> struct Sample;
// Position 3, for example, gives 值3.
template <> struct Sample<std::string> {
    static std::string make(int i) { return "值" + std::to_string(i); }
};
template <> struct Sample<int64_t> {
    // Position 3 gives 1003.
    static int64_t make(int i) { return 1000 + i; }
};
template <> struct Sample<double> {
    // Position 3 gives 3.5, a value a double holds exactly.
    static double make(int i) { return i + 0.5; }
};
template <> struct Sample<bool> {
    // Every position gives true.
    static bool make(int) { return true; }
};
template <> struct Sample<std::optional<double>> {
    // Position 3 gives 1500000003 in an optional that is always set.
    static std::optional<double> make(int i) { return 1.5e9 + i; }
};

// Dates read back as optional but are set as plain seconds.
template <class T> T setterValue(T value)
{
    return value;
}
// This plain overload is chosen over the template for std::optional<double> and passes on the set
// value, which every Sample optional has.
double setterValue(std::optional<double> value)
{
    return *value;
}

// Only declared here; each include below defines it for one entity, so a type listed in Entities
// without such a block fails to compile.
template <class T> struct EntityRows;

// Each block names an entity and the path of its attribute list, then includes the row generator.
#define ENTITY OVHomeInfo
#define ENTITY_LIST "app/model/OVHomeInfo.def"
#include "tests/model/EntityListRows.inc"

#define ENTITY OVGrayList
#define ENTITY_LIST "app/model/OVGrayList.def"
#include "tests/model/EntityListRows.inc"

#define ENTITY OVVideoInfo
#define ENTITY_LIST "app/model/OVVideoInfo.def"
#include "tests/model/EntityListRows.inc"

#define ENTITY OVVideoFile
#define ENTITY_LIST "app/model/OVVideoFile.def"
#include "tests/model/EntityListRows.inc"

#define ENTITY PlayRecord
#define ENTITY_LIST "app/model/PlayRecord.def"
#include "tests/model/EntityListRows.inc"

#define ENTITY OVSccVideoInfo
#define ENTITY_LIST "app/model/OVSccVideoInfo.def"
#include "tests/model/EntityListRows.inc"

#define ENTITY OVChannelInfo
#define ENTITY_LIST "app/model/OVChannelInfo.def"
#include "tests/model/EntityListRows.inc"

#define ENTITY NewsChannel
#define ENTITY_LIST "app/model/NewsChannel.def"
#include "tests/model/EntityListRows.inc"

#define ENTITY OVLoginUserInfo
#define ENTITY_LIST "app/model/OVLoginUserInfo.def"
#include "tests/model/EntityListRows.inc"

#define ENTITY FMResourceInfo
#define ENTITY_LIST "app/model/FMResourceInfo.def"
#include "tests/model/EntityListRows.inc"

#define ENTITY FMFileInfo
#define ENTITY_LIST "app/model/FMFileInfo.def"
#include "tests/model/EntityListRows.inc"

#define ENTITY OVHomeWeMediaBodyInfo
#define ENTITY_LIST "app/model/OVHomeWeMediaBodyInfo.def"
#include "tests/model/EntityListRows.inc"

#define ENTITY OVLiveChannelInfo
#define ENTITY_LIST "app/model/OVLiveChannelInfo.def"
#include "tests/model/EntityListRows.inc"

#define ENTITY FMRecommendHeader
#define ENTITY_LIST "app/model/FMRecommendHeader.def"
#include "tests/model/EntityListRows.inc"

#define ENTITY FMRecommendBody
#define ENTITY_LIST "app/model/FMRecommendBody.def"
#include "tests/model/EntityListRows.inc"

#define ENTITY FMColumnList
#define ENTITY_LIST "app/model/FMColumnList.def"
#include "tests/model/EntityListRows.inc"

#define ENTITY FMColumnInfo
#define ENTITY_LIST "app/model/FMColumnInfo.def"
#include "tests/model/EntityListRows.inc"

#define ENTITY ADNormalList
#define ENTITY_LIST "app/model/ADNormalList.def"
#include "tests/model/EntityListRows.inc"

#define ENTITY ADNormalInfo
#define ENTITY_LIST "app/model/ADNormalInfo.def"
#include "tests/model/EntityListRows.inc"

#define ENTITY ADVideoInfo
#define ENTITY_LIST "app/model/ADVideoInfo.def"
#include "tests/model/EntityListRows.inc"

#define ENTITY LaunchADInfo
#define ENTITY_LIST "app/model/LaunchADInfo.def"
#include "tests/model/EntityListRows.inc"

#define ENTITY ADCount
#define ENTITY_LIST "app/model/ADCount.def"
#include "tests/model/EntityListRows.inc"

#define ENTITY ADServiceImpress
#define ENTITY_LIST "app/model/ADServiceImpress.def"
#include "tests/model/EntityListRows.inc"

#define ENTITY OVHomeTopicInfo
#define ENTITY_LIST "app/model/OVHomeTopicInfo.def"
#include "tests/model/EntityListRows.inc"

#define ENTITY OVWeMediaInfo
#define ENTITY_LIST "app/model/OVWeMediaInfo.def"
#include "tests/model/EntityListRows.inc"

#define ENTITY OVWeMeidaChannelInfo
#define ENTITY_LIST "app/model/OVWeMeidaChannelInfo.def"
#include "tests/model/EntityListRows.inc"

#define ENTITY OVHomeWeMediaInfo
#define ENTITY_LIST "app/model/OVHomeWeMediaInfo.def"
#include "tests/model/EntityListRows.inc"

#define ENTITY OVLiveRecommendInfo
#define ENTITY_LIST "app/model/OVLiveRecommendInfo.def"
#include "tests/model/EntityListRows.inc"

#define ENTITY Statistics
#define ENTITY_LIST "app/model/Statistics.def"
#include "tests/model/EntityListRows.inc"

#define ENTITY LogModel
#define ENTITY_LIST "app/model/LogModel.def"
#include "tests/model/EntityListRows.inc"

#define ENTITY IntelligentStaticInfo
#define ENTITY_LIST "app/model/IntelligentStaticInfo.def"
#include "tests/model/EntityListRows.inc"

#define ENTITY PushTag
#define ENTITY_LIST "app/model/PushTag.def"
#include "tests/model/EntityListRows.inc"
#define ENTITY OVTabbarUpdate
#define ENTITY_LIST "app/model/OVTabbarUpdate.def"
#include "tests/model/EntityListRows.inc"
#define ENTITY OVTabbarSubItem
#define ENTITY_LIST "app/model/OVTabbarSubItem.def"
#include "tests/model/EntityListRows.inc"

// The typed fixture adds nothing to ModelTest; it gives each type in Entities its own run of the
// test with a fresh fixture.
template <class T> class EntityList : public ModelTest {
};
using Entities =
    ::testing::Types<OVHomeInfo, OVGrayList, OVVideoInfo, OVVideoFile, PlayRecord, OVSccVideoInfo, OVChannelInfo,
                     NewsChannel, OVLoginUserInfo, FMResourceInfo, FMFileInfo, OVHomeWeMediaBodyInfo, OVLiveChannelInfo,
                     FMRecommendHeader, FMRecommendBody, FMColumnList, FMColumnInfo, ADNormalList, ADNormalInfo,
                     ADVideoInfo, LaunchADInfo, ADCount, ADServiceImpress, OVHomeTopicInfo, OVWeMediaInfo,
                     OVWeMeidaChannelInfo, OVHomeWeMediaInfo, OVLiveRecommendInfo, Statistics, LogModel,
                     IntelligentStaticInfo, PushTag, OVTabbarUpdate, OVTabbarSubItem>;
// Registers the type list so the TYPED_TEST below runs once per entity.
TYPED_TEST_SUITE(EntityList, Entities);

} // namespace

TYPED_TEST(EntityList, EveryListedAttributeIsDescribedAndComesBackFromTheFile)
{
    using T = TypeParam;
    std::vector<std::string> described;
    // The names are compared in order, so the description must list attributes in the same order
    // as the .def file.
    const auto description = T::entityDescription();
    for (const auto& attribute : description.attributes())
        described.push_back(attribute.name);
    EXPECT_EQ(described, EntityRows<T>::names());

    // this-> reaches members of the dependent base, and the template keyword is needed because
    // create is called through a dependent expression.
    auto row = this->ctx().template create<T>(T::kEntityName);
    ASSERT_TRUE(row);
    // Fills every listed attribute with its sample value.
    EntityRows<T>::write(*row);
    OrvelDB::save();
    // Dropping the in-memory row before the reopen means the row checked below is the one read
    // from the file.
    row.reset();
    this->reopen();
    // Exactly one row must come back, the one written above.
    auto rows = store::castAll<T>(this->ctx().findAll(T::kEntityName));
    ASSERT_EQ(rows.size(), 1u);
    // Each attribute read back must equal the sample for its position.
    EntityRows<T>::check(*rows[0]);
}
