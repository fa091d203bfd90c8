// Search: suggestions while typing, hot words and result pages.
#include "app/api/CommonNetwork.h"
#include "app/model/OVSearchResult.h"

std::shared_ptr<net::Task> CommonNetwork::requestMatchingResultsWithKeyword(
    const std::string& keyword, std::function<void(std::optional<base::Value>)> block)
{
    // Only the keyword, a JSON format flag and the protocol are sent, without the platform and
    // adapter fields the other requests carry.
    net::Params params{{"q", keyword}, {"wt", "json"}, {"protocol", "1.0.0"}};
    return GET(
        HostRole::Api, "api/suggest", std::move(params),
        [block](const std::optional<base::Value>& reply) {
            // Without a callback the reply is ignored entirely.
            if (!block)
                return;
            // an empty array is a valid answer: nothing matches
            if (reply && reply->is_array())
                block(*reply);
            else
                block(std::nullopt);
        },
        [block](const net::Error&) {
            if (block)
                block(std::nullopt);
        });
}

std::shared_ptr<net::Task> CommonNetwork::requestHotKeywordsWithCallbackBlcok(
    std::function<void(std::optional<std::vector<std::string>>)> block)
{
    net::Params params{
        {"platformType", "iPhone"}, {"keyWordType", "hot"}, {"protocol", "1.0.0"}, {"adapterNo", adapterNo()}};
    return GET(
        HostRole::Api, "api/recommendWord", std::move(params),
        [block](const std::optional<base::Value>& reply) {
            if (!block)
                return;
            // An unusable reply gives std::nullopt, while a usable one always gives a list, even
            // an empty one.
            if (!isUsableDictionary(reply)) {
                block(std::nullopt);
                return;
            }
            std::vector<std::string> words;
            // A missing wordlist, or entries without a string "word", simply add nothing, so a
            // usable dictionary can yield an empty vector.
            if (const base::Value* list = base::getArray(*reply, "wordlist")) {
                for (const auto& entry : *list) {
                    if (auto word = base::getOptString(entry, "word"))
                        words.push_back(*word);
                }
            }
            block(std::move(words));
        },
        [block](const net::Error&) {
            if (block)
                block(std::nullopt);
        });
}

std::shared_ptr<net::Task> CommonNetwork::requestSearchResultVideoListByKeyWord(
    const std::string& keyword, int pageNumber, std::function<void(std::shared_ptr<OVSearchResult>, bool)> block)
{
    // Pages hold 20 results, the page number is sent as decimal text, and every filter field is
    // sent empty.
    net::Params params{{"q", keyword},        {"n", "20"},      {"p", std::to_string(pageNumber)},
                       {"protocol", "1.0.0"}, {"category", ""}, {"dualf", ""},
                       {"dualt", ""},         {"pubtime", ""},  {"s", ""},
                       {"callback", ""}};
    return GET(
        HostRole::Api, "api/vapppc", std::move(params),
        [block](const std::optional<base::Value>& reply) {
            // the request worked even when nothing usable came back
            std::shared_ptr<OVSearchResult> result;
            // An unusable reply still reports success (true) with a null result, so false means
            // only a failed request.
            if (isUsableDictionary(reply))
                result = OVSearchResult::saveSearchVideoResult(*reply);
            if (block)
                block(result, true);
        },
        [block](const net::Error&) {
            if (block)
                block(nullptr, false);
        });
}
