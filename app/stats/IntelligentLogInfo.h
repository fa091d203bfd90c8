#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Object.h"
#include "platform/base/Value.h"

// Kinds of recommendation-engine records.
enum class IntelligentLogType : uint32_t {
    Launch = 0,
    Operation = 1,
    Change = 2, // of network
    Search = 3,
};

// Operations on a video reported to the recommendation engine.
enum class IntelligentOperation : uint32_t {
    Share = 0,
    Collection = 1,
    SubScription = 2,
    AddChannel = 3,
    Comment = 4,
    Download = 5,
    Play = 6,
};

// One event for the publisher's recommendation engine (a launch, an operation on a
// video, a change of network or a search) as a flat dictionary of texts. Sent as JSON
// when a network is reachable; otherwise kept in the store (IntelligentStaticInfo) and
// sent after the next record that goes out online. Main thread only.
class IntelligentLogInfo : public base::Object {
public:
    std::string userId;
    std::string deviceId;
    std::string dataType;
    std::string mos;
    std::string screen;
    std::string publishid;
    std::string net;
    std::string gv;
    std::string district;
    std::string city;
    std::string province;
    std::string country;
    std::string longitude;
    std::string latitude;
    std::string date;
    std::string device;
    std::string carrierName;
    std::string operation;
    std::string type;
    std::string act;
    std::string duration;
    std::string keyword;
    std::string title;

    // ---- Senders ----
    static void sendIntelligetnLoginfoForRuradUdadiLaunch();
    static void sendIntelligetnLoginfoForRuradUdadiNetChange();
    static void sendIntelligetnLoginfoForRuradUdadiSearchWithKeyWord(const std::string& keyword);
    static void sendIntelligetnLoginfoForRuradUdadiOperationWithOperation(
        uint32_t operation, const std::string& keyword, const std::string& title, const std::string& type,
        const std::string& act, const std::string& duration);
    // Sends the record now and then the stored ones, or stores it while offline.
    static void sendLogWithParamDic(const base::Value& dic, uint32_t logType);
    // Sends the stored records. A row that cannot be read (no type, no JSON object) is
    // dropped and the others still go.
    static void sendIntelligentSaveLog();

    // The play context's recommendation tag for an item of the member type; "video"
    // when `isEmpty`.
    static void setPlayItemInfoIntelTag(const std::string& memberType, bool isEmpty);

    // ---- Records: each a fresh object filled for its type ----
    static std::shared_ptr<IntelligentLogInfo> initDataWithLaunch();
    static std::shared_ptr<IntelligentLogInfo> initDataWithChange();
    static std::shared_ptr<IntelligentLogInfo> initDataWithSearchWithKeyword(const std::string& keyword);
    static std::shared_ptr<IntelligentLogInfo> initDataWithOperation(uint32_t operation, const std::string& keyword,
                                                                     const std::string& title, const std::string& type,
                                                                     const std::string& act,
                                                                     const std::string& duration);
    // The record's keys for the type, each a text; nothing for a type above 3.
    std::optional<base::Value> getIntelligentLogInfoToDicWithType(uint32_t logType) const;
};
