// Search: suggestions while typing, hot words and result pages.
#include "app/api/CommonNetwork.h"

std::shared_ptr<net::Task> CommonNetwork::requestMatchingResultsWithKeyword(
    const std::string& keyword, std::function<void(std::optional<base::Value>)> block)
{
    net::Params params{{"q", keyword}, {"wt", "json"}, {"protocol", "1.0.0"}};
    return GET(
        HostRole::Api, "api/suggest", std::move(params),
        [block](const std::optional<base::Value>& reply) {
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
    net::Params params{{"platformType", "iPhone"}, {"keyWordType", "hot"}, {"protocol", "1.0.0"}, {"adapterNo", adapterNo()}};
    return GET(
        HostRole::Api, "api/recommendWord", std::move(params),
        [block](const std::optional<base::Value>& reply) {
            if (!block)
                return;
            if (!isUsableDictionary(reply)) {
                block(std::nullopt);
                return;
            }
            std::vector<std::string> words;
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
