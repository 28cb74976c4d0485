#pragma once
// The check in front of the mesh importer. The importer trusts the counts and indices of a
// text .x file: a huge count is allocated before the data is read, and an index past the
// end, a face without corners or a material that is not there crash it. This scan reads
// the text form as the importer does and refuses what the importer could not survive.
#include <optional>
#include <string>
#include <string_view>

namespace rm {

// Why the text .x file cannot be handed to the importer (with its line), or nothing when
// it can. Binary and compressed .x files are not looked into and pass.
std::optional<std::string> XTextProblem(std::string_view bytes);

}  // namespace rm
