// The texts of "workbench help TOPIC": the dial scales, the host parameters
// and the languages.
#pragma once

#include <string>
#include <string_view>

namespace wb {

// The topic's text; nothing when there is no such topic.
bool HelpTopic(std::string_view topic, std::string& text);

// "scales, params, languages": the topics there are.
std::string HelpTopicList();

}  // namespace wb
